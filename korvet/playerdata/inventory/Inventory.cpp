/*
 * Holds the player's items in memory and, after a change, writes the whole record to the cloud
 * store and raises InventoryChanged. Initialize comes first: it subscribes to the services, loads
 * the record and runs the configuration step, at once or on the ready notification. Public grants
 * go either to a hook or to AddCounted and AddTemporary, which alter the data and raise the item
 * event but leave saving to their callers. Cloud copies enter through Merge, which keeps the
 * larger values. Update sweeps out expired time-limited entries.
 */
#include "korvet/playerdata/inventory/Inventory.h"

#include "korvet/core/config/IRemoteConfigSystem.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/data/JsonNumbers.h"
#include "korvet/core/time/TimeProvider.h"
#include "korvet/playerdata/cloud/IDataCloud.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <limits>

namespace korvet {

namespace {

// Serves both as the capacity of an unlimited item and as the highest count an entry can hold.
constexpr std::int32_t NoLimit = std::numeric_limits<std::int32_t>::max();

void RequireItemId(const std::string& itemId)
{
    if (itemId.empty()) throw InventoryArgumentError("Item id cannot be null", "itemId");
}

void RequireNotNegative(std::int32_t count)
{
    if (count < 0) throw InventoryArgumentError("Argument cannot be negative", "count");
}

// The pointer goes into the vector, so it is invalid once the list grows or loses an element. Null
// means no entry has the id.
template <class T> T* FindFirst(std::vector<T>& list, const std::string& itemId)
{
    const auto it = std::find_if(list.begin(), list.end(), [&](const T& e) { return e.ItemId == itemId; });
    return it == list.end() ? nullptr : &*it;
}

template <class T> const T* FindFirst(const std::vector<T>& list, const std::string& itemId)
{
    const auto it = std::find_if(list.begin(), list.end(), [&](const T& e) { return e.ItemId == itemId; });
    return it == list.end() ? nullptr : &*it;
}

} // namespace

// ---- JSON forms ---------------------------------------------------------------------------------

void to_json(nlohmann::json& json, const Inventory::Data& data)
{
    json = nlohmann::json{{"InitialItemsAdded", data.InitialItemsAdded}, {"Items", data.Items}, {"TempItems", data.TempItems}};
}

// Starts from a fresh Data so that absent fields get their defaults and not leftovers. A null list
// counts as absent, while a wrong type throws, which LoadData treats as an unreadable record.
void from_json(const nlohmann::json& json, Inventory::Data& data)
{
    data = Inventory::Data{};
    if (!json.is_object()) throw std::invalid_argument("the inventory record must be a JSON object");
    // The contains test has to come first: operator[] on a const JSON object is undefined for a
    // missing key.
    if (json.contains("InitialItemsAdded")) data.InitialItemsAdded = json["InitialItemsAdded"].get<bool>();
    if (json.contains("Items") && !json["Items"].is_null()) data.Items = json["Items"].get<std::vector<Item>>();
    if (json.contains("TempItems") && !json["TempItems"].is_null())
        data.TempItems = json["TempItems"].get<std::vector<TempItem>>();
}

void to_json(nlohmann::json& json, const Inventory::ItemCapacityConfig& config)
{
    json = nlohmann::json{{"ItemId", config.ItemId}, {"Capacity", config.Capacity}};
}

// A missing capacity stays 0, which GetItemsCapacity reads as no limit.
void from_json(const nlohmann::json& json, Inventory::ItemCapacityConfig& config)
{
    config = Inventory::ItemCapacityConfig{};
    if (json.contains("ItemId") && !json["ItemId"].is_null()) config.ItemId = json["ItemId"].get<std::string>();
    if (json.contains("Capacity")) config.Capacity = JsonNumbers::Int32At(json, "Capacity");
}

void to_json(nlohmann::json& json, const Inventory::Config& config)
{
    json = nlohmann::json{{"InitialItems", config.InitialItems}, {"Hooks", config.Hooks}, {"Capacities", config.Capacities}};
}

// Throws when the value or one of its lists has the wrong shape; ApplyRemoteConfig catches that
// and applies nothing, so a configuration is never half read.
void from_json(const nlohmann::json& json, Inventory::Config& config)
{
    config = Inventory::Config{};
    if (!json.is_object()) throw std::invalid_argument("\"InventoryConfig\" must be a JSON object");
    if (json.contains("InitialItems") && !json["InitialItems"].is_null())
        config.InitialItems = json["InitialItems"].get<std::vector<ItemConfig>>();
    if (json.contains("Hooks") && !json["Hooks"].is_null()) config.Hooks = json["Hooks"].get<std::vector<HookConfig>>();
    if (json.contains("Capacities") && !json["Capacities"].is_null())
        config.Capacities = json["Capacities"].get<std::vector<Inventory::ItemCapacityConfig>>();
}

// Takes the maximum instead of a sum, so merging the same copy twice changes nothing. With 5 held
// locally, a copy with 8 gives 8 and a copy with 3 leaves 5.
void Inventory::Data::MergeItemsForHigherValue(const Data& other)
{
    for (const Item& item : other.Items) {
        if (Item* local = FindFirst(Items, item.ItemId)) local->Count = std::max(local->Count, item.Count);
        else Items.push_back(item);
    }
    for (const TempItem& item : other.TempItems) {
        if (TempItem* local = FindFirst(TempItems, item.ItemId))
            local->ExpirationDate = std::max(local->ExpirationDate, item.ExpirationDate);
        else TempItems.push_back(item);
    }
}

// ---- Life cycle ---------------------------------------------------------------------------------

Inventory::~Inventory() { Unsubscribe(); }

// Also runs on the first Initialize, when no service is set yet, hence the tests. The handlers
// capture this, so they must be removed before the object goes away.
void Inventory::Unsubscribe()
{
    if (dataCloud) {
        dataCloud->DataUpdated().Remove(dataUpdatedToken);
        dataCloud->AccountStatusChanged().Remove(accountToken);
    }
    if (remoteConfigSystem) remoteConfigSystem->OnConfigReady().Remove(configReadyToken);
    dataUpdatedToken = accountToken = configReadyToken = 0;
}

// The order matters: the record must be loaded before the configuration step, which reads
// InitialItemsAdded from it to decide whether the initial items are still due.
void Inventory::Initialize(IDataCloud& cloud, ITimeProvider& time, IRemoteConfigSystem& config)
{
    // Must run while the references still point to the old services, since the tokens belong to
    // their events.
    Unsubscribe();
    dataCloud = &cloud;
    timeProvider = &time;
    remoteConfigSystem = &config;
    dataUpdatedToken = cloud.DataUpdated().Add([this](std::vector<std::string> ids) { OnDataUpdated(ids); });
    accountToken = cloud.AccountStatusChanged().Add([this](AccountStatus status) { OnAccountStatusChanged(status); });
    const std::optional<Data> loaded = LoadData();
    data = loaded.value_or(Data{});
    AssignIdentities();
    if (!loaded) SaveData();   // the new record replaces the unreadable one
    // Reset before the handler is added, so that the step can run again for this call; the flag
    // then keeps a later ready notification from repeating it.
    configApplied = false;
    configReadyToken = config.OnConfigReady().Add([this] {
        if (!configApplied) ApplyRemoteConfig();
    });
    if (config.InitialFetchDone()) ApplyRemoteConfig();
}

void Inventory::Initialize(IDataCloud& cloud, std::unique_ptr<ITimeProvider> time, IRemoteConfigSystem& config)
{
    ITimeProvider& kept = *time;
    // The previously owned provider is released only by the assignment below, after timeProvider
    // already points to the new one. Moving the unique_ptr leaves the object where it is, so the
    // reference stays valid.
    Initialize(cloud, kept, config);
    ownedTimeProvider = std::move(time);
}

// An absent or empty record is a normal first start and gives an empty Data. Only text that fails
// to parse gives nullopt, which tells the caller to keep what it has or to start anew.
std::optional<Inventory::Data> Inventory::LoadData()
{
    const std::optional<std::string> text = dataCloud->LoadString(DataKey);
    if (!text || text->empty()) return Data{};
    try {
        return DataCache::Deserialize<Data>(*text);
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("Inventory: the record \"") + DataKey + "\" cannot be read (" + error.what() +
                           "); it is kept under \"" + BackupKey + "\"");
        // Copied aside before returning, because both callers go on to save over DataKey. A later
        // unreadable record replaces this backup.
        dataCloud->SaveString(BackupKey, *text);
        return std::nullopt;
    }
}

