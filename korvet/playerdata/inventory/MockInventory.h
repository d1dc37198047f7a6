#pragma once

// A stand-alone inventory for tests over three maps: no argument checks, hooks, capacity limits,
// saving or events (InventoryChanged handlers are kept and never called). Time-limited entries hold
// their expiry in Unix seconds on the device's UTC clock, and so do the records it lists.

#include "korvet/playerdata/inventory/IInventory.h"

#include <map>

namespace korvet {

class MockInventory : public IInventory {
public:
    std::map<std::string, std::int32_t> Items;
    std::map<std::string, std::int64_t> TemporaryItems;   // id -> expiry, Unix seconds
    std::map<std::string, std::int32_t> Capacities;       // nothing fills it

    engine::Event<>& InventoryChanged() override { return inventoryChanged; }
    void AddItemConfig(const ItemConfig& itemConfig) override;
    void AddItem(const std::string& itemId, std::int32_t count) override;
    bool RemoveItem(const std::string& itemId, std::int32_t count) override;   // never below 0; always true
    std::int32_t GetItemsCount(const std::string& itemId) const override;
    std::int32_t GetItemsCapacity(const std::string& itemId) const override;
    std::vector<Item> GetItems() const override;
    void AddTemporaryItem(const std::string& itemId, std::int32_t seconds, bool expandExisting) override;
    // Stores `expires` (Unix seconds), or the later of it and the stored one when expanding.
    void AddTemporaryItem(const std::string& itemId, std::int64_t expires, bool expandExisting);
    bool RemoveTemporaryItem(const std::string& itemId);   // stores 0 as the expiry; true
    bool RemoveTemporaryItem(const TempItem& item) override;
    std::vector<TempItem> GetTemporaryItems() const override;
    DateTime GetTemporaryItemExpires(const TempItem& item) const override;
    TimeSpan GetTemporaryItemExpiresIn(const TempItem& item) const override;
    bool IsHook(const std::string&) const override { return false; }
    IInventoryHookHandler* GetHookHandler(const std::string&) const override { return nullptr; }
    void ClearInventory() override;

private:
    engine::Event<> inventoryChanged;
};

} // namespace korvet
