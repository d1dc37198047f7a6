/*
 * Subscription benefits, the daily bonus and the coin scaling are checked with fake online time
 * and a listed set of active subscriptions. Started() configures the VipStatus singleton and hands
 * it the activity, and the tests then move the clock or activate ids to change its answers. The
 * collection date goes through DataCache, so a fresh VipStatusPrefs can read what a collection
 * stored. The bonus helper is tested apart from the fixture, on a fake status.
 */
#include "korvet/playerdata/vip/VipStatus.h"

#include "korvet/core/data/DataCache.h"
#include "korvet/core/time/OnlineTimeService.h"
#include "korvet/core/time/TimeProvider.h"
#include "korvet/playerdata/cloud/MockCloud.h"
#include "korvet/playerdata/inventory/Inventory.h"
#include "korvet/playerdata/inventory/InventoryExtension.h"
#include "korvet/playerdata/vip/VipStatusBonusHelper.h"
#include "korvet/playerdata/vip/VipStatusFake.h"
#include "korvet/remoteconfig/RemoteConfigSystemFake.h"
#include "tests/korvet/support/LibraryTest.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>

namespace korvet {
namespace {

// The clock stands still until a test sets it, and availability can be switched off on its own, so
// "no online time" can be tested without touching the date.
class OnlineTimeFake : public IOnlineTime {
public:
    DateTime NowUtc() const override { return now; }
    bool IsAvailable() const override { return available; }
    const std::vector<std::shared_ptr<OnlineTimeService>>& Services() const override { return services; }
    void FetchTime() override {}
    DateTime now = DateTime::Utc(2026, 6, 1, 12);
    bool available = true;
    std::vector<std::shared_ptr<OnlineTimeService>> services;
};

// Local time three hours ahead of UTC, whatever the machine's zone.
class PinnedZone {
public:
    PinnedZone()
    {
        if (const char* tz = std::getenv("TZ")) previous = tz;
        // In a POSIX TZ string the offset is what must be added to local time to reach UTC, so
        // "-3" means three hours ahead of it.
        setenv("TZ", "XYZ-3", 1);
        tzset();
    }
    ~PinnedZone()
    {
        // A variable that was unset before must be removed again, since an empty TZ is not the
        // same as none. tzset() then makes the C library take up the restored zone.
        if (previous) setenv("TZ", previous->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> previous;
};

// The two named subscriptions overlap in their bonus items, so that combining them can be checked.
// The third has an empty id, which still shows up in the list of configured subscriptions.
const char* TwoSubscriptions = R"({"Subscriptions":[
    {"SubscriptionId":"gold","NoAds":true,"CoinsMultiplier":2,
     "DailyBonus":{"Items":[{"ItemId":"item_coin","Count":10},{"ItemId":"gem","Count":1,"Seconds":60}]}},
    {"SubscriptionId":"silver","DoubleExp":true,"CoinsMultiplier":1.5,
     "DailyBonus":{"Items":[{"ItemId":"item_coin","Count":5},{"ItemId":"gem","Count":1,"Seconds":30}]}},
    {"SubscriptionId":"","NoAds":true}]})";

class VipStatusTest : public testing::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // The remote config has no values at this point, so the inventory starts empty and the
        // coins counted later come from the bonus alone.
        inventory.Initialize(cloud, time, remote);
    }
    // Initializes the singleton with the given config and active ids; an empty config leaves the
    // remote without values. The activity is moved into the VipStatus, and the raw pointer in
    // "listed" is kept so that a test can activate more ids afterwards.
    VipStatus& Started(const std::string& config = TwoSubscriptions, std::vector<std::string> active = {})
    {
        if (!config.empty()) remote.Initialize(RemoteConfigSystemFake::Values{{VipStatus::RemoteConfigKey, config}});
        VipStatus& vip = *VipStatus::Instance();
        auto activity = std::make_unique<ListedSubscriptionActivity>();
        listed = activity.get();
        for (const std::string& id : active) listed->Activate(id);
        vip.SetSubscriptionActivity(std::move(activity));
        vip.Initialize(&remote, &inventory, &online);
        return vip;
    }
    MockDataCloud cloud;
    TimeProviderMock time;
    RemoteConfigSystemFake remote;
    OnlineTimeFake online;
    Inventory inventory;
    ListedSubscriptionActivity* listed = nullptr;
};

TEST_F(VipStatusTest, WithNoActiveSubscriptionEveryBenefitIsOff)
{
    VipStatus& vip = Started();
    EXPECT_EQ(vip.Status(), ModuleStatus::Ready);
    EXPECT_FALSE(vip.IsNoAds());
    EXPECT_FALSE(vip.IsDoubleExp());
    EXPECT_EQ(vip.CoinsMultiplier(), 1.0f);
    EXPECT_TRUE(vip.GetActiveSubscriptions().empty());
    EXPECT_TRUE(vip.GetDailyBonusItems().empty());
    EXPECT_EQ(vip.GetVipDailyBonusStatus(), VipDailyBonusStatus::Unavailable);
    EXPECT_EQ(vip.GetDailyBonusTimeout(), 0.0f);
    // Collecting with nothing active must grant nothing and also store no date, or a subscription
    // bought later that day would find its bonus already collected.
    vip.CollectDailyBonus();
    EXPECT_TRUE(inventory.GetItems().empty());
    EXPECT_FALSE(DataCache::HasData(VipStatusPrefs::DataKey));
    // This lists what is configured, not what is active, in config order.
    EXPECT_EQ(vip.GetSubscriptions(), (std::vector<std::string>{"gold", "silver", ""}));
}

