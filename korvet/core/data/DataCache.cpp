/*
 * Moves records between callers and a key/value back-end as Base64 text. A save runs from the
 * header's SaveData through SaveString to the back-end and, on request, on into the key list; a
 * load comes back through LoadJson. A value that fails to decode or parse during a typed load is
 * moved to a backup key, so the caller can go on with a default. The key list is itself a record
 * saved and loaded along the same path. All functions share one back-end slot, filled on first
 * use.
 */
#include "korvet/core/data/DataCache.h"

#include "korvet/core/crypto/Base64.h"
#include "korvet/core/data/DataCacheSaver.h"
#include "korvet/core/data/DataCacheStoragePrefs.h"
#include "korvet/core/logging/Logger.h"

#include <algorithm>
#include <stdexcept>

namespace korvet {

namespace {

// A function-local static, so the slot exists at its first use whatever the order of static
// initialisation.
std::unique_ptr<IDataCacheStorage>& StorageSlot()
{
    static std::unique_ptr<IDataCacheStorage> storage;
    return storage;
}

} // namespace

// ---- IdsList ---------------------------------------------------------------------------------------

bool DataCache::IdsList::Contains(std::string_view id) const { return std::find(Ids.begin(), Ids.end(), id) != Ids.end(); }

void DataCache::IdsList::Add(std::string_view id)
{
    if (!Contains(id)) Ids.emplace_back(id);
}

void DataCache::IdsList::Remove(std::string_view id)
{
    const auto found = std::find(Ids.begin(), Ids.end(), id);
    // Erasing end() is undefined, so an absent id has to leave the list untouched.
    if (found != Ids.end()) Ids.erase(found);
}

void to_json(nlohmann::json& json, const DataCache::IdsList& list) { json = nlohmann::json{{"Ids", list.Ids}}; }

void from_json(const nlohmann::json& json, DataCache::IdsList& list)
{
    // Cleared first, so a missing or null "Ids" reads as an empty list. Any other kind throws, and
    // LoadData then moves the whole list aside.
    list.Ids.clear();
    const auto ids = json.find("Ids");
    if (ids != json.end() && !ids->is_null()) ids->get_to(list.Ids);
}

void to_json(nlohmann::json& json, const DataCache::Snapshot::Entry& entry)
{
    json = nlohmann::json{{"Id", entry.Id}, {"Data", entry.Data}};
}

void to_json(nlohmann::json& json, const DataCache::Snapshot& snapshot)
{
    json = nlohmann::json{{"Entries", snapshot.Entries}};
}

// ---- Back-end ---------------------------------------------------------------------------------------

IDataCacheStorage& DataCache::Storage()
{
    std::unique_ptr<IDataCacheStorage>& storage = StorageSlot();
    // An empty slot, whether never set, reset or set to null, gets the default back-end here.
    if (!storage) storage = std::make_unique<DataCacheStoragePrefs>();
    return *storage;
}

// Destroys the former back-end, so a reference obtained from Storage() must not be kept across
// this call.
void DataCache::SetStorage(std::unique_ptr<IDataCacheStorage> storage) { StorageSlot() = std::move(storage); }

void DataCache::ResetForTests() { StorageSlot().reset(); }

void DataCache::EnsureSaver() { DataCacheSaver::CreateOrIgnore(); }

// ---- Records ----------------------------------------------------------------------------------------

bool DataCache::HasData(std::string_view id) { return Storage().HasKey(id); }

// Stores the text untouched, while LoadString and LoadData expect Base64; a caller that wants to
// read the value back through them has to encode it first, as SaveData does.
void DataCache::SaveString(std::string_view id, std::string_view value, bool storeId)
{
    EnsureSaver();
    Storage().SetString(id, value);
    if (storeId) RegisterId(id);
}

void DataCache::RegisterId(std::string_view id)
{
    // A key list that cannot be read has been moved aside by this call, and a new one starts with
    // just this id.
    IdsList list = GetIdsList().value_or(IdsList{});
    list.Add(id);
    SaveIdsList(list);
}

void DataCache::RemoveData(std::string_view id)
{
    EnsureSaver();
    Storage().DeleteKey(id);
    std::optional<IdsList> list = GetIdsList();
    // Spares a rewrite of the list when the id was never registered.
    if (list && list->Contains(id)) {
        list->Remove(id);
        SaveIdsList(*list);
    }
}

std::optional<std::string> DataCache::LoadJson(std::string_view id, bool keepAside)
{
    EnsureSaver();
    IDataCacheStorage& storage = Storage();
    if (!storage.HasKey(id)) return std::nullopt;
    const std::string stored = storage.GetString(id);
    // An empty value counts as absent, not as damage: it is neither logged nor moved aside.
    if (stored.empty()) return std::nullopt;
    try {
        return Base64::DecodeToString(stored);
    } catch (const std::invalid_argument& e) {
        // Typed loads pass keepAside; LoadString does not, so reading a record as text leaves its
        // value where it is.
        if (keepAside) KeepAside(id, e.what());
        else Logger::LogError("DataCache: the value under '" + std::string(id) + "' is not Base64: " + e.what());
        return std::nullopt;
    }
}

std::optional<std::string> DataCache::LoadString(std::string_view id) { return LoadJson(id, false); }

std::string DataCache::FreeBackupKey(std::string_view id, const std::function<bool(const std::string&)>& taken)
{
    std::string key = std::string(id) + BackupSuffix;
    // With "a.bak" and "a.bak.1" taken, n = 1 moves on to "a.bak.1", n = 2 to "a.bak.2", and the
    // loop ends there because that key is free. The bound makes ".bak.999" the last name tried.
    for (int n = 1; taken(key) && n < 1000; ++n) key = std::string(id) + BackupSuffix + "." + std::to_string(n);
    return key;
}

std::string DataCache::KeepAside(std::string_view id, const std::string& reason)
{
    IDataCacheStorage& storage = Storage();
    const std::string backupKey = FreeBackupKey(id, [&storage](const std::string& key) { return storage.HasKey(key); });
    // Copied before the delete, which would otherwise take the only copy. The raw stored text is
    // kept, not a decoded form. A registered id stays in the key list, so a snapshot goes on
    // showing it, with empty data until it is saved again.
    storage.SetString(backupKey, storage.GetString(id));
    storage.DeleteKey(id);
    Logger::LogError("DataCache: the record '" + std::string(id) + "' cannot be read (" + reason +
                     "); it is kept under '" + backupKey + "' and the default is used");
    return backupKey;
}

// ---- JSON and Base64 --------------------------------------------------------------------------------

std::string DataCache::EncodeBase64(std::string_view text) { return Base64::Encode(text); }

std::string DataCache::DecodeBase64(std::string_view text) { return Base64::DecodeToString(text); }

std::string DataCache::ConvertToPrettyJson(std::string_view rawJson) { return DataCacheSerializer::ToPrettyJson(rawJson); }

// ---- Key list and debugging -------------------------------------------------------------------------

std::optional<DataCache::IdsList> DataCache::GetIdsList() { return LoadData<IdsList>(KeyListId); }

// storeId must be false: with true, SaveString would call RegisterId, which calls this function
// again, without end.
void DataCache::SaveIdsList(const IdsList& list) { SaveData(KeyListId, list, false); }

DataCache::Snapshot DataCache::GetSnapshot(bool prettyJson)
{
    Snapshot snapshot;
    const std::optional<IdsList> list = GetIdsList();
    if (!list) return snapshot;
    for (const std::string& id : list->Ids) {
        // An id whose value is absent or not Base64 still gets an entry, with empty data.
        std::string data = LoadString(id).value_or(std::string());
        if (prettyJson && !data.empty()) {
            try {
                data = ConvertToPrettyJson(data);
            } catch (const DataCacheException&) {
                // shown as stored
            }
        }
        snapshot.Entries.push_back({id, std::move(data)});
    }
    return snapshot;
}

std::string DataCache::GetSnapshotString(bool prettyJson)
{
    const nlohmann::json json = GetSnapshot(prettyJson);
    // Stored bytes need not be UTF-8; they are shown with replacement characters rather than throw.
    constexpr auto replace = nlohmann::json::error_handler_t::replace;
    // An indent of -1 is the library's compact form. Data is a text member, so each record's JSON
    // appears as an escaped string inside the snapshot, not as nested objects.
    return prettyJson ? json.dump(2, ' ', false, replace) : json.dump(-1, ' ', false, replace);
}

// Unlike LoadData, only logs a record that is not JSON and leaves it in place.
std::optional<std::string> DataCache::LoadAsPrettyJson(std::string_view id)
{
    std::optional<std::string> json = LoadString(id);
    if (!json) return std::nullopt;
    try {
        return ConvertToPrettyJson(*json);
    } catch (const DataCacheException& e) {
        Logger::LogError("DataCache: the record '" + std::string(id) + "' is not JSON: " + e.what());
        return std::nullopt;
    }
}

} // namespace korvet
