#pragma once

// The cloud back-end that keeps the "cloud" in the device's own preference store: always signed in
// and available, writes answer at once, nothing leaves the device. Each record is stored under its
// id; the ids written are listed in the index "local-cloud". Keys of other records of the app are
// never removed or overwritten through it.

#include "korvet/playerdata/cloud/CloudPrefs.h"
#include "korvet/playerdata/cloud/ICloudProvider.h"

#include <string>
#include <vector>

namespace korvet {

class LocalCloud : public ICloudProvider {
public:
    static constexpr const char* CacheSaveKey = "local-cloud";

    struct CachedData {
        std::vector<std::string> Ids;   // in the order of their first write, each once
    };

    explicit LocalCloud(engine::PreferenceStore* store = nullptr) : prefs(store) {}

    engine::Event<std::vector<std::string>>& DataUpdated() override { return dataUpdated; }
    engine::Event<AccountStatus>& AccountChanged() override { return accountChanged; }
    void Initialize() override;
    void TryToSignIn(bool) override {}
    ModuleStatus GetModuleStatus() const override { return ModuleStatus::Ready; }
    AccountStatus GetAccountStatus() const override { return AccountStatus::LoggedIn; }
    bool IsAvailable() const override { return true; }
    void Synchronize() override {}
    // Refuses (logged, reported as failed) a key that belongs to another record of the app.
    void SetData(const std::string& key, const std::string& data, SetDataResult result) override;
    std::optional<std::string> GetData(const std::string& key) override;   // "" when absent
    // Removes listed ids only; anything else is logged and left alone.
    void RemoveData(const std::string& key) override;
    std::vector<std::string> GetAllIds() const override { return cache.Ids; }

    // A key the local back-end must not write or remove: its index, the core's cache and the keys
    // the data cache has registered.
    bool IsReservedKey(const std::string& key) const;

private:
    bool IsListed(const std::string& key) const;
    void SaveCache();

    CloudPrefs prefs;
    engine::Event<std::vector<std::string>> dataUpdated;
    engine::Event<AccountStatus> accountChanged;
    CachedData cache;
};

void to_json(nlohmann::json& json, const LocalCloud::CachedData& data);
void from_json(const nlohmann::json& json, LocalCloud::CachedData& data);

} // namespace korvet
