#pragma once

#include "korvet/core/data/DataCacheSerializer.h"

#include <optional>
#include <string>
#include <string_view>

namespace korvet {

// The light store of plain records: Base64 of the UTF-8 bytes of the record's plain JSON (its own
// to_json, no type tags, no key list) in the program's preference store, written to disk at once
// on every write and remove. Shares the key space with DataCache. Main thread only.
class DataCacheLite {
public:
    template <class T> static void SaveData(std::string_view id, const T& data); // throws DataCacheException
    // The stored record; std::nullopt when absent or empty. A value that cannot be read is logged,
    // kept under id + ".bak" (numbered when that is taken), and std::nullopt returned.
    template <class T> static std::optional<T> LoadData(std::string_view id);
    static bool HasData(std::string_view id);
    static void RemoveData(std::string_view id);

    static void SaveString(std::string_view id, std::string_view value); // stores Base64 of the text
    static std::string LoadString(std::string_view id);                  // "" when absent or unreadable (logged)

    template <class T> static std::string Serialize(const T& value, bool prettyJson = false);
    template <class T> static T Deserialize(std::string_view json);      // throws DataCacheException
    template <class T> static std::string SerializeAndEncode(const T& value, bool prettyJson = false);
    // For records kept outside the preference store; throws DataCacheException (bad Base64 too).
    template <class T> static T DecodeAndDeserialize(std::string_view encoded);
    static std::string EncodeBase64(std::string_view text);
    static std::string DecodeBase64(std::string_view text); // throws std::invalid_argument

private:
    static void Store(std::string_view id, const std::string& encoded); // sets and flushes
    static std::optional<std::string> LoadJson(std::string_view id);   // decoded text; bad Base64 kept aside
    static void KeepAside(std::string_view id, const std::string& reason);
    static std::string DecodeForRecord(std::string_view encoded);      // throws DataCacheException
};

template <class T>
std::string DataCacheLite::Serialize(const T& value, bool prettyJson)
{
    try {
        const nlohmann::json json = value;
        return prettyJson ? json.dump(2) : json.dump();
    } catch (const std::exception& e) {
        throw DataCacheException(std::string("cannot write a record: ") + e.what());
    }
}

template <class T>
T DataCacheLite::Deserialize(std::string_view json)
{
    try {
        return nlohmann::json::parse(json.begin(), json.end()).template get<T>();
    } catch (const DataCacheException&) {
        throw;
    } catch (const std::exception& e) {
        throw DataCacheException(std::string("cannot read a record: ") + e.what());
    }
}

template <class T>
std::string DataCacheLite::SerializeAndEncode(const T& value, bool prettyJson)
{
    return EncodeBase64(Serialize(value, prettyJson));
}

template <class T>
T DataCacheLite::DecodeAndDeserialize(std::string_view encoded)
{
    return Deserialize<T>(DecodeForRecord(encoded));
}

template <class T>
void DataCacheLite::SaveData(std::string_view id, const T& data)
{
    Store(id, SerializeAndEncode(data, false));
}

template <class T>
std::optional<T> DataCacheLite::LoadData(std::string_view id)
{
    const std::optional<std::string> json = LoadJson(id);
    if (!json || json->empty()) return std::nullopt;
    try {
        return Deserialize<T>(*json);
    } catch (const DataCacheException& e) {
        KeepAside(id, e.what());
        return std::nullopt;
    }
}

} // namespace korvet
