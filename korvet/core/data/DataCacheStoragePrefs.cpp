#include "korvet/core/data/DataCacheStoragePrefs.h"

#include "engine/core/PreferenceStore.h"

namespace korvet {

void DataCacheStoragePrefs::SetString(std::string_view key, std::string_view val)
{
    engine::PreferenceStore::Instance().SetString(key, val);
}

// A number stored where a record's text belongs comes back as its digits, which no record decodes
// from, so it is logged and kept aside like any damaged record rather than read as absent.
std::string DataCacheStoragePrefs::GetString(std::string_view key) { return engine::PreferenceStore::Instance().ValueAsText(key); }

bool DataCacheStoragePrefs::HasKey(std::string_view key) { return engine::PreferenceStore::Instance().HasKey(key); }

void DataCacheStoragePrefs::DeleteKey(std::string_view key) { engine::PreferenceStore::Instance().DeleteKey(key); }

void DataCacheStoragePrefs::Save() { engine::PreferenceStore::Instance().Save(); }

} // namespace korvet
