#pragma once

// Stateless helpers over the inventory: whether an item is held, merges of item lists, the coin
// item and the no-ads item.

#include "korvet/playerdata/inventory/IInventory.h"

#include <string>
#include <vector>

namespace korvet {

// Whether an item is held (a live time-limited entry, or a counted entry above 0), and merges of
// item lists. The list merges change the given list only; counts and seconds saturate at the
// 32-bit limits instead of wrapping.
namespace InventoryExtension {
bool IsItemNotExpired(const IInventory& inventory, const TempItem& item);
bool IsItemExpired(const IInventory& inventory, const TempItem& item);
bool HasTemporaryItem(const IInventory& inventory, const std::string& itemId);
bool HasTemporaryOrPersistentItem(const IInventory& inventory, const std::string& itemId);

void AddItem(std::vector<Item>& items, const std::string& itemId, std::int32_t count);
void AddItem(std::vector<Item>& items, const Item& item);
void AddItems(std::vector<Item>& items, const std::vector<Item>& addItems);
// Counts are summed; Seconds are summed when `expandTime` is set, else replaced. The stored entry
// keeps its own ExpandTime (a new entry starts with Count 0, Seconds 0, ExpandTime true).
void AddItem(std::vector<ItemConfig>& items, const std::string& itemId, std::int32_t count, std::int32_t seconds,
             bool expandTime);
void AddItem(std::vector<ItemConfig>& items, const ItemConfig& item);
void AddItems(std::vector<ItemConfig>& items, const std::vector<ItemConfig>& addItems);
} // namespace InventoryExtension

// The coin item "item_coin", with the inventory's capacity, hook and save behaviour.
namespace InventoryCoinsExtension {
inline constexpr const char* CoinsItemId = "item_coin";
std::int32_t GetCoins(const IInventory& inventory);
void AddCoins(IInventory& inventory, std::int32_t amount);              // throws on a negative amount
bool IsEnoughCoins(const IInventory& inventory, std::int32_t amount);
// False (nothing spent) when fewer coins are held; a negative amount throws the inventory's error.
bool SpendCoins(IInventory& inventory, std::int32_t amount);
} // namespace InventoryCoinsExtension

// The no-ads item "item_no_ads".
namespace InventoryAdsExtension {
inline constexpr const char* NoAdsItemId = "item_no_ads";
// True when the item is held as a live time-limited entry or with a count above 0.
bool HasNoAdsItem(const IInventory& inventory);
} // namespace InventoryAdsExtension

} // namespace korvet