// 0 marks an entry without an identity. The counter starts at 1 and only grows, so within one
// inventory object an identity is not handed out twice, even after ClearInventory.
void Inventory::AssignIdentities()
{
    for (TempItem& item : data.TempItems)
        if (item.InstanceId == 0) item.InstanceId = nextInstanceId++;
}

void Inventory::SaveData()
{
    if (!dataCloud) return;   // the store is gone (shut-down)
    dataCloud->SaveString(DataKey, DataCache::Serialize(data));
    dataCloud->Sync();
}

// Saves before notifying, so listeners that react to InventoryChanged find the store already up to
// date.
void Inventory::DataChanged()
{
    SaveData();
    inventoryChanged.Invoke();
}

// When the stored copy cannot be read, the items in memory are kept and written in its place.
// Entries taken over from the copy may have no identity, so identities are assigned again before
// anyone is notified.
void Inventory::Merge()
{
    if (const std::optional<Data> cloud = LoadData()) {
        data.MergeItemsForHigherValue(*cloud);
        AssignIdentities();
    }
    DataChanged();
}

void Inventory::OnDataUpdated(const std::vector<std::string>& ids)
{
    for (const std::string& id : ids)
        if (id == DataKey) Merge();
}

void Inventory::OnAccountStatusChanged(AccountStatus status)
{
    switch (status) {
    case AccountStatus::LoggedIn:
    case AccountStatus::LoggedInAnotherAccount: Merge(); break;
    // The items in memory did not change, so they are saved without raising InventoryChanged.
    case AccountStatus::LoggedOut:
    case AccountStatus::LoggedOutFromCurrentAccount: SaveData(); break;
    default: break;
    }
}

