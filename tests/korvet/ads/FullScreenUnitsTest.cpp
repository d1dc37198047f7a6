/*
 * Checks complete shows of interstitial and rewarded ads, from the load through the callbacks to
 * the reload. A table holds the scripted SDK behaviour and the expected outcome of each show, and
 * one test runs every row through a fresh unit, comparing the callbacks, the event counters, the
 * revenue reports and the number of SDK objects made. The remaining tests cover refused shows,
 * logging and retries. Creating a unit starts its loading, so a script must be registered before
 * the unit is created.
 */
#include "korvet/ads/AdmobInterstitial.h"
#include "korvet/ads/AdmobRewarded.h"

#include "korvet/ads/AdsReporting.h"
#include "korvet/ads/AndroidAdClients.h"
#include "korvet/core/events/EventManager.h"
#include "sdk/ads/AdsSimulator.h"
#include "tests/korvet/ads/AdsTestSupport.h"

namespace {

using namespace korvet;
using korvet::testing::FastRewardedId;
using korvet::testing::InterstitialId;
using korvet::testing::RewardedId;
using korvet::testing::Script;
using sdk::ads::RewardTiming;
using sdk::ads::Simulator;

// Fast is a rewarded unit with a second ad id, used when the normal id has nothing loaded at the
// time of the show.
enum class Kind { Interstitial, Rewarded, Fast };

// The defaulted comparison covers every counter, so a row also fails when an event it does not
// expect is counted.
struct HubCounts {
    int impressions = 0, shows = 0, closes = 0, rewards = 0, cancels = 0;
    bool operator==(const HubCounts&) const = default;
};

struct FullScreenCase {
    const char* name;
    Kind kind;
    Script script;            // for the unit that serves the show (the fast id for Kind::Fast)
    bool accepted;            // what Show returns
    std::vector<std::string> callbacks;
    HubCounts hub;
    int paid;                 // revenue reports
    int creates;              // SDK ad objects made for the serving unit id (a reload or retry makes one)
};

// The last two numbers of a row are revenue reports and created objects. A closed interstitial has
// 1 and 2: one paid impression, then the first object and its reload. A no-fill row also reaches
// 2, through a retry, while a fast id stays at 1 because it is not loaded again. Fast rows are
// accepted even when the load fails later, since Show returns before the answer is known; the
// failure then arrives as "fast failed".
std::vector<FullScreenCase> Cases()
{
    // The ad closes after 1 s. Whether the SDK grants the reward before or just after the close,
    // the rows expect "reward" after "closed", so the unit holds an early reward back until the ad
    // has closed.
    const auto closed = [](RewardTiming reward) { return Script().Fill(0.2).Player(1.0, reward); };
    return {
        {"interstitial closed", Kind::Interstitial, closed(RewardTiming::Never), true, {"close"}, {1, 1, 1, 0, 0}, 1, 2},
        {"interstitial failed show", Kind::Interstitial, Script().Fill(0.2).FailShow(), true, {"close"}, {0, 0, 1, 0, 0}, 0, 2},
        {"interstitial no fill, retried", Kind::Interstitial, Script().NoFill(0.2), false, {}, {}, 0, 2},
        {"rewarded, reward before close", Kind::Rewarded, closed(RewardTiming::BeforeClose), true,
         {"shown:0", "closed:0", "reward"}, {1, 0, 0, 1, 0}, 1, 2},
        {"rewarded, reward just after close", Kind::Rewarded, closed(RewardTiming::AfterClose), true,
         {"shown:0", "closed:0", "reward"}, {1, 0, 0, 1, 0}, 1, 2},
        {"rewarded, reward never", Kind::Rewarded, closed(RewardTiming::Never), true,
         {"shown:0", "closed:0", "canceled"}, {1, 0, 0, 0, 1}, 1, 2},
        {"rewarded failed show", Kind::Rewarded, Script().Fill(0.2).FailShow(), true, {"closed:0", "canceled"}, {0, 0, 0, 0, 1}, 0, 2},
        {"rewarded no fill, no fast id, retried", Kind::Rewarded, Script().NoFill(0.2), false, {}, {}, 0, 2},
        {"fast, reward before close", Kind::Fast, closed(RewardTiming::BeforeClose), true,
         {"requested", "shown:1", "closed:1", "reward"}, {1, 0, 0, 1, 0}, 1, 1},
        {"fast, reward just after close", Kind::Fast, closed(RewardTiming::AfterClose), true,
         {"requested", "shown:1", "closed:1", "reward"}, {1, 0, 0, 1, 0}, 1, 1},
        {"fast, reward never", Kind::Fast, closed(RewardTiming::Never), true,
         {"requested", "shown:1", "closed:1", "canceled"}, {1, 0, 0, 0, 1}, 1, 1},
        {"fast failed show", Kind::Fast, Script().Fill(0.2).FailShow(), true, {"requested", "fast failed"}, {}, 0, 1},
        {"fast no fill", Kind::Fast, Script().NoFill(0.5), true, {"requested", "fast failed"}, {}, 0, 1},
        {"fast time-out", Kind::Fast, Script().Hang(), true, {"requested", "fast failed"}, {}, 0, 1},
        {"fast late load", Kind::Fast, Script().Fill(12.0).Player(1.0), true, {"requested", "fast failed"}, {}, 0, 1},
    };
}

class FullScreenUnitsTest : public korvet::testing::AdsTest {
protected:
    // Callbacks in the order they ran. Restart does not empty this list, so a test with several
    // rounds has to clear it after each one.
    std::vector<std::string> seen;

