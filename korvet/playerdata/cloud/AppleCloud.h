#pragma once

// The iOS cloud back-end over the iCloud key-value store: each record id is one key holding the
// core's value text unchanged. The store's messages become the back-end's two events.

#include "korvet/playerdata/cloud/ICloudProvider.h"

#include "engine/core/Handle.h"

namespace korvet {

class IosCloud;
enum class IosCloudStatus : std::int32_t;

AccountStatus AccountStatusFromiCloudStatus(IosCloudStatus status);   // by equal value

class AppleCloud : public ICloudProvider {
public:
    explicit AppleCloud(IosCloud* bridge = nullptr);   // null: the program's bridge, made by Initialize
    ~AppleCloud() override;

    engine::Event<std::vector<std::string>>& DataUpdated() override { return dataUpdated; }
    engine::Event<AccountStatus>& AccountChanged() override { return accountChanged; }
    // Runs only while WaitingInitialization or Error; a plugin that throws leaves Error and the
    // error is thrown on, so the core tries again later.
    void Initialize() override;
    void TryToSignIn(bool) override {}
    ModuleStatus GetModuleStatus() const override { return moduleStatus; }
    AccountStatus GetAccountStatus() const override { return accountStatus; }
    bool IsAvailable() const override;
    void Synchronize() override;
    void SetData(const std::string& key, const std::string& data, SetDataResult result) override;   // answers at once
    std::optional<std::string> GetData(const std::string& key) override;
    void RemoveData(const std::string& key) override;
    std::vector<std::string> GetAllIds() const override;

private:
    void Subscribe();
    void Unsubscribe();
    void OnCloudAccountAvailabilityChanged();
    void OnStoreChange(std::vector<std::string> keys);
    void OnStoreDidChangeQuotaViolationChange();
    void OnStoreDidChangeAccountChange();

    engine::Handle<IosCloud> bridge;
    engine::Event<std::vector<std::string>> dataUpdated;
    engine::Event<AccountStatus> accountChanged;
    ModuleStatus moduleStatus = ModuleStatus::WaitingInitialization;
    AccountStatus accountStatus = AccountStatus::Unknown;
};

} // namespace korvet
