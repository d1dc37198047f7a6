#pragma once

// The light data cache (Base64 of plain JSON, flushed at once) over one chosen preference store, so
// each simulated device of a test writes its own store. A null store is the program's, looked up on
// every call. Main thread only.

#include "korvet/core/data/DataCacheLite.h"

#include "engine/core/PreferenceStore.h"

#include <optional>
#include <string>

namespace korvet {

class CloudPrefs {
public:
    explicit CloudPrefs(engine::PreferenceStore* store = nullptr) : store(store) {}

    engine::PreferenceStore& Store() const;
    bool HasKey(const std::string& id) const { return Store().HasKey(id); }
    void SaveString(const std::string& id, const std::string& value);   // Base64 of the text
    std::string LoadString(const std::string& id) const;                // "" when absent or not Base64 (logged)
    void Remove(const std::string& id);

    template <class T> void SaveData(const std::string& id, const T& record)
    {
        Set(id, DataCacheLite::SerializeAndEncode(record));
    }
    // The stored record; nullopt when absent or empty. One that cannot be read is logged, kept under
    // id + ".bak" and nullopt returned, so the caller starts from its default.
    template <class T> std::optional<T> LoadData(const std::string& id)
    {
        const std::string stored = Store().GetString(id);
        if (stored.empty()) return std::nullopt;
        try {
            return DataCacheLite::DecodeAndDeserialize<T>(stored);
        } catch (const std::exception& e) {
            KeepAside(id, e.what());
            return std::nullopt;
        }
    }

private:
    void Set(const std::string& id, const std::string& encoded);
    void KeepAside(const std::string& id, const std::string& reason);
    engine::PreferenceStore* store;
};

} // namespace korvet