    // The callbacks write to this fixture's list, with the fast flag added as 1 or 0, so "shown:1"
    // is an ad served by the fast id.
    RewardedAdCallbacks Recording()
    {
        RewardedAdCallbacks c;
        c.OnAdShown = [this](bool fast) { seen.push_back(std::string("shown:") + (fast ? "1" : "0")); };
        c.OnRewardUser = [this] { seen.push_back("reward"); };
        c.OnAdCanceled = [this] { seen.push_back("canceled"); };
        c.OnAdClosed = [this](bool fast) { seen.push_back(std::string("closed:") + (fast ? "1" : "0")); };
        c.OnFastAdFailed = [this] { seen.push_back("fast failed"); };
        c.OnFastAdRequested = [this] { seen.push_back("requested"); };
        return c;
    }

    // Only the impression counter depends on the kind of ad. The event manager must exist, which
    // the fixture's SetUp sees to.
    static HubCounts Hub(Kind kind)
    {
        const EventManager& hub = *EventManager::Instance();
        HubCounts counts;
        counts.impressions = kind == Kind::Interstitial ? hub.ImpressionInterstitial : hub.AllRewardedVideoImpressions();
        counts.shows = hub.ShowFullScreenBanner;
        counts.closes = hub.CloseFullScreenBanner;
        counts.rewards = hub.RewardUser;
        counts.cancels = hub.RewardCancelled;
        return counts;
    }
};

TEST_F(FullScreenUnitsTest, EveryShowEndsOnceWithItsCallbacksInOrderAndTheUnitReloads)
{
    for (const FullScreenCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Restart();
        // Made after the restart, so that it belongs to this round alone.
        korvet::testing::LogLines log;
        std::string servingId;
        std::shared_ptr<IAdMediationUnit> unit;
        bool accepted = false;
        if (c.kind == Kind::Interstitial) {
            servingId = InterstitialId;
            c.script.For(servingId);
            auto interstitial = AdmobInterstitial::Create([] { return std::make_shared<AdmobInterstitialClient>(InterstitialId, ""); });
            Wait(0.5);
            accepted = interstitial->Show([this] { seen.push_back("close"); });
            unit = interstitial;
        } else {
            const bool fast = c.kind == Kind::Fast;
            servingId = fast ? FastRewardedId : RewardedId;
            c.script.For(servingId);
            // The normal id never answers, so it is not loaded when Show is called and the show
            // has to turn to the fast id.
            if (fast) Script().Hang().For(RewardedId);
            // Left empty for the plain rewarded rows, which means the unit has no fast id to turn
            // to.
            AdmobRewarded::ClientCreator fastCreator;
            if (fast) fastCreator = [] { return std::make_shared<AdmobRewardedClient>(FastRewardedId); };
            auto rewarded = AdmobRewarded::Create([] { return std::make_shared<AdmobRewardedClient>(RewardedId); }, fastCreator);
            // A normal ad fills at 0.2 s and is ready by now. For a fast row nothing is loaded
            // yet.
            Wait(0.5);
            accepted = rewarded->Show(Recording());
            unit = rewarded;
        }
        EXPECT_EQ(accepted, c.accepted);
        // Long enough for a retry after a failed load and for the late fast load, which arrives 12
        // s after its request and must add neither a callback nor an impression.
        Wait(15.0);
        EXPECT_EQ(seen, c.callbacks);
        EXPECT_EQ(Hub(c.kind), c.hub);
        EXPECT_EQ(static_cast<int>(AdsReporting::LtvReports().size()), c.paid);
        EXPECT_EQ(static_cast<int>(Records("create", servingId).size()), c.creates);
        if (c.paid > 0) {
            const LtvReport paid = AdsReporting::LtvReports()[0];
            EXPECT_EQ(paid.kvAdType, c.kind == Kind::Interstitial ? "interstitial" : "rewarded_video");
            EXPECT_EQ(paid.adUnit, servingId);
            EXPECT_EQ(paid.countType, 1);
        }
        // A failed show logs the same two lines as a closed one, because both end by running the
        // close action and loading again.
        if (c.kind == Kind::Interstitial && c.accepted) {
            const char* lines[] = {"[KV2.7] _onCloseInterstitialAction?.Invoke()", "[KV2.7] Load()"};
            for (const char* line : lines) EXPECT_TRUE(log.Contains(line)) << line;
        }
        // Destroyed before the check for live objects, as the reload has left a new one behind.
        unit->DestroyAdUnit();
        Wait(1.0);
        EXPECT_EQ(Simulator::LiveObjects(), 0);
        EXPECT_TRUE(Simulator::Violations().empty());
        seen.clear();
    }
}

TEST_F(FullScreenUnitsTest, ARefusedShowKeepsNoCallbacksAndAShowWhileOneIsOpenIsRefused)
{
    Script().Fill(3.0).Player(2.0).For(InterstitialId);
    auto interstitial = AdmobInterstitial::Create([] { return std::make_shared<AdmobInterstitialClient>(InterstitialId, ""); });
    // Nothing is loaded before 3.0 s, so this show is refused. Its callback must not be kept for
    // the later show, or "early" would turn up in the list.
    EXPECT_FALSE(interstitial->Show([this] { seen.push_back("early"); }));
    Wait(3.5);
    ASSERT_TRUE(interstitial->Show([this] { seen.push_back("first"); }));
    // The first ad stays open for 2 s, so this call meets it still open.
    EXPECT_FALSE(interstitial->Show([this] { seen.push_back("second"); }));
    Wait(3.0);
    EXPECT_EQ(seen, std::vector<std::string>{"first"});
    interstitial->DestroyAdUnit();
}

TEST_F(FullScreenUnitsTest, TheInterstitialLogsItsOpeningAndClosingSteps)
{
    korvet::testing::LogLines log;
    Script().Fill(0.2).Player(1.0).For(InterstitialId);
    auto interstitial = AdmobInterstitial::Create([] { return std::make_shared<AdmobInterstitialClient>(InterstitialId, ""); });
    Wait(0.5);
    // A show without a close action is accepted, and the log line about running that action is
    // still written.
    ASSERT_TRUE(interstitial->Show(nullptr));
    Wait(2.0);
    for (const char* line : {"[KV2.7] HandleOnAdOpened RunOnMainThread", "[KV2.7] HandleOnAdClosed RunOnMainThread",
                             "[KV2.7] _onCloseInterstitialAction?.Invoke()", "[KV2.7] Load()"})
        EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_EQ(AdsReporting::AdAnalyticsCalls(),
              (std::vector<AdsReporting::AdAnalyticsCall>{{AdvertType::Interstitial, AdvertEvent::Show},
                                                          {AdvertType::Interstitial, AdvertEvent::Close}}));
    interstitial->DestroyAdUnit();
}

TEST_F(FullScreenUnitsTest, ARetryAfterAFailedLoadUsesANewClientAndADestroyedUnitStopsRetrying)
{
    Script().NoFill(0.2).For(RewardedId);
    auto rewarded = AdmobRewarded::Create([] { return std::make_shared<AdmobRewardedClient>(RewardedId); });
    // The first load fails at 0.2 s, and 11 s leaves room for one retry but not for two.
    Wait(11.0);
    EXPECT_EQ(Records("create", RewardedId).size(), 2u);
    // Two objects were created and one is alive, so the retry released the failed client.
    EXPECT_EQ(Simulator::LiveObjects("rewarded"), 1);
    rewarded->DestroyAdUnit();
    // Nearly three times the span in which the first retry came, so a retry that was still
    // scheduled would show up as a third object.
    Wait(30.0);
    EXPECT_EQ(Records("create", RewardedId).size(), 2u);
    EXPECT_EQ(Simulator::LiveObjects(), 0);
}

TEST_F(FullScreenUnitsTest, ARewardedShowWhileOneIsUnderWayIsRefusedAndKeepsTheFirstCallbacks)
{
    Script().Fill(0.2).Player(1.0, RewardTiming::BeforeClose).For(RewardedId);
    auto rewarded = AdmobRewarded::Create([] { return std::make_shared<AdmobRewardedClient>(RewardedId); });
    Wait(0.5);
    ASSERT_TRUE(rewarded->Show(Recording()));
    RewardedAdCallbacks other;
    other.OnRewardUser = [this] { seen.push_back("other reward"); };
    // The refused call brings callbacks of its own. If they replaced the first ones, "other
    // reward" would appear below in place of "reward".
    EXPECT_FALSE(rewarded->Show(other));
    Wait(2.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"shown:0", "closed:0", "reward"}));
    rewarded->DestroyAdUnit();
}

} // namespace
