/*
 * Keeps records as Base64 text directly in the engine's preference store, following each change
 * with a Save. The header's SaveData and LoadData handle the JSON and reach the store through
 * Store and LoadJson. Values that fail to decode or parse during a typed load end in KeepAside,
 * which takes its backup names from DataCache so that both stores number them alike.
 */
#include "korvet/core/data/DataCacheLite.h"

#include "korvet/core/crypto/Base64.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/logging/Logger.h"

#include "engine/core/PreferenceStore.h"

#include <stdexcept>

namespace korvet {

namespace {

engine::PreferenceStore& Prefs() { return engine::PreferenceStore::Instance(); }

} // namespace

bool DataCacheLite::HasData(std::string_view id) { return Prefs().HasKey(id); }

// Touches no key list, so an id that DataCache registered stays listed there.
void DataCacheLite::RemoveData(std::string_view id)
{
    Prefs().DeleteKey(id);
    Prefs().Save();
}

void DataCacheLite::Store(std::string_view id, const std::string& encoded)
{
    Prefs().SetString(id, encoded);
    Prefs().Save();
}

void DataCacheLite::SaveString(std::string_view id, std::string_view value) { Store(id, EncodeBase64(value)); }

std::string DataCacheLite::LoadString(std::string_view id)
{
    try {
        // A value that is not Base64 stays in place here; only the typed load moves it aside.
        return DecodeBase64(Prefs().ValueAsText(id));
    } catch (const std::invalid_argument& e) {
        Logger::LogError("DataCacheLite: the value under '" + std::string(id) + "' is not Base64: " + e.what());
        return std::string();
    }
}

std::optional<std::string> DataCacheLite::LoadJson(std::string_view id)
{
    // A number where the record's text belongs reads as damage, not as an absent record.
    const std::string stored = Prefs().ValueAsText(id);
    if (stored.empty()) return std::nullopt;
    try {
        return DecodeBase64(stored);
    } catch (const std::invalid_argument& e) {
        KeepAside(id, e.what());
        return std::nullopt;
    }
}

void DataCacheLite::KeepAside(std::string_view id, const std::string& reason)
{
    const std::string backupKey = DataCache::FreeBackupKey(id, [](const std::string& key) { return Prefs().HasKey(key); });
    // The copy must come before the delete, since it reads the value from the old key. One Save
    // after both steps covers the whole move.
    Prefs().SetString(backupKey, Prefs().ValueAsText(id));
    Prefs().DeleteKey(id);
    Prefs().Save();
    Logger::LogError("DataCacheLite: the record '" + std::string(id) + "' cannot be read (" + reason +
                     "); it is kept under '" + backupKey + "' and the default is used");
}

// Turns the Base64 error into DataCacheException, so callers of DecodeAndDeserialize have one
// exception type to catch for bad Base64 and bad JSON alike.
std::string DataCacheLite::DecodeForRecord(std::string_view encoded)
{
    try {
        return DecodeBase64(encoded);
    } catch (const std::invalid_argument& e) {
        throw DataCacheException(std::string("a record is not Base64: ") + e.what());
    }
}

std::string DataCacheLite::EncodeBase64(std::string_view text) { return Base64::Encode(text); }

std::string DataCacheLite::DecodeBase64(std::string_view text) { return Base64::DecodeToString(text); }

} // namespace korvet