TEST_F(VipStatusTest, ActiveSubscriptionsCombine)
{
    VipStatus& vip = Started(TwoSubscriptions, {"gold", "silver"});
    EXPECT_TRUE(vip.IsNoAds());
    EXPECT_TRUE(vip.IsDoubleExp());
    // Multipliers are multiplied with each other: 2 * 1.5 = 3, where adding would give 3.5.
    EXPECT_FLOAT_EQ(vip.CoinsMultiplier(), 3.0f);
    const std::vector<ItemConfig> bonus = vip.GetDailyBonusItems();
    ASSERT_EQ(bonus.size(), 2u);
    // Bonus items with the same id are merged by summing both fields: 10 + 5 coins, and 60 + 30
    // seconds for the gem.
    EXPECT_EQ(bonus[0].Count, 15);
    EXPECT_EQ(bonus[1].Seconds, 90);

    vip.CollectDailyBonus();
    // The bonus is granted as configured: 15 coins, not 45, although the coins multiplier is 3 at
    // this moment.
    EXPECT_EQ(InventoryCoinsExtension::GetCoins(inventory), 15);
    EXPECT_EQ(vip.GetVipDailyBonusStatus(), VipDailyBonusStatus::CollectedToday);
    vip.CollectDailyBonus();
    EXPECT_EQ(InventoryCoinsExtension::GetCoins(inventory), 15) << "once a day";
}

TEST_F(VipStatusTest, TheDayEndsAtLocalMidnight)
{
    PinnedZone zone;   // local = UTC + 3
    VipStatus& vip = Started(TwoSubscriptions, {"gold"});
    online.now = DateTime::Utc(2026, 6, 1, 20, 50);   // 23:50 local
    vip.CollectDailyBonus();
    online.now = DateTime::Utc(2026, 6, 1, 20, 59);   // 23:59 local
    EXPECT_EQ(vip.GetVipDailyBonusStatus(), VipDailyBonusStatus::CollectedToday);
    // The timeout counts the seconds to local midnight: from 23:59 that is 60.
    EXPECT_FLOAT_EQ(vip.GetDailyBonusTimeout(), 60.0f);
    online.now = DateTime::Utc(2026, 6, 1, 21, 1);    // 00:01 local, the next day
    // Only 11 minutes have passed since the collection and the UTC date is still June 1, so a rule
    // by UTC day or by 24 hours would still answer CollectedToday.
    EXPECT_EQ(vip.GetVipDailyBonusStatus(), VipDailyBonusStatus::Available);
    online.available = false;
    // Without online time the status is Unavailable, even though the clock value would allow a
    // collection.
    EXPECT_EQ(vip.GetVipDailyBonusStatus(), VipDailyBonusStatus::Unavailable);
}

TEST_F(VipStatusTest, TheStoredDateIsInvariantText)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // setlocale returns a pointer to storage that a later call may overwrite, so the name is
    // copied before the locale is changed.
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");   // where installed; the text must not follow it
    VipStatusPrefs prefs;
    prefs.SetDailyBonusCollectedDateTime(DateTime::Utc(2026, 12, 18, 0, 29, 32));
    EXPECT_EQ(prefs.Record().DailyBonusCollectedDateTime, "12/18/2026 00:29:32");
    // A new object reads the date back, which shows that the setter stored it and did not just
    // keep it in memory.
    EXPECT_EQ(VipStatusPrefs().GetDailyBonusCollectedDateTime(), DateTime::Utc(2026, 12, 18, 0, 29, 32));
    std::setlocale(LC_ALL, saved.c_str());

    // Empty text reads as the Unix epoch, while text that cannot be parsed reads as the zero date.
    // Unparsable here means a day that does not exist, a day-first date with dots, or anything
    // left over after the time.
    const struct {
        const char* text;
        DateTime read;
    } cases[] = {
        {"", DateTime::Utc(1970, 1, 1)},
        {"02/30/2026 10:00:00", DateTime{0, DateTimeKind::Utc}},
        {"18.12.2026 00:29:32", DateTime{0, DateTimeKind::Utc}},
        {"12/18/2026 00:29:32 extra", DateTime{0, DateTimeKind::Utc}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DataCache::SaveData(VipStatusPrefs::DataKey, VipStatusPrefs::Data{c.text}, true);
        EXPECT_EQ(VipStatusPrefs().GetDailyBonusCollectedDateTime(), c.read);
    }
}