// ---- Counted items ------------------------------------------------------------------------------

void Inventory::AddItemConfig(const ItemConfig& itemConfig)
{
    if (itemConfig.Seconds <= 0) AddItem(itemConfig.ItemId, itemConfig.Count);
    else AddTemporaryItem(itemConfig.ItemId, itemConfig.Seconds, itemConfig.ExpandTime);
}

// The id must have a hook, as hooks.at throws otherwise. Callers save only when this returns true.
bool Inventory::RunHook(const std::string& itemId)
{
    // A grant that reaches a hook already running would recurse without end: it adds nothing.
    if (runningHooks.count(itemId)) {
        engine::Log::Warning("Inventory: the hook of \"" + itemId + "\" leads back to itself; nothing is added");
        return false;
    }
    runningHooks.insert(itemId);
    try {
        hooks.at(itemId)->Apply(*this);
    } catch (...) {
        // Without this, a handler that throws would leave the id marked as running, and each later
        // grant of it would be refused.
        runningHooks.erase(itemId);
        throw;
    }
    runningHooks.erase(itemId);
    return true;
}

// The count must not be negative, or the clamp's bounds would be reversed. With capacity 10 and 7
// held, adding 5 adds 3. With 12 held, the room is -2 and clamps to 0, so the 12 stay. The event
// carries the amount really added, which can be 0.
void Inventory::AddCounted(const std::string& itemId, std::int32_t count)
{
    const std::int64_t held = GetItemsCount(itemId);
    const std::int64_t cap = GetItemsCapacity(itemId);
    // Never lowers a count that a lowered capacity left above it; sums stay within 32 bits.
    const std::int64_t added = std::clamp<std::int64_t>(cap - held, 0, count);
    Item* entry = FindFirst(data.Items, itemId);
    if (!entry) {
        data.Items.push_back(Item{itemId, 0});
        // Fetched after push_back, which may move the elements.
        entry = &data.Items.back();
    }
    entry->Count = static_cast<std::int32_t>(std::min<std::int64_t>(held + added, NoLimit));
    itemAdded.Invoke(itemId, static_cast<std::int32_t>(added));
}

void Inventory::AddItem(const std::string& itemId, std::int32_t count)
{
    RequireItemId(itemId);
    // For a hooked id the handler decides what is granted; the count is neither checked nor used.
    if (hooks.count(itemId)) {
        if (RunHook(itemId)) DataChanged();
        return;
    }
    RequireNotNegative(count);
    if (count == 0) return;
    AddCounted(itemId, count);
    DataChanged();
}

