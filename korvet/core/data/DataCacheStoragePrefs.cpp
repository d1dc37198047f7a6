#include "korvet/core/data/DataCacheStoragePrefs.h"

#include "engine/core/PreferenceStore.h"

namespace korvet {

void DataCacheStoragePrefs::SetString(std::string_view key, std::string_view val)
{
    engine::PreferenceStore::Instance().SetString(key, val);
}

std::string DataCacheStoragePrefs::GetString(std::string_view key) { return engine::PreferenceStore::Instance().GetString(key); }

bool DataCacheStoragePrefs::HasKey(std::string_view key) { return engine::PreferenceStore::Instance().HasKey(key); }

void DataCacheStoragePrefs::DeleteKey(std::string_view key) { engine::PreferenceStore::Instance().DeleteKey(key); }

void DataCacheStoragePrefs::Save() { engine::PreferenceStore::Instance().Save(); }

} // namespace korvet
