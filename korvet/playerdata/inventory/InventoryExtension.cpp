/*
 * Answers whether an item is held and folds grants into item lists, with thin coin and no-ads
 * helpers built on the inventory interface. Nothing is stored here: the held checks read the
 * inventory passed in, and the merges edit the caller's vector. Both merge kinds go through
 * EntryOf to find or append the entry for an id, then through SaturatedSum to add to it. The coin
 * and no-ads helpers supply a fixed item id and leave the bookkeeping to the inventory.
 */
#include "korvet/playerdata/inventory/InventoryExtension.h"

#include <algorithm>
#include <limits>

namespace korvet {

namespace {

// Adds in 64 bits, where two 32-bit values cannot overflow, then clamps: 2147483647 + 1 stays
// 2147483647.
std::int32_t SaturatedSum(std::int32_t a, std::int32_t b)
{
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
}

// Returns the first entry with this id, or appends `created` and returns that. The reference
// points into the vector, so it must not be used after a later append.
template <class T> T& EntryOf(std::vector<T>& items, const std::string& itemId, T created)
{
    const auto it = std::find_if(items.begin(), items.end(), [&](const T& item) { return item.ItemId == itemId; });
    if (it != items.end()) return *it;
    items.push_back(std::move(created));
    return items.back();
}

} // namespace

// ---- Whether an item is held --------------------------------------------------------------------

bool InventoryExtension::IsItemNotExpired(const IInventory& inventory, const TempItem& item)
{
    // Exactly zero time left already counts as expired.
    return inventory.GetTemporaryItemExpiresIn(item).Ticks > 0;
}

bool InventoryExtension::IsItemExpired(const IInventory& inventory, const TempItem& item)
{
    return !IsItemNotExpired(inventory, item);
}

bool InventoryExtension::HasTemporaryItem(const IInventory& inventory, const std::string& itemId)
{
    // An expired entry does not end the search, since a later entry with the same id may still be
    // live.
    for (const TempItem& item : inventory.GetTemporaryItems())
        if (item.ItemId == itemId && IsItemNotExpired(inventory, item)) return true;
    return false;
}

bool InventoryExtension::HasTemporaryOrPersistentItem(const IInventory& inventory, const std::string& itemId)
{
    return HasTemporaryItem(inventory, itemId) || inventory.GetItemsCount(itemId) > 0;
}

// ---- Item list merges ---------------------------------------------------------------------------

void InventoryExtension::AddItem(std::vector<Item>& items, const std::string& itemId, std::int32_t count)
{
    // A new entry starts at 0 so that the line below adds the count just once.
    Item& entry = EntryOf(items, itemId, Item{itemId, 0});
    entry.Count = SaturatedSum(entry.Count, count);
}

void InventoryExtension::AddItem(std::vector<Item>& items, const Item& item) { AddItem(items, item.ItemId, item.Count); }

void InventoryExtension::AddItems(std::vector<Item>& items, const std::vector<Item>& addItems)
{
    for (const Item& item : addItems) AddItem(items, item);
}

void InventoryExtension::AddItem(std::vector<ItemConfig>& items, const std::string& itemId, std::int32_t count,
                                 std::int32_t seconds, bool expandTime)
{
    ItemConfig created;
    created.ItemId = itemId;
    created.Count = 0;
    created.Seconds = 0;
    created.ExpandTime = true;
    ItemConfig& entry = EntryOf(items, itemId, created);
    entry.Count = SaturatedSum(entry.Count, count);
    // The argument decides, not the stored entry's ExpandTime: 60 stored seconds and 30 new ones
    // give 90 when expanding, else 30.
    entry.Seconds = expandTime ? SaturatedSum(entry.Seconds, seconds) : seconds;
}

void InventoryExtension::AddItem(std::vector<ItemConfig>& items, const ItemConfig& item)
{
    AddItem(items, item.ItemId, item.Count, item.Seconds, item.ExpandTime);
}

void InventoryExtension::AddItems(std::vector<ItemConfig>& items, const std::vector<ItemConfig>& addItems)
{
    for (const ItemConfig& item : addItems) AddItem(items, item);
}

// ---- Coins --------------------------------------------------------------------------------------

std::int32_t InventoryCoinsExtension::GetCoins(const IInventory& inventory) { return inventory.GetItemsCount(CoinsItemId); }

void InventoryCoinsExtension::AddCoins(IInventory& inventory, std::int32_t amount) { inventory.AddItem(CoinsItemId, amount); }

bool InventoryCoinsExtension::IsEnoughCoins(const IInventory& inventory, std::int32_t amount)
{
    return GetCoins(inventory) >= amount;
}

bool InventoryCoinsExtension::SpendCoins(IInventory& inventory, std::int32_t amount)
{
    // The balance is checked first because RemoveItem may not refuse a shortfall: MockInventory
    // would turn 3 coins minus 5 into 0 and still return true.
    if (!IsEnoughCoins(inventory, amount)) return false;
    return inventory.RemoveItem(CoinsItemId, amount);
}

// ---- No ads -------------------------------------------------------------------------------------

bool InventoryAdsExtension::HasNoAdsItem(const IInventory& inventory)
{
    return InventoryExtension::HasTemporaryOrPersistentItem(inventory, NoAdsItemId);
}

} // namespace korvet