bool Inventory::RemoveItem(const std::string& itemId, std::int32_t count)
{
    RequireItemId(itemId);
    RequireNotNegative(count);
    if (count == 0) return true;
    Item* entry = FindFirst(data.Items, itemId);
    // All or nothing: removing 5 from 3 fails and leaves 3. An entry brought down to 0 stays in
    // the list.
    if (!entry || entry->Count < count) return false;
    entry->Count -= count;
    itemRemoved.Invoke(itemId, count);
    DataChanged();
    return true;
}

std::int32_t Inventory::GetItemsCount(const std::string& itemId) const
{
    RequireItemId(itemId);
    const Item* entry = FindFirst(data.Items, itemId);
    return entry ? entry->Count : 0;
}

std::int32_t Inventory::GetItemsCapacity(const std::string& itemId) const
{
    const auto it = capacities.find(itemId);
    return it != capacities.end() && it->second > 0 ? it->second : NoLimit;
}

// True when the grant would just fill the capacity, too: 7 held plus 3 reaches 10. The sum is
// widened to 64 bits because an unlimited item's count can be close to the 32-bit maximum.
bool Inventory::IsReachedCapacity(const std::string& itemId, std::int32_t count) const
{
    return static_cast<std::int64_t>(GetItemsCount(itemId)) + count >= GetItemsCapacity(itemId);
}

// ---- Time-limited items -------------------------------------------------------------------------

std::int64_t Inventory::ExpiryAfter(const DateTime& start, std::int32_t seconds) const
{
    // Held within the dates the binary form can hold.
    const std::int64_t ticks = std::clamp<std::int64_t>(
        start.Ticks + static_cast<std::int64_t>(seconds) * TimeSpan::TicksPerSecond, 0, DateTime::MaxTicks);
    return timeProvider->ToLong(DateTime{ticks, DateTimeKind::Utc});
}

// Without expandExisting a separate entry is added even if the id is already held, so one id can
// have several entries, each with its own expiry.
bool Inventory::AddTemporary(const std::string& itemId, std::int32_t seconds, bool expandExisting)
{
    TempItem* entry = expandExisting ? FindFirst(data.TempItems, itemId) : nullptr;
    const DateTime now = timeProvider->Now();
    if (entry) {
        // From the later of now and the stored expiry, so that an expired entry not yet swept
        // does not swallow the grant.
        const DateTime stored = timeProvider->FromLong(entry->ExpirationDate);
        // With 30 seconds left, a grant of 60 expires 90 seconds from now; if the entry ran out 10
        // seconds ago, it expires 60 seconds from now.
        entry->ExpirationDate = ExpiryAfter(stored.Ticks > now.Ticks ? stored : now, seconds);
    } else {
        data.TempItems.push_back(TempItem{itemId, ExpiryAfter(now, seconds), nextInstanceId++});
    }
    tempItemAdded.Invoke(itemId, seconds);
    return entry != nullptr;
}

void Inventory::AddTemporaryItem(const std::string& itemId, std::int32_t seconds, bool expandExisting)
{
    RequireItemId(itemId);
    if (hooks.count(itemId)) {
        if (RunHook(itemId)) DataChanged();
        return;
    }
    AddTemporary(itemId, seconds, expandExisting);
    DataChanged();
}

// Matches by identity, since several entries may share an item id. An entry already expired is
// refused and left to the sweep in Update.
bool Inventory::RemoveTemporaryItem(const TempItem& item)
{
    if (item.InstanceId == 0) return false;
    const auto it = std::find_if(data.TempItems.begin(), data.TempItems.end(),
                                 [&](const TempItem& e) { return e.InstanceId == item.InstanceId; });
    if (it == data.TempItems.end() || GetTemporaryItemExpiresIn(*it).Ticks <= 0) return false;
    // Copied because erase invalidates the iterator, and the event still needs the id.
    const std::string itemId = it->ItemId;
    data.TempItems.erase(it);
    tempItemRemoved.Invoke(itemId);
    DataChanged();
    return true;
}

DateTime Inventory::GetTemporaryItemExpires(const TempItem& item) const
{
    return timeProvider->FromLong(item.ExpirationDate);
}

