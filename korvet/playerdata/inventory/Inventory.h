#pragma once

// The player's inventory: counted and time-limited items kept as one JSON record in the cloud-save
// store, with capacities and hooks from the remote configuration "InventoryConfig", an expiry sweep
// run once per frame (Update), and a larger-value merge of every cloud copy the store reports.
// Module "Inventory": the start-up writes its status. Main thread only.

#include "korvet/playerdata/inventory/IInventory.h"
#include "korvet/playerdata/inventory/InventoryHooks.h"

#include "korvet/core/modules/Module.h"
#include "korvet/core/modules/ServiceRef.h"
#include "korvet/playerdata/cloud/AccountStatus.h"

#include <map>
#include <memory>
#include <set>

namespace korvet {

class IDataCloud;
class ITimeProvider;
class IRemoteConfigSystem;

class Inventory : public Module<Inventory>, public IInventory {
public:
    static constexpr const char* ClassName = "Inventory";
    static constexpr const char* RemoteConfigKey = "InventoryConfig";
    static constexpr const char* DataKey = "korvet-inventory-data";
    static constexpr const char* BackupKey = "korvet-inventory-data.bak";   // an unreadable record is kept here

    struct Data {
        bool InitialItemsAdded = false;
        std::vector<Item> Items;
        std::vector<TempItem> TempItems;
        // Counts and expiries become the larger of the two; entries only here are kept.
        void MergeItemsForHigherValue(const Data& other);
    };

    struct ItemCapacityConfig {
        std::string ItemId;
        std::int32_t Capacity = 0;   // 0 or less: no limit
    };

    struct Config {
        std::vector<ItemConfig> InitialItems;
        std::vector<HookConfig> Hooks;
        std::vector<ItemCapacityConfig> Capacities;
    };

    Inventory() = default;
    ~Inventory() override;
    Inventory(const Inventory&) = delete;
    Inventory& operator=(const Inventory&) = delete;

    // The services are not owned and outlive the inventory. A second call unsubscribes first. When
    // the configuration's first fetch has already ended, the configuration step runs at once (its
    // one ready notification may have been raised before this module started); it runs once per call.
    void Initialize(IDataCloud& dataCloud, ITimeProvider& timeProvider, IRemoteConfigSystem& remoteConfigSystem);
    // The same with a time provider that the inventory keeps.
    void Initialize(IDataCloud& dataCloud, std::unique_ptr<ITimeProvider> timeProvider, IRemoteConfigSystem& remoteConfigSystem);
    void ApplyRemoteConfig();   // the configuration step
    void Update() override;     // the expiry sweep: one save for every entry expired since the last
    bool IsReachedCapacity(const std::string& itemId, std::int32_t count) const;

    engine::Event<>& InventoryChanged() override { return inventoryChanged; }
    engine::Event<std::string, std::int32_t>& ItemAdded() { return itemAdded; }
    engine::Event<std::string, std::int32_t>& ItemRemoved() { return itemRemoved; }
    engine::Event<std::string, std::int32_t>& TempItemAdded() { return tempItemAdded; }
    engine::Event<std::string>& TempItemRemoved() { return tempItemRemoved; }

    void AddItemConfig(const ItemConfig& itemConfig) override;
    void AddItem(const std::string& itemId, std::int32_t count) override;
    bool RemoveItem(const std::string& itemId, std::int32_t count) override;
    std::int32_t GetItemsCount(const std::string& itemId) const override;
    std::int32_t GetItemsCapacity(const std::string& itemId) const override;
    std::vector<Item> GetItems() const override { return data.Items; }
    void AddTemporaryItem(const std::string& itemId, std::int32_t seconds, bool expandExisting) override;
    bool RemoveTemporaryItem(const TempItem& item) override;
    std::vector<TempItem> GetTemporaryItems() const override { return data.TempItems; }
    DateTime GetTemporaryItemExpires(const TempItem& item) const override;
    TimeSpan GetTemporaryItemExpiresIn(const TempItem& item) const override;
    bool IsHook(const std::string& itemId) const override;
    IInventoryHookHandler* GetHookHandler(const std::string& itemId) const override;
    void ClearInventory() override;

private:
    void Unsubscribe();
    // The stored record, a new Data when there is none; nullopt when it cannot be read (logged, and
    // its text kept under BackupKey).
    std::optional<Data> LoadData();
    void SaveData();
    void DataChanged();
    void Merge();
    void OnDataUpdated(const std::vector<std::string>& ids);
    void OnAccountStatusChanged(AccountStatus status);
    bool RunHook(const std::string& itemId);   // the id's hook; false (logged) when it is already running
    void AddCounted(const std::string& itemId, std::int32_t count);
    bool AddTemporary(const std::string& itemId, std::int32_t seconds, bool expandExisting);   // true: extended
    std::int64_t ExpiryAfter(const DateTime& start, std::int32_t seconds) const;
    void AssignIdentities();
    void AddHooks(const Config& config);
    void AddCapacities(const Config& config);

    ServiceRef<IDataCloud> dataCloud;
    ITimeProvider* timeProvider = nullptr;
    std::unique_ptr<ITimeProvider> ownedTimeProvider;
    bool configApplied = false;   // the configuration step ran since the last Initialize
    ServiceRef<IRemoteConfigSystem> remoteConfigSystem;
    engine::EventToken dataUpdatedToken = 0;
    engine::EventToken accountToken = 0;
    engine::EventToken configReadyToken = 0;

    Data data;
    std::map<std::string, std::unique_ptr<IInventoryHookHandler>> hooks;
    std::map<std::string, std::int32_t> capacities;
    std::set<std::string> runningHooks;
    std::uint64_t nextInstanceId = 1;

    engine::Event<> inventoryChanged;
    engine::Event<std::string, std::int32_t> itemAdded;
    engine::Event<std::string, std::int32_t> itemRemoved;
    engine::Event<std::string, std::int32_t> tempItemAdded;
    engine::Event<std::string> tempItemRemoved;
};

void to_json(nlohmann::json& json, const Inventory::Data& data);
void from_json(const nlohmann::json& json, Inventory::Data& data);
void from_json(const nlohmann::json& json, Inventory::ItemCapacityConfig& config);
void to_json(nlohmann::json& json, const Inventory::ItemCapacityConfig& config);
void from_json(const nlohmann::json& json, Inventory::Config& config);
void to_json(nlohmann::json& json, const Inventory::Config& config);

} // namespace korvet
