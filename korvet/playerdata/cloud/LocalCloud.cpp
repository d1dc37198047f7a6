/*
 * Keeps cloud records in the device's preference store, with an index of the ids written through
 * this class. Initialize reads the index into memory and must run before the first write, because
 * a new id saves the whole in-memory index over the stored one. SetData, GetData and RemoveData
 * first ask IsReservedKey, so records that belong to other parts of the app stay out of reach.
 */
#include "korvet/playerdata/cloud/LocalCloud.h"

#include "korvet/core/data/DataCache.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/playerdata/cloud/DataCloud.h"

#include <algorithm>

namespace korvet {

void to_json(nlohmann::json& json, const LocalCloud::CachedData& data)
{
    json = nlohmann::json{{"Ids", data.Ids}};
}

// Drops repeated ids but keeps first-seen order: ["a","b","a"] loads as a, b. A missing or null
// list gives an empty index.
void from_json(const nlohmann::json& json, LocalCloud::CachedData& data)
{
    if (!json.is_object()) throw std::invalid_argument("the index is not an object");
    data.Ids.clear();
    if (!json.contains("Ids") || json.at("Ids").is_null()) return;
    for (const auto& id : json.at("Ids")) {
        const std::string text = id.get<std::string>();
        if (std::find(data.Ids.begin(), data.Ids.end(), text) == data.Ids.end()) data.Ids.push_back(text);
    }
}

void LocalCloud::Initialize()
{
    cache = prefs.LoadData<CachedData>(CacheSaveKey).value_or(CachedData{});
}

bool LocalCloud::IsListed(const std::string& key) const
{
    return std::find(cache.Ids.begin(), cache.Ids.end(), key) != cache.Ids.end();
}

// The fixed names are compared first; only other keys cost a read and decode of the data cache's
// list.
bool LocalCloud::IsReservedKey(const std::string& key) const
{
    if (key.empty() || key == CacheSaveKey || key == DataCloud::CacheSaveKey || key == DataCache::KeyListId) return true;
    // The data cache's key list, read from this back-end's own store.
    const std::string stored = prefs.Store().GetString(DataCache::KeyListId);
    if (stored.empty()) return false;
    try {
        const nlohmann::json list = nlohmann::json::parse(DataCacheLite::DecodeBase64(stored));
        // Points into list rather than copying, so list must stay alive through the loop.
        const nlohmann::json* ids = list.is_object() && list.contains("Ids") ? &list.at("Ids") : nullptr;
        if (!ids || !ids->is_array()) return false;
        for (const auto& id : *ids)
            if (id.is_string() && id.get<std::string>() == key) return true;
    } catch (const std::exception& e) {
        Logger::LogWarning(std::string("LocalCloud: the data cache's key list cannot be read: ") + e.what());
    }
    return false;
}

void LocalCloud::SetData(const std::string& key, const std::string& data, SetDataResult result)
{
    if (IsReservedKey(key)) {
        Logger::LogError("LocalCloud: refused to write '" + key + "', a key of another record of the app");
        if (result) result(false);
        return;
    }
    prefs.SaveString(key, data);
    // The index is rewritten only for a new id; overwriting a known record saves just its value.
    if (!IsListed(key)) {
        cache.Ids.push_back(key);
        SaveCache();
    }
    if (result) result(true);
}

std::optional<std::string> LocalCloud::GetData(const std::string& key)
{
    // Answers a reserved key as if it were absent, so its content is not exposed as a cloud
    // record.
    if (IsReservedKey(key)) return std::string();
    return prefs.LoadString(key);
}

void LocalCloud::RemoveData(const std::string& key)
{
    // Being listed is not enough: an id that the data cache registered after it was written here
    // is kept too.
    if (!IsListed(key) || IsReservedKey(key)) {
        Logger::LogWarning("LocalCloud: '" + key + "' is not a cloud record; nothing removed");
        return;
    }
    prefs.Remove(key);
    std::erase(cache.Ids, key);
    SaveCache();
}

void LocalCloud::SaveCache()
{
    prefs.SaveData(CacheSaveKey, cache);
}

} // namespace korvet
