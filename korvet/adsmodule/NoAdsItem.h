#pragma once

// Granting and taking away the no-ads item "item_no_ads", whose presence switches the footer, the
// medium rectangle and interstitials off (the test is InventoryAdsExtension::HasNoAdsItem).

#include "korvet/playerdata/inventory/InventoryExtension.h"

namespace korvet {

class IInventory;

namespace InventoryAdsExtension {
inline constexpr int ItemNoAdsExpirationSeconds = 3600;   // a temporary item lasts an hour
void AddNoAdsItem(IInventory& inventory);            // a count of 1 unless one is held
void AddTemporaryNoAdsItem(IInventory& inventory);   // an hour, extending a live one
void RemoveNoAdsItem(IInventory& inventory);         // the whole count
bool RemoveTemporaryNoAdsItem(IInventory& inventory);   // the live temporary entries; true when one went
} // namespace InventoryAdsExtension

} // namespace korvet
