/*
 * Turns a hook's JSON parameters into a list of possible grants and gives the player one that is
 * not held yet. SetHookConfig must run first, as Apply does nothing without parameters. Apply asks
 * the subclass's Choose for a pick; Choose filters the list through Candidates and takes the first
 * or a random entry. The pick goes back into the inventory through AddItemConfig.
 */
#include "korvet/playerdata/inventory/InventoryHooks.h"

#include "korvet/core/data/DataCacheLite.h"
#include "korvet/playerdata/inventory/InventoryExtension.h"

#include "engine/core/Random.h"

namespace korvet {

void from_json(const nlohmann::json& json, InventoryHookItems& data)
{
    data = InventoryHookItems{};
    if (json.is_object() && json.contains("Items") && !json["Items"].is_null())
        data.Items = json["Items"].get<std::vector<ItemConfig>>();
}

void to_json(nlohmann::json& json, const InventoryHookItems& data) { json = nlohmann::json{{"Items", data.Items}}; }

void InventoryHookNotExist::SetHookConfig(const HookConfig& config)
{
    // Cleared before anything can return or throw, so parameters from an earlier call never
    // survive.
    data.reset();
    if (!config.Data || config.Data->empty()) return;
    data = DataCacheLite::Deserialize<InventoryHookItems>(*config.Data);
}

std::vector<ItemConfig> InventoryHookNotExist::Candidates(const IInventory& inventory) const
{
    std::vector<ItemConfig> candidates;
    // GetFirstItem and GetRandomItem get here without the check in Apply.
    if (!data) return candidates;
    // Repeated ids are kept: with a, a, b listed and none held, a fills two of the three places.
    for (const ItemConfig& item : data->Items)
        if (!item.ItemId.empty() && !InventoryExtension::HasTemporaryOrPersistentItem(inventory, item.ItemId))
            candidates.push_back(item);
    return candidates;
}

void InventoryHookNotExist::Apply(IInventory& inventory)
{
    if (!data) return;
    if (const std::optional<ItemConfig> chosen = Choose(inventory)) inventory.AddItemConfig(*chosen);
}

std::optional<ItemConfig> InventoryHookFirstNotExist::Choose(const IInventory& inventory) const
{
    const auto candidates = Candidates(inventory);
    if (candidates.empty()) return std::nullopt;
    return candidates.front();
}

std::optional<ItemConfig> InventoryHookRandomNotExist::Choose(const IInventory& inventory) const
{
    const auto candidates = Candidates(inventory);
    if (candidates.empty()) return std::nullopt;
    // The size is not a valid index, so this relies on Range excluding its upper bound.
    return candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

std::map<std::string, HookHandlerFactory> FindHookHandlers()
{
    return {
        {InventoryHookFirstNotExist::Hook, [] { return std::make_unique<InventoryHookFirstNotExist>(); }},
        {InventoryHookRandomNotExist::Hook, [] { return std::make_unique<InventoryHookRandomNotExist>(); }},
    };
}

} // namespace korvet