// Zero or less means expired; RemoveTemporaryItem and Update both test it that way.
TimeSpan Inventory::GetTemporaryItemExpiresIn(const TempItem& item) const
{
    return GetTemporaryItemExpires(item) - timeProvider->Now();
}

void Inventory::Update()
{
    if (!timeProvider || data.TempItems.empty()) return;
    const auto expired = [this](const TempItem& item) { return GetTemporaryItemExpiresIn(item).Ticks <= 0; };
    // Most of the guard's worth is here: without it, a frame in which nothing expired would still
    // save and notify.
    if (std::none_of(data.TempItems.begin(), data.TempItems.end(), expired)) return;
    std::erase_if(data.TempItems, expired);
    DataChanged();
}

// ---- Hooks and configuration --------------------------------------------------------------------

bool Inventory::IsHook(const std::string& itemId) const
{
    RequireItemId(itemId);
    return hooks.count(itemId) > 0;
}

IInventoryHookHandler* Inventory::GetHookHandler(const std::string& itemId) const
{
    RequireItemId(itemId);
    const auto it = hooks.find(itemId);
    return it == hooks.end() ? nullptr : it->second.get();
}

void Inventory::ClearInventory()
{
    // This also resets InitialItemsAdded, so the next configuration step grants the initial items
    // again. Hooks and capacities are left as they are.
    data = Data{};
    DataChanged();
}

void Inventory::ApplyRemoteConfig()
{
    // Set before the read, so a value that is absent or unreadable is not tried again on the ready
    // notification.
    configApplied = true;
    std::optional<Config> config;
    try {
        config = remoteConfigSystem->GetValue<Config>(RemoteConfigKey);
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("Inventory: \"") + RemoteConfigKey + "\" cannot be read (" + error.what() +
                           "); nothing is applied");
        return;
    }
    // InitialItemsAdded is still untouched here, so without a configuration the initial items
    // remain due for a later run.
    if (!config) return;
    if (!data.InitialItemsAdded) {
        // Set before the grants, because a hook may save along the way; the stored record then
        // already shows the initial items as given.
        data.InitialItemsAdded = true;
        for (const ItemConfig& item : config->InitialItems) {
            if (item.ItemId.empty()) continue;
            if (hooks.count(item.ItemId)) {
                RunHook(item.ItemId);
            } else if (item.Seconds > 0) {
                if (AddTemporary(item.ItemId, item.Seconds, true)) DataChanged();
            } else if (item.Count > 0) {
                AddCounted(item.ItemId, item.Count);
            } else if (item.Count < 0) {
                engine::Log::Warning("Inventory: the initial item \"" + item.ItemId + "\" has a negative count; skipped");
            }
        }
    }
    AddHooks(*config);
    AddCapacities(*config);
    DataChanged();
}

// Rebuilds the table from nothing, so hooks absent from the new configuration disappear. The first
// usable entry for an id wins: one with an unknown kind or an unreadable configuration is passed
// over, and a later entry for the same id can still take its place.
void Inventory::AddHooks(const Config& config)
{
    hooks.clear();
    const auto registry = FindHookHandlers();
    for (const HookConfig& hook : config.Hooks) {
        const auto kind = registry.find(hook.Hook);
        if (kind == registry.end()) continue;
        if (hooks.count(hook.ItemId)) {
            engine::Log::Warning("Inventory: a second hook for \"" + hook.ItemId + "\" is skipped");
            continue;
        }
        auto handler = kind->second();
        try {
            // Configured before it is stored, so the table holds only handlers that accepted their
            // configuration.
            handler->SetHookConfig(hook);
        } catch (const std::exception& error) {
            engine::Log::Error("Inventory: the hook of \"" + hook.ItemId + "\" cannot be read (" + error.what() +
                               "); it is skipped");
            continue;
        }
        hooks.emplace(hook.ItemId, std::move(handler));
    }
}

// The first entry for an id wins. Counts already held are not trimmed to a lower capacity;
// AddCounted just adds nothing more.
void Inventory::AddCapacities(const Config& config)
{
    capacities.clear();
    for (const ItemCapacityConfig& capacity : config.Capacities) {
        if (!capacities.emplace(capacity.ItemId, capacity.Capacity).second)
            engine::Log::Warning("Inventory: a second capacity for \"" + capacity.ItemId + "\" is skipped");
    }
}

} // namespace korvet
