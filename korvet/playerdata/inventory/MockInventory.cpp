/*
 * Keeps counted items and time-limited items in two separate maps keyed by item id. AddItemConfig
 * routes a grant to one of them by its Seconds. The time queries look up the expiry by id and
 * compare it with the current UTC time, so entries run out without being removed.
 */
#include "korvet/playerdata/inventory/MockInventory.h"

#include <algorithm>
#include <limits>

namespace korvet {

namespace {

std::int64_t NowUnixSeconds() { return TimeHelper::ToUnixTime(DateTime::UtcNow()); }

std::int32_t Saturated(std::int64_t value)
{
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

void MockInventory::AddItemConfig(const ItemConfig& itemConfig)
{
    // A timed grant ignores Count, and a counted one ignores ExpandTime.
    if (itemConfig.Seconds <= 0) AddItem(itemConfig.ItemId, itemConfig.Count);
    else AddTemporaryItem(itemConfig.ItemId, itemConfig.Seconds, itemConfig.ExpandTime);
}

void MockInventory::AddItem(const std::string& itemId, std::int32_t count)
{
    // operator[] creates a missing entry at 0, so the first grant needs no special case.
    std::int32_t& held = Items[itemId];
    held = Saturated(static_cast<std::int64_t>(held) + count);
}

bool MockInventory::RemoveItem(const std::string& itemId, std::int32_t count)
{
    // Holding 3 and removing 5 leaves 0. The entry stays in the map, and an unknown id is not
    // added.
    if (const auto it = Items.find(itemId); it != Items.end())
        it->second = Saturated(std::max<std::int64_t>(static_cast<std::int64_t>(it->second) - count, 0));
    return true;
}

std::int32_t MockInventory::GetItemsCount(const std::string& itemId) const
{
    const auto it = Items.find(itemId);
    return it == Items.end() ? 0 : it->second;
}

std::int32_t MockInventory::GetItemsCapacity(const std::string& itemId) const
{
    const auto it = Capacities.find(itemId);
    return it == Capacities.end() ? 0 : it->second;
}

std::vector<Item> MockInventory::GetItems() const
{
    std::vector<Item> items;
    for (const auto& [id, count] : Items) items.push_back(Item{id, count});
    return items;
}

void MockInventory::AddTemporaryItem(const std::string& itemId, std::int32_t seconds, bool expandExisting)
{
    const auto it = TemporaryItems.find(itemId);
    // Expanding adds to the stored expiry: 1000 plus 60 seconds gives 1060. Otherwise the time
    // runs from now.
    const std::int64_t start = it != TemporaryItems.end() && expandExisting ? it->second : NowUnixSeconds();
    TemporaryItems[itemId] = start + seconds;
}

// The type of the second argument picks the overload: 32-bit is a duration, 64-bit is a point in
// time. With 500 stored, 400 leaves 500 when expanding, else 400.
void MockInventory::AddTemporaryItem(const std::string& itemId, std::int64_t expires, bool expandExisting)
{
    const auto it = TemporaryItems.find(itemId);
    TemporaryItems[itemId] = it != TemporaryItems.end() && expandExisting ? std::max(expires, it->second) : expires;
}

bool MockInventory::RemoveTemporaryItem(const std::string& itemId)
{
    // The entry remains listed but counts as expired; the TempItem overload erases it instead.
    TemporaryItems[itemId] = 0;
    return true;
}

bool MockInventory::RemoveTemporaryItem(const TempItem& item) { return TemporaryItems.erase(item.ItemId) > 0; }

std::vector<TempItem> MockInventory::GetTemporaryItems() const
{
    std::vector<TempItem> items;
    for (const auto& [id, expires] : TemporaryItems) items.push_back(TempItem{id, expires, 0});
    return items;
}

DateTime MockInventory::GetTemporaryItemExpires(const TempItem& item) const
{
    const auto it = TemporaryItems.find(item.ItemId);
    return it == TemporaryItems.end() ? DateTime::UtcNow() : TimeHelper::ToDateTime(it->second);
}

// Only the item's id is used; its own ExpirationDate is ignored in favour of the stored one. The
// result is negative once that time has passed.
TimeSpan MockInventory::GetTemporaryItemExpiresIn(const TempItem& item) const
{
    const auto it = TemporaryItems.find(item.ItemId);
    if (it == TemporaryItems.end()) return TimeSpan{};
    return TimeHelper::ToDateTime(it->second) - DateTime::UtcNow();
}

void MockInventory::ClearInventory()
{
    // Capacities are left as they are.
    Items.clear();
    TemporaryItems.clear();
}

} // namespace korvet
