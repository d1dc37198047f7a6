#pragma once

// The VIP module: turns the active VIP subscriptions of the configuration "VipConfig" into
// benefits and grants the daily bonus once per local calendar day (local midnight of the device's
// time zone, on the online time). It keeps its own status: Ready at the end of Initialize, with its
// one OnVipStatusReady. A process-wide component; main thread only.

#include "korvet/core/modules/PersistentSingleton.h"
#include "korvet/core/modules/ServiceRef.h"
#include "korvet/playerdata/vip/IVipStatus.h"
#include "korvet/playerdata/vip/VipConfig.h"
#include "korvet/playerdata/vip/VipStatusPrefs.h"

#include <memory>
#include <optional>
#include <set>

namespace korvet {

class IInventory;
class IOnlineTime;
class IRemoteConfigSystem;

// Whether a subscription id is active. There is no purchase service on this desktop: the default
// answers "inactive" for every id. Activated is raised with an id that became active.
class ISubscriptionActivity {
public:
    virtual ~ISubscriptionActivity() = default;
    virtual bool IsSubscriptionActive(const std::string& subscriptionId) const = 0;
    engine::Event<std::string> Activated;
};

// A settable activity (tests and tools): Activate marks an id active and raises Activated.
class ListedSubscriptionActivity : public ISubscriptionActivity {
public:
    bool IsSubscriptionActive(const std::string& subscriptionId) const override { return active.count(subscriptionId) > 0; }
    void Activate(const std::string& subscriptionId);
    void Deactivate(const std::string& subscriptionId) { active.erase(subscriptionId); }

private:
    std::set<std::string> active;
};

class VipStatus : public PersistentSingleton<VipStatus>, public IVipStatus {
public:
    static constexpr const char* RemoteConfigKey = "VipConfig";

    // Throws std::invalid_argument "[VIPStatus] remoteConfig is null" / "... inventory is null".
    // The services are not owned and outlive the module. An unreadable "VipConfig" is logged and
    // read as an empty configuration, so the module still becomes Ready.
    void Initialize(IRemoteConfigSystem* remoteConfig, IInventory* inventory, IOnlineTime* onlineTime);
    // Replaces the subscription activity (the default answers inactive for every id).
    void SetSubscriptionActivity(std::unique_ptr<ISubscriptionActivity> activity);

    ModuleStatus Status() const override { return status; }
    engine::Event<std::string>& OnVipGranted() override { return vipGranted; }
    engine::Event<>& OnVipStatusReady() override { return vipStatusReady; }
    bool IsNoAds() const override;
    bool IsDoubleExp() const override;
    float CoinsMultiplier() const override;
    std::vector<std::string> GetSubscriptions() const override;
    std::vector<std::string> GetActiveSubscriptions() const override;
    std::vector<ItemConfig> GetDailyBonusItems() const override;
    float GetDailyBonusTimeout() const override;
    VipDailyBonusStatus GetVipDailyBonusStatus() const override;
    void CollectDailyBonus() override;

    const std::optional<VipConfig>& GetConfig() const { return config; }
    void TakeConfigFromRemoteConfig();
    void OnUpdateRemoteConfig();

protected:
    void OnDestruction() override;

private:
    std::vector<const SubscriptionConfig*> ActiveSubscriptions() const;   // active, with a non-empty id
    void OnSubscriptionActivated(const std::string& subscriptionId);
    void BindActivity();
    // Local now and the local midnight that starts the day of the last collection.
    std::optional<std::pair<DateTime, DateTime>> LocalNowAndDayStart() const;

    ServiceRef<IRemoteConfigSystem> remoteConfig;
    ServiceRef<IInventory> inventory;
    ServiceRef<IOnlineTime> onlineTime;
    std::optional<VipConfig> config;
    std::optional<VipStatusPrefs> prefs;
    std::unique_ptr<ISubscriptionActivity> activity;
    engine::EventToken configToken = 0;
    engine::EventToken activityToken = 0;
    ModuleStatus status = ModuleStatus::WaitingInitialization;
    engine::Event<std::string> vipGranted;
    engine::Event<> vipStatusReady;
};

} // namespace korvet
