/*
 * Reads the store catalogue from the remote configuration, sells price entries for coins and
 * grants products' items to the inventory. The JSON functions turn the configuration value into
 * Config and back. Initialize must come first: it sets the inventory and configuration that the
 * other methods use, and UpdateConfig then fills the catalogue and makes the module Ready.
 * Purchase works from the entry it is handed, without looking it up in the catalogue, while the
 * Apply methods search the catalogue by product id.
 */
#include "korvet/playerdata/store/StoreModule.h"

#include "korvet/core/config/IRemoteConfigSystem.h"
#include "korvet/core/data/JsonMembers.h"
#include "korvet/core/data/JsonNumbers.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/playerdata/inventory/IInventory.h"
#include "korvet/playerdata/inventory/InventoryExtension.h"

namespace korvet::StoreSystem {

namespace {

using JsonMembers::Read;
using JsonMembers::Write;

// Leaves the field untouched when the value is not an object or the member is missing or null, so
// the caller's default stands.
void ReadInt32(const nlohmann::json& json, const char* name, std::int32_t& field)
{
    if (json.is_object() && json.contains(name) && !json[name].is_null()) field = JsonNumbers::Int32At(json, name);
}

} // namespace

// ---- Records ------------------------------------------------------------------------------------

void from_json(const nlohmann::json& json, Product& product)
{
    product = Product{};
    Read(json, "ProductId", product.ProductId);
    Read(json, "IsConsumable", product.IsConsumable);
    Read(json, "Items", product.Items);
}

void to_json(nlohmann::json& json, const Product& product)
{
    json = nlohmann::json{{"ProductId", product.ProductId}, {"IsConsumable", product.IsConsumable}};
    Write(json, "Items", product.Items);
}

void from_json(const nlohmann::json& json, Assortment& assortment)
{
    assortment = Assortment{};
    Read(json, "AssortmentId", assortment.AssortmentId);
    Read(json, "Products", assortment.Products);
    Read(json, "Subscriptions", assortment.Subscriptions);
    Read(json, "LinkedSubscriptions", assortment.LinkedSubscriptions);
}

void to_json(nlohmann::json& json, const Assortment& assortment)
{
    json = nlohmann::json{{"AssortmentId", assortment.AssortmentId}};
    Write(json, "Products", assortment.Products);
    Write(json, "Subscriptions", assortment.Subscriptions);
    Write(json, "LinkedSubscriptions", assortment.LinkedSubscriptions);
}

void from_json(const nlohmann::json& json, PriceEntry& entry)
{
    // Reset first because ReadInt32 skips missing members: without it, reading a record with no
    // "Price" into an entry that held 50 would keep the 50 instead of giving 0. A missing "Count"
    // likewise becomes 0, which Purchase refuses.
    entry = PriceEntry{};
    Read(json, "ItemId", entry.ItemId);
    ReadInt32(json, "Count", entry.Count);
    ReadInt32(json, "Price", entry.Price);
}

void to_json(nlohmann::json& json, const PriceEntry& entry)
{
    json = nlohmann::json{{"ItemId", entry.ItemId}, {"Count", entry.Count}, {"Price", entry.Price}};
}

void from_json(const nlohmann::json& json, PriceList& list)
{
    list = PriceList{};
    Read(json, "PriceListId", list.PriceListId);
    Read(json, "Items", list.Items);
}

void to_json(nlohmann::json& json, const PriceList& list)
{
    json = nlohmann::json{{"PriceListId", list.PriceListId}};
    Write(json, "Items", list.Items);
}

void from_json(const nlohmann::json& json, StoreModule::Config& config)
{
    config = StoreModule::Config{};
    Read(json, "Assortments", config.Assortments);
    Read(json, "PriceLists", config.PriceLists);
}

void to_json(nlohmann::json& json, const StoreModule::Config& config)
{
    json = nlohmann::json{{"Assortments", config.Assortments}, {"PriceLists", config.PriceLists}};
}

// ---- Module -------------------------------------------------------------------------------------

void StoreModule::Initialize(IInventory& items, IRemoteConfigSystem& remote)
{
    // The token belongs to the service that issued it, so a repeated Initialize has to unsubscribe
    // before the reference is replaced below.
    if (remoteConfigSystem && configToken) remoteConfigSystem->OnConfigReady().Remove(configToken);
    configToken = 0;
    inventory = &items;
    remoteConfigSystem = &remote;
    SetStatus(ModuleStatus::Initializing);
    // If the fetch is already over, the notification may not come again, so the value is read now.
    // An exception from this read goes to the caller and leaves the status at Initializing.
    if (remote.InitialFetchDone()) {
        UpdateConfig();
        return;
    }
    configToken = remote.OnConfigReady().Add([this] {
        // Caught here so that an unreadable record does not throw into the code that raises the
        // event. The status also stays as it was.
        try {
            UpdateConfig();
        } catch (const std::exception& e) {
            Logger::LogErrorFormat("[Store] \"{0}\" cannot be read ({1}); the catalogue stays as it was", RemoteConfigKey,
                                   e.what());
        }
    });
}

void StoreModule::UpdateConfig()
{
    if (!remoteConfigSystem) return;
    // The new value is complete before it is assigned, so a throw leaves both catalogue and status
    // unchanged. A missing value gives an empty catalogue, and the module still becomes Ready. The
    // assignment replaces the records, so a pointer obtained earlier from FindProduct must not be
    // used afterwards.
    config = remoteConfigSystem->GetValue<Config>(RemoteConfigKey).value_or(Config{});
    SetStatus(ModuleStatus::Ready);
}

void StoreModule::OnDestroy()
{
    // The handler captures this module, so it has to be removed before the module goes away.
    if (remoteConfigSystem && configToken) remoteConfigSystem->OnConfigReady().Remove(configToken);
    configToken = 0;
}

bool StoreModule::Purchase(const PriceEntry& item)
{
    // A Price of 0 passes this test. The capacity test that follows adds in 64 bits, since two
    // large 32-bit counts could overflow. With 8 held and a capacity of 10, a Count of 2 goes on
    // to payment and a Count of 3 is refused, as 11 is above 10. Hooked ids skip that test.
    if (!inventory || item.ItemId.empty() || item.Count <= 0 || item.Price < 0) return false;
    // Checked before the price is taken: a grant that the capacity would cut costs nothing.
    if (!inventory->IsHook(item.ItemId) &&
        static_cast<std::int64_t>(inventory->GetItemsCount(item.ItemId)) + item.Count > inventory->GetItemsCapacity(item.ItemId))
        return false;
    // Payment comes before the item is added, so a buyer with too few coins gets nothing.
    if (!InventoryCoinsExtension::SpendCoins(*inventory.Get(), item.Price)) return false;
    inventory->AddItem(item.ItemId, item.Count);
    return true;
}

const Product* StoreModule::FindProduct(const std::string& productId) const
{
    // The result points into the catalogue and is not a copy. Assortments without a product list
    // are skipped.
    for (const Assortment& assortment : config.Assortments) {
        if (!assortment.Products) continue;
        for (const Product& product : *assortment.Products)
            if (product.ProductId == productId) return &product;
    }
    return nullptr;
}

void StoreModule::Grant(const Product& product)
{
    if (!product.Items || !inventory) return;
    for (const ItemConfig& item : *product.Items) inventory->AddItemConfig(item);
}

bool StoreModule::ApplyConsumable(const std::string& productId)
{
    const Product* product = FindProduct(productId);
    // False means an unknown id or a product without an item list; a list that is present but
    // empty still gives true.
    if (!product || !product->Items) return false;
    Grant(*product);
    return true;
}

void StoreModule::ApplyNonConsumable(const std::string& productId)
{
    for (const Assortment& assortment : config.Assortments) {
        if (!assortment.Products) continue;
        for (const Product& product : *assortment.Products)
            if (product.ProductId == productId) {
                Grant(product);
                // Leaves only the inner loop, so the search goes on in the next assortment. An id
                // listed twice in one assortment and once in another is granted two times, not
                // three.
                break;
            }
    }
}

} // namespace korvet::StoreSystem
