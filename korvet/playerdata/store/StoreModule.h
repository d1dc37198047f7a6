#pragma once

// The store catalogue of the remote configuration "StoreConfig": price lists whose entries sell an
// item for coins, and assortments of products that each grant inventory items. It serves the coin
// shop (IStore::Purchase) and grants products to the inventory. Module "Store"; installed as the
// IStore service by its start-up action. Main thread only.

#include "korvet/core/modules/Module.h"
#include "korvet/core/modules/ServiceRef.h"
#include "korvet/playerdata/inventory/InventoryRecords.h"

#include "engine/core/Event.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace korvet {

class IInventory;
class IRemoteConfigSystem;

namespace StoreSystem {

struct Product {
    std::string ProductId;
    bool IsConsumable = true;
    std::optional<std::vector<ItemConfig>> Items;   // absent stays none
};

struct Assortment {
    std::string AssortmentId;
    std::optional<std::vector<Product>> Products;
    std::optional<std::vector<std::string>> Subscriptions;
    std::optional<std::vector<std::vector<std::string>>> LinkedSubscriptions;
};

struct PriceEntry {
    std::string ItemId;
    std::int32_t Count = 0;
    std::int32_t Price = 0;   // in coins
};

struct PriceList {
    std::string PriceListId;
    std::optional<std::vector<PriceEntry>> Items;
};

// The coin shop and the catalogue as their readers see them.
class IStore {
public:
    virtual ~IStore() = default;
    // Spends the price in coins and adds the item. False, with nothing spent, for an entry without
    // an id, a Count that is not above 0, a negative Price, an unhooked id whose Count does not fit
    // under its capacity, or too few coins.
    virtual bool Purchase(const PriceEntry& item) = 0;
    virtual const std::vector<Assortment>* GetAssortments() const = 0;   // always none: nothing is on offer here
    virtual const std::vector<PriceList>& GetPriceLists() const = 0;      // the live catalogue list
};

class StoreModule : public Module<StoreModule>, public IStore {
public:
    static constexpr const char* ClassName = "StoreModule";
    static constexpr const char* RemoteConfigKey = "StoreConfig";

    struct Config {
        std::vector<Assortment> Assortments;
        std::vector<PriceList> PriceLists;
    };

    // The services are not owned and outlive the module. Reads the catalogue at once when the
    // configuration's first fetch has ended (an unreadable one then throws), else at its ready
    // notification (an unreadable one is logged and the catalogue kept).
    void Initialize(IInventory& inventory, IRemoteConfigSystem& remoteConfigSystem);
    void UpdateConfig();   // throws when the record cannot be read; the catalogue stays as it was

    bool Purchase(const PriceEntry& item) override;
    const std::vector<Assortment>* GetAssortments() const override { return nullptr; }
    const std::vector<PriceList>& GetPriceLists() const override { return config.PriceLists; }

    const Config& Catalogue() const { return config; }
    const Product* FindProduct(const std::string& productId) const;   // first in assortment order, or null
    bool ApplyConsumable(const std::string& productId);               // its first occurrence's items
    void ApplyNonConsumable(const std::string& productId);            // once per assortment listing it

protected:
    void OnDestroy() override;

private:
    void Grant(const Product& product);

    ServiceRef<IInventory> inventory;
    ServiceRef<IRemoteConfigSystem> remoteConfigSystem;
    engine::EventToken configToken = 0;
    Config config;
};

void from_json(const nlohmann::json& json, Product& product);
void to_json(nlohmann::json& json, const Product& product);
void from_json(const nlohmann::json& json, Assortment& assortment);
void to_json(nlohmann::json& json, const Assortment& assortment);
void from_json(const nlohmann::json& json, PriceEntry& entry);
void to_json(nlohmann::json& json, const PriceEntry& entry);
void from_json(const nlohmann::json& json, PriceList& list);
void to_json(nlohmann::json& json, const PriceList& list);
void from_json(const nlohmann::json& json, StoreModule::Config& config);
void to_json(nlohmann::json& json, const StoreModule::Config& config);

} // namespace StoreSystem

using StoreSystem::IStore;
using StoreSystem::StoreModule;

} // namespace korvet
