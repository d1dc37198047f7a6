#pragma once

#include "korvet/core/data/IDataCacheStorage.h"

namespace korvet {

// The data cache over the program's preference store (engine::PreferenceStore::Instance()).
// Save writes the store to disk atomically (the store writes a temporary file, syncs it and
// renames it over the old one).
class DataCacheStoragePrefs : public IDataCacheStorage {
public:
    void SetString(std::string_view key, std::string_view val) override;
    std::string GetString(std::string_view key) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    void Save() override;
};

} // namespace korvet
