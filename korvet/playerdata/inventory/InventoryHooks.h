#pragma once

// Hook handlers: a hooked item id is a box whose grant becomes the grant of one configured item
// that the player does not hold yet.

#include "korvet/playerdata/inventory/IInventory.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace korvet {

class IInventoryHookHandler {
public:
    virtual ~IInventoryHookHandler() = default;
    virtual void SetHookConfig(const HookConfig& config) = 0;   // throws when the parameters cannot be read
    virtual void Apply(IInventory& inventory) = 0;
};

// The parameters of both handlers.
struct InventoryHookItems {
    std::vector<ItemConfig> Items;
};
void from_json(const nlohmann::json& json, InventoryHookItems& data);
void to_json(nlohmann::json& json, const InventoryHookItems& data);

// The shared part: the parameters and the candidates (listed items not held, in order).
class InventoryHookNotExist : public IInventoryHookHandler {
public:
    void SetHookConfig(const HookConfig& config) override;
    void Apply(IInventory& inventory) override;
    std::vector<ItemConfig> Candidates(const IInventory& inventory) const;
    const std::optional<InventoryHookItems>& Data() const { return data; }

protected:
    virtual std::optional<ItemConfig> Choose(const IInventory& inventory) const = 0;

private:
    std::optional<InventoryHookItems> data;
};

class InventoryHookFirstNotExist : public InventoryHookNotExist {
public:
    static constexpr const char* Hook = "hook_first_not_exist";
    std::optional<ItemConfig> GetFirstItem(const IInventory& inventory) const { return Choose(inventory); }

protected:
    std::optional<ItemConfig> Choose(const IInventory& inventory) const override;
};

class InventoryHookRandomNotExist : public InventoryHookNotExist {
public:
    static constexpr const char* Hook = "hook_random_not_exist";
    std::optional<ItemConfig> GetRandomItem(const IInventory& inventory) const { return Choose(inventory); }

protected:
    std::optional<ItemConfig> Choose(const IInventory& inventory) const override;   // engine::Random
};

using HookHandlerFactory = std::function<std::unique_ptr<IInventoryHookHandler>()>;
// Hook name -> a maker of its handler kind.
std::map<std::string, HookHandlerFactory> FindHookHandlers();

} // namespace korvet
