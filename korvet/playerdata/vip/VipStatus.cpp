/*
 * Combines two inputs, the configured subscriptions and an activity object that says which ids are
 * active, into the benefits. Initialize stores the services, subscribes to both sources, reads the
 * configuration and only then reports Ready. The benefit getters cache nothing: they walk
 * ActiveSubscriptions on each call, so a changed configuration or activity shows at once. The
 * daily bonus compares the online time with the stored collection date, and CollectDailyBonus
 * writes that date and fills the inventory.
 */
#include "korvet/playerdata/vip/VipStatus.h"

#include "korvet/core/config/IRemoteConfigSystem.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/core/time/OnlineTimeService.h"
#include "korvet/playerdata/inventory/IInventory.h"
#include "korvet/playerdata/inventory/InventoryExtension.h"

#include <stdexcept>

namespace korvet {

namespace {

constexpr std::int64_t TicksPerDay = 86400 * TimeSpan::TicksPerSecond;

class NoSubscriptionActivity : public ISubscriptionActivity {
public:
    bool IsSubscriptionActive(const std::string&) const override { return false; }
};

} // namespace

const char* ToString(VipDailyBonusStatus status)
{
    switch (status) {
    case VipDailyBonusStatus::Available: return "Available";
    case VipDailyBonusStatus::Unavailable: return "Unavailable";
    case VipDailyBonusStatus::CollectedToday: return "CollectedToday";
    }
    // Reached only by a value cast from outside the enumerators.
    return "Unavailable";
}

void ListedSubscriptionActivity::Activate(const std::string& subscriptionId)
{
    // Inserted before the event, so a handler that asks IsSubscriptionActive already gets true.
    // Activating an active id leaves the set as it is but raises the event again.
    active.insert(subscriptionId);
    Activated.Invoke(subscriptionId);
}

// ---- Start --------------------------------------------------------------------------------------

void VipStatus::Initialize(IRemoteConfigSystem* remote, IInventory* items, IOnlineTime* time)
{
    // Both checks come before any member changes, so a throw leaves the module as it was. A null
    // time is accepted and makes the daily bonus Unavailable.
    if (!remote) throw std::invalid_argument("[VIPStatus] remoteConfig is null");
    if (!items) throw std::invalid_argument("[VIPStatus] inventory is null");
    status = ModuleStatus::Initializing;
    prefs.emplace();
    inventory = items;
    onlineTime = time;
    // On a repeated Initialize the handler must leave the old service before remoteConfig is
    // overwritten, or its token could no longer be given back to the right event.
    if (remoteConfig && configToken) remoteConfig->OnConfigReady().Remove(configToken);
    remoteConfig = remote;
    configToken = remoteConfig->OnConfigReady().Add([this] { OnUpdateRemoteConfig(); });
    // An activity set before Initialize is kept; the default only fills the gap.
    if (!activity) activity = std::make_unique<NoSubscriptionActivity>();
    BindActivity();
    TakeConfigFromRemoteConfig();
    // Set before the event, so that handlers which read the daily bonus are not turned away by its
    // Ready check.
    status = ModuleStatus::Ready;
    vipStatusReady.Invoke();
}

void VipStatus::SetSubscriptionActivity(std::unique_ptr<ISubscriptionActivity> value)
{
    // Unsubscribes while the old activity still exists, since the assignment below destroys it.
    // The token must return to 0, because BindActivity does nothing while it is set. A null value
    // leaves no subscription active.
    if (activity && activityToken) activity->Activated.Remove(activityToken);
    activityToken = 0;
    activity = std::move(value);
    BindActivity();
}

void VipStatus::BindActivity()
{
    // A non-zero token means already bound; this keeps Initialize from adding a second handler,
    // which would raise OnVipGranted twice.
    if (!activity || activityToken) return;
    activityToken = activity->Activated.Add([this](const std::string& id) { OnSubscriptionActivated(id); });
}

void VipStatus::OnSubscriptionActivated(const std::string& subscriptionId)
{
    if (!config) return;
    // Ids that are not configured are ignored, and the return after the first match raises the
    // event once even if the list repeats an id.
    for (const SubscriptionConfig& subscription : config->Subscriptions)
        if (!subscription.SubscriptionId.empty() && subscription.SubscriptionId == subscriptionId) {
            vipGranted.Invoke(subscriptionId);
            return;
        }
}

void VipStatus::TakeConfigFromRemoteConfig()
{
    if (!remoteConfig) return;
    try {
        // An absent record becomes an empty configuration, so config has a value after this call
        // whether or not the read succeeds.
        config = remoteConfig->GetValue<VipConfig>(RemoteConfigKey).value_or(VipConfig{});
    } catch (const std::exception& e) {
        // Readers wait for Ready: an unreadable record must not keep the module from it.
        Logger::LogErrorFormat("[VIPStatus] \"{0}\" cannot be read ({1}); no VIP subscriptions", RemoteConfigKey, e.what());
        config = VipConfig{};
    }
}

void VipStatus::OnUpdateRemoteConfig()
{
    // The handler serves one raise of OnConfigReady and then removes itself; only another
    // Initialize subscribes again.
    if (remoteConfig && configToken) remoteConfig->OnConfigReady().Remove(configToken);
    configToken = 0;
    TakeConfigFromRemoteConfig();
}

void VipStatus::OnDestruction()
{
    // Both handlers capture this as a raw pointer, so they must be gone before the object is.
    if (remoteConfig && configToken) remoteConfig->OnConfigReady().Remove(configToken);
    if (activity && activityToken) activity->Activated.Remove(activityToken);
    configToken = activityToken = 0;
}

// ---- Benefits -----------------------------------------------------------------------------------

std::vector<const SubscriptionConfig*> VipStatus::ActiveSubscriptions() const
{
    // The pointers refer into config, so they hold only until the configuration is next replaced.
    // Callers use them at once and copy out what they return.
    std::vector<const SubscriptionConfig*> active;
    if (!config || !activity) return active;
    for (const SubscriptionConfig& subscription : config->Subscriptions)
        if (!subscription.SubscriptionId.empty() && activity->IsSubscriptionActive(subscription.SubscriptionId))
            active.push_back(&subscription);
    return active;
}

bool VipStatus::IsNoAds() const
{
    for (const SubscriptionConfig* subscription : ActiveSubscriptions())
        if (subscription->NoAds) return true;
    return false;
}

bool VipStatus::IsDoubleExp() const
{
    for (const SubscriptionConfig* subscription : ActiveSubscriptions())
        if (subscription->DoubleExp) return true;
    return false;
}

float VipStatus::CoinsMultiplier() const
{
    // Multipliers compound: 1.5 and 2.0 give 3.0, not 3.5.
    float product = 1.0f;
    for (const SubscriptionConfig* subscription : ActiveSubscriptions()) product *= subscription->CoinsMultiplier;
    return product;
}

std::vector<std::string> VipStatus::GetSubscriptions() const
{
    std::vector<std::string> ids;
    if (!config) return ids;
    for (const SubscriptionConfig& subscription : config->Subscriptions) ids.push_back(subscription.SubscriptionId);
    return ids;
}

std::vector<std::string> VipStatus::GetActiveSubscriptions() const
{
    std::vector<std::string> ids;
    for (const SubscriptionConfig* subscription : ActiveSubscriptions()) ids.push_back(subscription->SubscriptionId);
    return ids;
}

std::vector<ItemConfig> VipStatus::GetDailyBonusItems() const
{
    std::vector<ItemConfig> items;
    for (const SubscriptionConfig* subscription : ActiveSubscriptions())
        InventoryExtension::AddItems(items, subscription->DailyBonus.Items);
    return items;
}

// ---- Daily bonus --------------------------------------------------------------------------------

std::optional<std::pair<DateTime, DateTime>> VipStatus::LocalNowAndDayStart() const
{
    if (!onlineTime || !prefs) return std::nullopt;
    const DateTime now = onlineTime->NowUtc().ToLocalTime();
    const DateTime collected = prefs->GetDailyBonusCollectedDateTime().ToLocalTime();
    // Ticks count from a midnight, so the remainder is the time of day and removing it leaves the
    // day's start: a collection at 18:30 on 5 March gives 00:00 on 5 March.
    std::int64_t dayTicks = collected.Ticks - collected.Ticks % TicksPerDay;
    const DateTime dayStart{dayTicks, DateTimeKind::Local};
    return std::make_pair(now, dayStart);
}

VipDailyBonusStatus VipStatus::GetVipDailyBonusStatus() const
{
    if (status != ModuleStatus::Ready) return VipDailyBonusStatus::Unavailable;
    // An active subscription and an available online time are both required, so the bonus cannot
    // be claimed on an unconfirmed clock.
    if (ActiveSubscriptions().empty() || !onlineTime || !onlineTime->IsAvailable()) return VipDailyBonusStatus::Unavailable;
    const auto times = LocalNowAndDayStart();
    if (!times) return VipDailyBonusStatus::Unavailable;
    // Counts from the midnight before the collection, not from the collection itself. Collected on
    // 5 March at 18:30, the bonus is CollectedToday at 23:59:59 (86399 s) and Available at 00:00
    // on 6 March (86400 s). A current time before that day start also reads as CollectedToday.
    return (times->first - times->second).Ticks < TicksPerDay ? VipDailyBonusStatus::CollectedToday
                                                                 : VipDailyBonusStatus::Available;
}

float VipStatus::GetDailyBonusTimeout() const
{
    // Zero covers Unavailable as well as Available, so callers need the status to tell them apart.
    // CollectedToday implies that LocalNowAndDayStart had a value, which is why times is used
    // below without a test.
    if (GetVipDailyBonusStatus() != VipDailyBonusStatus::CollectedToday) return 0.0f;
    const auto times = LocalNowAndDayStart();
    const DateTime dayEnd = times->second + TimeSpan{TicksPerDay};
    // At 18:30 on the day of collection this is 5.5 hours, 19800 seconds.
    return static_cast<float>((dayEnd - times->first).TotalSeconds());
}

void VipStatus::CollectDailyBonus()
{
    // Available also guarantees that prefs and onlineTime are set, which the next statement relies
    // on.
    if (GetVipDailyBonusStatus() != VipDailyBonusStatus::Available) return;
    // The date first: after a crash between the two the bonus is lost for the day rather than
    // collected twice.
    prefs->SetDailyBonusCollectedDateTime(onlineTime->NowUtc());
    for (const ItemConfig& item : GetDailyBonusItems()) inventory->AddItemConfig(item);
}

} // namespace korvet
