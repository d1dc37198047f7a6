#pragma once

// Test doubles: MockCloud, an always-available back-end over an in-memory map whose events never
// fire, and MockDataCloud, a store that writes straight through to a MockCloud without revisions
// or a queue. Nothing in the program creates them.

#include "korvet/playerdata/cloud/ICloudProvider.h"
#include "korvet/playerdata/cloud/IDataCloud.h"

#include <map>
#include <memory>

namespace korvet {

class MockCloud : public ICloudProvider {
public:
    engine::Event<std::vector<std::string>>& DataUpdated() override { return dataUpdated; }
    engine::Event<AccountStatus>& AccountChanged() override { return accountChanged; }
    void Initialize() override { cache.clear(); }
    void TryToSignIn(bool) override {}
    ModuleStatus GetModuleStatus() const override { return ModuleStatus::Ready; }
    AccountStatus GetAccountStatus() const override { return AccountStatus::LoggedIn; }
    bool IsAvailable() const override { return true; }
    void Synchronize() override {}
    void SetData(const std::string& key, const std::string& data, SetDataResult result) override;
    std::optional<std::string> GetData(const std::string& key) override;   // nullopt when absent
    void RemoveData(const std::string& key) override { cache.erase(key); }
    std::vector<std::string> GetAllIds() const override;                   // a copy of the keys

private:
    engine::Event<std::vector<std::string>> dataUpdated;
    engine::Event<AccountStatus> accountChanged;
    std::map<std::string, std::string> cache;
};

class MockDataCloud : public IDataCloud {
public:
    MockDataCloud();

    ICloudProvider* Cloud() const override { return cloud.get(); }
    bool IsCloudAvailable() const override { return true; }
    engine::Event<std::vector<std::string>>& DataUpdated() override { return dataUpdated; }   // never raised
    engine::Event<AccountStatus>& AccountStatusChanged() override { return accountStatusChanged; }   // never raised
    void SaveString(const std::string& id, const std::string& data) override { cloud->SetData(id, data, nullptr); }
    std::optional<std::string> LoadString(const std::string& id) override { return cloud->GetData(id); }
    void DeleteData(const std::string& id) override { cloud->RemoveData(id); }
    void Sync() override { cloud->Synchronize(); }
    std::vector<std::string> GetAllIds() override { return cloud->GetAllIds(); }

private:
    std::unique_ptr<MockCloud> cloud;
    engine::Event<std::vector<std::string>> dataUpdated;
    engine::Event<AccountStatus> accountStatusChanged;
};

} // namespace korvet
