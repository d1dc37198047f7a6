/*
 * Scales coin counts through one path: Scales decides whether an item qualifies, Scaled computes
 * the new count, and Modified puts it into a clone so that the caller's item stays untouched. The
 * bonus count is derived from the same Scaled result, so a displayed bonus and a modified item
 * agree.
 */
#include "korvet/playerdata/vip/VipStatusBonusHelper.h"

#include "korvet/playerdata/inventory/InventoryExtension.h"
#include "korvet/playerdata/vip/IVipStatus.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvet {

namespace {

bool Scales(const IVipStatus& vipStatus, const std::string& itemId)
{
    return vipStatus.Status() == ModuleStatus::Ready && itemId == InventoryCoinsExtension::CoinsItemId;
}

std::int32_t Scaled(const IVipStatus& vipStatus, const std::string& itemId, std::int32_t count)
{
    if (!Scales(vipStatus, itemId)) return count;
    const float product = static_cast<float>(count) * vipStatus.CoinsMultiplier();
    // With the default rounding mode and a multiplier of 1.5, a count of 5 gives 7.5 and becomes
    // 8, while 3 gives 4.5 and becomes 4.
    const double rounded = std::nearbyint(static_cast<double>(product));   // ties to even
    // NaN, for example 0 times infinity, would pass through the clamp and make the integer cast
    // undefined; infinities are caught by the clamp.
    if (std::isnan(rounded)) return count;
    return static_cast<std::int32_t>(std::clamp<double>(rounded, std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max()));
}

// A member copy whose count is the scaled one.
template <class T> T Modified(const IVipStatus& vipStatus, const T& item)
{
    T copy = item.Clone();
    copy.Count = Scaled(vipStatus, item.ItemId, item.Count);
    return copy;
}

} // namespace

Item VipStatusBonusHelper::ModifyWithVipBonus(const Item& item, const IVipStatus* vipStatus)
{
    return vipStatus ? ModifyWithVipBonus(*vipStatus, item) : item.Clone();
}

Item VipStatusBonusHelper::ModifyWithVipBonus(const IVipStatus& vipStatus, const Item& item) { return Modified(vipStatus, item); }

ItemConfig VipStatusBonusHelper::ModifyWithVipBonus(const ItemConfig& item, const IVipStatus* vipStatus)
{
    return vipStatus ? ModifyWithVipBonus(*vipStatus, item) : item.Clone();
}

ItemConfig VipStatusBonusHelper::ModifyWithVipBonus(const IVipStatus& vipStatus, const ItemConfig& item)
{
    return Modified(vipStatus, item);
}

std::int32_t VipStatusBonusHelper::GetVipBonusCount(const IVipStatus& vipStatus, const ItemConfig& item)
{
    if (!Scales(vipStatus, item.ItemId)) return 0;
    // The subtraction runs in 64 bits because a negative scaled count minus a large positive count
    // can leave the 32-bit range. Normally 3 coins at 1.5 become 4, a bonus of 1.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        static_cast<std::int64_t>(Scaled(vipStatus, item.ItemId, item.Count)) - item.Count,
        std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int32_t VipStatusBonusHelper::GetVipBonusCount(const IVipStatus& vipStatus, const Item& item)
{
    // Only the id and count affect the result; the last two values just complete the record.
    return GetVipBonusCount(vipStatus, ItemConfig{item.ItemId, item.Count, 0, true});
}

} // namespace korvet