TEST_F(VipStatusTest, AnUnreadableConfigStillEndsReady)
{
    int readyCalls = 0;
    // The handler is added before Initialize runs, because the ready event is raised during the
    // start and would otherwise be missed.
    VipStatus::Instance()->OnVipStatusReady().Add([&] { ++readyCalls; });
    // "yes" is a string where a boolean is expected. That one field makes the whole config count
    // as empty, so "gold" brings no benefit although it is active.
    VipStatus& vip = Started(R"({"Subscriptions":[{"SubscriptionId":"gold","NoAds":"yes"}]})", {"gold"});
    EXPECT_EQ(vip.Status(), ModuleStatus::Ready);
    EXPECT_EQ(readyCalls, 1);
    EXPECT_TRUE(vip.GetSubscriptions().empty());
    EXPECT_FALSE(vip.IsNoAds());
}

TEST_F(VipStatusTest, MissingServicesAreArgumentErrors)
{
    VipStatus& vip = *VipStatus::Instance();
    // The inner catch checks the message and throws again, so that the outer macro can still check
    // the exception type.
    EXPECT_THROW(
        {
            try {
                vip.Initialize(nullptr, &inventory, &online);
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "[VIPStatus] remoteConfig is null");
                throw;
            }
        },
        std::invalid_argument);
    EXPECT_THROW(vip.Initialize(&remote, nullptr, &online), std::invalid_argument);
    // A refused call leaves the status as it was before.
    EXPECT_EQ(vip.Status(), ModuleStatus::WaitingInitialization);
}

TEST_F(VipStatusTest, TheDateIsWrittenBeforeTheItems)
{
    // An inventory that fails while granting: the collection must already be on record.
    class FailingInventory : public Inventory {
    public:
        void AddItemConfig(const ItemConfig&) override { throw std::runtime_error("crash"); }
    } failing;
    // The fixture's Started() would pass in its own inventory, so the same steps are written out
    // here with the failing one.
    failing.Initialize(cloud, time, remote);
    remote.Initialize(RemoteConfigSystemFake::Values{{VipStatus::RemoteConfigKey, TwoSubscriptions}});
    VipStatus& vip = *VipStatus::Instance();
    auto activity = std::make_unique<ListedSubscriptionActivity>();
    activity->Activate("gold");
    vip.SetSubscriptionActivity(std::move(activity));
    vip.Initialize(&remote, &failing, &online);
    EXPECT_THROW(vip.CollectDailyBonus(), std::runtime_error);
    // With the date stored first, a crash during the grant can cost the player that day's bonus
    // but cannot let it be collected again and again.
    EXPECT_EQ(VipStatusPrefs().GetDailyBonusCollectedDateTime(), online.now);
    EXPECT_EQ(vip.GetVipDailyBonusStatus(), VipDailyBonusStatus::CollectedToday);
}

TEST_F(VipStatusTest, GrantsAreRaisedForConfiguredSubscriptions)
{
    VipStatus& vip = Started();
    std::vector<std::string> granted;
    vip.OnVipGranted().Add([&](const std::string& id) { granted.push_back(id); });
    // An activation reaches the VipStatus through the activity it owns. "unknown" has no entry in
    // the config, so no grant is raised for it.
    listed->Activate("silver");
    listed->Activate("unknown");
    EXPECT_EQ(granted, std::vector<std::string>{"silver"});
    EXPECT_TRUE(vip.IsDoubleExp());
}

// 5 coins * 1.5 = 7.5 goes to 8 and 3 * 1.5 = 4.5 goes to 4, where rounding halves up would give
// 5. The bonus is the scaled count less the original one, 8 - 5 = 3, and items other than coins
// keep their count.
TEST(VipStatusBonusHelper, CoinsScaleWithTiesToEven)
{
    VipStatusFake vip;
    vip.Multiplier = 1.5f;
    const struct {
        std::string id;
        int count, scaled, bonus;
    } cases[] = {{"item_coin", 5, 8, 3}, {"item_coin", 3, 4, 1}, {"gem", 5, 5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(VipStatusBonusHelper::ModifyWithVipBonus(Item{c.id, c.count}, &vip).Count, c.scaled);
        EXPECT_EQ(VipStatusBonusHelper::ModifyWithVipBonus(vip, ItemConfig{c.id, c.count, 0, true}).Count, c.scaled);
        EXPECT_EQ(VipStatusBonusHelper::GetVipBonusCount(vip, Item{c.id, c.count}), c.bonus);
    }
    EXPECT_EQ(VipStatusBonusHelper::ModifyWithVipBonus(Item{"item_coin", 5}, nullptr).Count, 5);
    // The multiplier is still 1.5, but it counts only while the status is Ready.
    vip.StatusValue = ModuleStatus::Initializing;
    EXPECT_EQ(VipStatusBonusHelper::GetVipBonusCount(vip, Item{"item_coin", 5}), 0);
}

} // namespace
} // namespace korvet
