#pragma once

// The player's inventory as its readers see it: counted items with capacities, time-limited items,
// and hooked item ids whose grants a hook handler turns into other grants. Main thread only.

#include "korvet/core/time/DateTime.h"
#include "korvet/playerdata/inventory/InventoryRecords.h"

#include "engine/core/Event.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace korvet {

class IInventoryHookHandler;

// A bad argument: the message as the inventory words it, and the parameter's name.
class InventoryArgumentError : public std::invalid_argument {
public:
    InventoryArgumentError(const std::string& message, std::string parameter)
        : std::invalid_argument(message), parameter(std::move(parameter)) {}
    const std::string& Parameter() const { return parameter; }

private:
    std::string parameter;
};

class IInventory {
public:
    virtual ~IInventory() = default;
    virtual engine::Event<>& InventoryChanged() = 0;
    virtual void AddItemConfig(const ItemConfig& itemConfig) = 0;
    virtual void AddItem(const std::string& itemId, std::int32_t count) = 0;
    virtual bool RemoveItem(const std::string& itemId, std::int32_t count) = 0;
    virtual std::int32_t GetItemsCount(const std::string& itemId) const = 0;
    virtual std::int32_t GetItemsCapacity(const std::string& itemId) const = 0;
    virtual std::vector<Item> GetItems() const = 0;                 // a copy, entries at 0 included
    virtual void AddTemporaryItem(const std::string& itemId, std::int32_t seconds, bool expandExisting) = 0;
    virtual bool RemoveTemporaryItem(const TempItem& item) = 0;      // only an entry held (by identity)
    virtual std::vector<TempItem> GetTemporaryItems() const = 0;     // a copy, unswept expired included
    virtual DateTime GetTemporaryItemExpires(const TempItem& item) const = 0;
    virtual TimeSpan GetTemporaryItemExpiresIn(const TempItem& item) const = 0;
    virtual bool IsHook(const std::string& itemId) const = 0;
    virtual IInventoryHookHandler* GetHookHandler(const std::string& itemId) const = 0;
    virtual void ClearInventory() = 0;
};

} // namespace korvet
