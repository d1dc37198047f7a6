#include "korvet/adsmodule/NoAdsItem.h"

#include "korvet/playerdata/inventory/IInventory.h"

namespace korvet::InventoryAdsExtension {

void AddNoAdsItem(IInventory& inventory)
{
    if (inventory.GetItemsCount(NoAdsItemId) == 0) inventory.AddItem(NoAdsItemId, 1);
}

void AddTemporaryNoAdsItem(IInventory& inventory) { inventory.AddTemporaryItem(NoAdsItemId, ItemNoAdsExpirationSeconds, true); }

void RemoveNoAdsItem(IInventory& inventory)
{
    const std::int32_t count = inventory.GetItemsCount(NoAdsItemId);
    if (count > 0) inventory.RemoveItem(NoAdsItemId, count);
}

// The inventory removes only entries of its own list, so the held ones are looked up by id.
bool RemoveTemporaryNoAdsItem(IInventory& inventory)
{
    bool removed = false;
    for (const TempItem& item : inventory.GetTemporaryItems())
        if (item.ItemId == NoAdsItemId && inventory.RemoveTemporaryItem(item)) removed = true;
    return removed;
}

} // namespace korvet::InventoryAdsExtension
