#pragma once

// Scales a coin grant by the VIP coin multiplier: only the coin item is scaled, and only while the
// VIP module is Ready; the count times the multiplier rounds to the nearest integer, an exact half
// to the even neighbour, saturating at the 32-bit limits.

#include "korvet/playerdata/inventory/InventoryRecords.h"

namespace korvet {

class IVipStatus;

class VipStatusBonusHelper {
public:
    static Item ModifyWithVipBonus(const Item& item, const IVipStatus* vipStatus);   // a copy when null
    static Item ModifyWithVipBonus(const IVipStatus& vipStatus, const Item& item);
    static ItemConfig ModifyWithVipBonus(const ItemConfig& item, const IVipStatus* vipStatus);
    static ItemConfig ModifyWithVipBonus(const IVipStatus& vipStatus, const ItemConfig& item);
    // The scaled count minus the count; 0 unless Ready and the coin item.
    static std::int32_t GetVipBonusCount(const IVipStatus& vipStatus, const ItemConfig& item);
    static std::int32_t GetVipBonusCount(const IVipStatus& vipStatus, const Item& item);
};

} // namespace korvet
