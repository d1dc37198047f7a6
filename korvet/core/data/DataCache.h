#pragma once

#include "korvet/core/data/DataCacheSerializer.h"
#include "korvet/core/data/IDataCacheStorage.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvet {

// The typed key/value store of the records kept on the device. A record is stored under its key as
// the Base64 text of the UTF-8 bytes of its compact JSON (DataCacheSerializer); a text record is
// a JSON string. Keys saved with storeId are remembered in the key list "data_cache_keylist".
// Writes go to the back-end's memory; the DataCacheSaver writes the store to disk when the app
// loses focus, pauses or quits. Main thread only.
class DataCache {
public:
    static constexpr const char* KeyListId = "data_cache_keylist";
    static constexpr const char* BackupSuffix = ".bak"; // a record that cannot be read is kept under id + this

    // The registered keys, in registration order, without duplicates.
    struct IdsList {
        std::vector<std::string> Ids;
        bool Contains(std::string_view id) const;
        void Add(std::string_view id);    // appends only when absent
        void Remove(std::string_view id); // first occurrence
    };

    struct Snapshot {
        struct Entry {
            std::string Id;
            std::string Data; // the record's JSON
        };
        std::vector<Entry> Entries;
    };

    // ---- Records -----------------------------------------------------------------------------
    // Throws DataCacheException when the record cannot be written; nothing is stored then.
    template <class T> static void SaveData(std::string_view id, const T& data, bool storeId);
    // The stored record; std::nullopt when nothing (or "") is stored. A value that cannot be read
    // is logged, moved aside under a free backup key (KeepAside), and std::nullopt returned.
    template <class T> static std::optional<T> LoadData(std::string_view id);
    static bool HasData(std::string_view id);
    // Moves the stored value of id aside under the first free backup key (id + BackupSuffix, then
    // numbered: id + ".bak.1", ...), logs why, and returns that key.
    static std::string KeepAside(std::string_view id, const std::string& reason);
    // The first of id + ".bak", id + ".bak.1", id + ".bak.2", ... that `taken` says is free.
    static std::string FreeBackupKey(std::string_view id, const std::function<bool(const std::string&)>& taken);
    static void RemoveData(std::string_view id); // deletes the key and unregisters it

    // ---- Stored text ---------------------------------------------------------------------------
    static void SaveString(std::string_view id, std::string_view value, bool storeId); // stored as given
    // The decoded JSON text; std::nullopt when absent, empty, or not Base64 (logged).
    static std::optional<std::string> LoadString(std::string_view id);

    // ---- JSON and Base64 -----------------------------------------------------------------------
    template <class T> static std::string Serialize(const T& value, bool prettyJson = false);
    template <class T> static T Deserialize(std::string_view json); // throws DataCacheException
    static std::string EncodeBase64(std::string_view text);
    static std::string DecodeBase64(std::string_view text); // throws std::invalid_argument

    // ---- Key list and debugging -----------------------------------------------------------------
    static std::optional<IdsList> GetIdsList();
    static void SaveIdsList(const IdsList& list);
    static Snapshot GetSnapshot(bool prettyJson);
    static std::string GetSnapshotString(bool prettyJson);
    static std::optional<std::string> LoadAsPrettyJson(std::string_view id);
    static std::string ConvertToPrettyJson(std::string_view rawJson); // throws DataCacheException

    // ---- Back-end ------------------------------------------------------------------------------
    // The preference-store back-end unless replaced.
    static IDataCacheStorage& Storage();
    static void SetStorage(std::unique_ptr<IDataCacheStorage> storage);
    static void ResetForTests(); // back to the default back-end

private:
    static void RegisterId(std::string_view id);
    // The decoded text, or nullopt; a value that is not Base64 is logged and, with keepAside, moved aside.
    static std::optional<std::string> LoadJson(std::string_view id, bool keepAside);
    static void EnsureSaver();
};

void to_json(nlohmann::json& json, const DataCache::IdsList& list);
void from_json(const nlohmann::json& json, DataCache::IdsList& list);
void to_json(nlohmann::json& json, const DataCache::Snapshot::Entry& entry);
void to_json(nlohmann::json& json, const DataCache::Snapshot& snapshot);

template <class T>
std::string DataCache::Serialize(const T& value, bool prettyJson)
{
    return DataCacheSerializer::ToJsonText(value, prettyJson);
}

template <class T>
T DataCache::Deserialize(std::string_view json)
{
    return DataCacheSerializer::FromJsonText<T>(json);
}

template <class T>
void DataCache::SaveData(std::string_view id, const T& data, bool storeId)
{
    const std::string json = Serialize(data, false);
    SaveString(id, EncodeBase64(json), storeId);
}

template <class T>
std::optional<T> DataCache::LoadData(std::string_view id)
{
    const std::optional<std::string> json = LoadJson(id, true);
    if (!json) return std::nullopt;
    try {
        return Deserialize<T>(*json);
    } catch (const DataCacheException& e) {
        KeepAside(id, e.what());
        return std::nullopt;
    }
}

} // namespace korvet
