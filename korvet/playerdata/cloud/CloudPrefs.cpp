/*
 * Stores cloud records as Base64 text in the preference store and saves after each change.
 * Unreadable records can be moved to a backup key.
 */
#include "korvet/playerdata/cloud/CloudPrefs.h"

#include "korvet/core/logging/Logger.h"

#include <stdexcept>

namespace korvet {

// A store given to this object takes precedence over the program's.
engine::PreferenceStore& CloudPrefs::Store() const
{
    return store ? *store : engine::PreferenceStore::Instance();
}

void CloudPrefs::Set(const std::string& id, const std::string& encoded)
{
    Store().SetString(id, encoded);
    Store().Save();
}

void CloudPrefs::SaveString(const std::string& id, const std::string& value)
{
    Set(id, DataCacheLite::EncodeBase64(value));
}

// Text that is not Base64 is logged and read as empty; the stored value stays untouched.
std::string CloudPrefs::LoadString(const std::string& id) const
{
    try {
        return DataCacheLite::DecodeBase64(Store().GetString(id));
    } catch (const std::invalid_argument& e) {
        Logger::LogError("CloudPrefs: the value under '" + id + "' is not Base64: " + e.what());
        return std::string();
    }
}

void CloudPrefs::Remove(const std::string& id)
{
    Store().DeleteKey(id);
    Store().Save();
}

void CloudPrefs::KeepAside(const std::string& id, const std::string& reason)
{
    const std::string backup = id + ".bak";
    // The raw text is copied without decoding, and before the original is deleted. An earlier
    // backup under the same id is overwritten.
    Store().SetString(backup, Store().GetString(id));
    Store().DeleteKey(id);
    Store().Save();
    Logger::LogError("The record '" + id + "' cannot be read (" + reason + "); it is kept under '" + backup +
                     "' and an empty one is used");
}

} // namespace korvet
