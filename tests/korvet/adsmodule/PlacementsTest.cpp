/*
 * Tests the advert placements over fake units, without the Ads module: when the footer and the
 * MREC are visible, which gates an interstitial has to pass, and what a rewarded advert does with
 * no video loaded. The footer and the MREC keep a wish to be shown apart from what the unit is
 * doing, and the footer adds its bans to that. An interstitial request runs its continuation once,
 * at the close if it was shown and at once if it was refused. Time moves only through pump->Run,
 * and desired counts are read from the EventManager made in SetUp.
 */
#include "korvet/adsmodule/BannerAds.h"
#include "korvet/adsmodule/FullScreenAds.h"

#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/events/EventManager.h"
#include "tests/korvet/adsmodule/AdsModuleFakes.h"
#include "tests/korvet/support/LibraryTest.h"

#include <gtest/gtest.h>

namespace {

using namespace korvet;
using namespace korvet::testing;

class PlacementsTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        EventManager::CreateInstance();
        // A fixed seed makes the random draws of the probability test repeat from run to run.
        engine::Random::SetSeed(7);
    }
    std::shared_ptr<FakeBannerUnit> unit = std::make_shared<FakeBannerUnit>();
};

// One step of a footer's life and what it leaves: the answer of Show, whether the unit is
// visible, the notifications raised ("S" shown, "H" hidden) and the timer pauses and resumes so far.
struct BanStep {
    const char* action;   // "show", "hide", "ban A", "lift A", "ban B", "lift B", "lift all"
    // Stays false for the other actions, because the loop asks only Show for an answer.
    bool answer;          // of "show"
    bool visible;
    const char* raised;
    // Totals since the start of the case, whereas raised covers the one step.
    int pauses, resumes;
};

// Each added ban pauses the timers, even one already held, but they resume only when a lift leaves
// no ban. In the case of two bans A is added twice and one lift frees it, B still holds the
// footer, and the lift of B shows it: three pauses and one resume. Lifting a ban that was not held
// also resumes, since none is left.
TEST_F(PlacementsTest, TheFooterIsVisibleOnlyWhileWishedForAndUnbanned)
{
    struct Case {
        const char* name;
        std::vector<BanStep> steps;
    } cases[] = {
        {"show while banned, then lift",
         {{"ban A", false, false, "", 1, 0}, {"show", false, false, "", 1, 0}, {"lift A", false, true, "S", 1, 1}}},
        {"hide while banned: the lift shows nothing, the timers resume",
         {{"show", true, true, "S", 0, 0}, {"ban A", false, false, "H", 1, 0}, {"hide", false, false, "", 1, 0},
          {"lift A", false, false, "", 1, 1}}},
        {"show twice", {{"show", true, true, "S", 0, 0}, {"show", false, true, "", 0, 0}}},
        {"lift a ban not held", {{"show", true, true, "S", 0, 0}, {"lift B", false, true, "", 0, 1}}},
        {"two bans: the last lift shows",
         {{"show", true, true, "S", 0, 0}, {"ban A", false, false, "H", 1, 0}, {"ban B", false, false, "", 2, 0},
          {"ban A", false, false, "", 3, 0}, {"lift A", false, false, "", 3, 0}, {"lift B", false, true, "S", 3, 1}}},
        {"lift all", {{"ban A", false, false, "", 1, 0}, {"ban B", false, false, "", 2, 0}, {"show", false, false, "", 2, 0},
                      {"lift all", false, true, "S", 2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new unit for each case starts the pause and resume totals at zero.
        auto banner = std::make_shared<FakeBannerUnit>();
        FooterAd footer(banner);
        AdVisibilityBan a("A"), b("B");
        std::string raised;
        footer.OnAdShown.Add([&] { raised += "S"; });
        footer.OnAdHidden.Add([&] { raised += "H"; });
        for (const BanStep& step : c.steps) {
            SCOPED_TRACE(step.action);
            // Cleared before the action, so that the string holds only what this step raised.
            raised.clear();
            const std::string action = step.action;
            bool answer = false;
            if (action == "show") answer = footer.Show();
            else if (action == "hide") footer.Hide();
            else if (action == "ban A") footer.AddVisibilityBan(a);
            else if (action == "ban B") footer.AddVisibilityBan(b);
            else if (action == "lift A") footer.RemoveVisibilityBan(a);
            else if (action == "lift B") footer.RemoveVisibilityBan(b);
            else if (action == "lift all") footer.RemoveAllVisibilityBans();
            EXPECT_EQ(answer, step.answer);
            EXPECT_EQ(banner->visible, step.visible);
            EXPECT_EQ(raised, step.raised);
            EXPECT_EQ(banner->pauses, step.pauses);
            EXPECT_EQ(banner->resumes, step.resumes);
        }
    }
}

TEST_F(PlacementsTest, ThePlacingMrecShowNeedsALoadedAdvertAndDoesNotMoveAVisibleOne)
{
    // The height matters below: a y of 20 becomes 1920 - 20 = 1900 on the unit.
    engine::Screen::SetSize(1080, 1920);
    MrecAd mrec(unit);
    unit->loaded = false;
    EXPECT_FALSE(mrec.Show(10, 20, true));
    EXPECT_FALSE(mrec.UnitWantsToBeShown);   // the wish is unchanged without an advert
    unit->loaded = true;
    EXPECT_TRUE(mrec.Show(10, 20, true));
    EXPECT_EQ(unit->x, 10);
    EXPECT_EQ(unit->y, 1900);   // measured from the top
    EXPECT_TRUE(unit->centred);
    // The refused call carries another position, and the move count of 1 shows that the visible
    // advert was left where it is.
    EXPECT_FALSE(mrec.Show(50, 60, true));
    EXPECT_EQ(unit->moves, 1);
    EXPECT_TRUE(mrec.Show(engine::Vector2{2.5f, 3.5f}, false) == false);   // still visible
    mrec.Hide();
    EXPECT_TRUE(mrec.Show(engine::Vector2{2.5f, 3.5f}, false));
    EXPECT_EQ(unit->x, 2);   // halves to even
    // 3.5 rounds to 4, and 1920 - 4 gives 1916; 2.5 rounds to 2, so both halves go to the even
    // neighbour.
    EXPECT_EQ(unit->y, 1920 - 4);

    auto empty = std::make_shared<FakeBannerUnit>();
    empty->empty = true;
    MrecAd nothing(empty);
    EXPECT_FALSE(nothing.Show());
    // The plain Show records the wish even though an empty unit shows nothing, unlike the placing
    // Show above, which leaves the wish alone when no advert is loaded.
    EXPECT_TRUE(nothing.UnitWantsToBeShown);
}

// ---- Interstitial gates ---------------------------------------------------------------------------

struct Gated {
    std::shared_ptr<FakeInterstitialUnit> unit = std::make_shared<FakeInterstitialUnit>();
    std::shared_ptr<AdsConfig> config = std::make_shared<AdsConfig>();
    FakeCustomEvents metrics;
    std::unique_ptr<InterstitialAd> ad;
    // Counts continuations from both sources, refusals and closes, so after each finished request
    // it has grown by exactly one.
    int closes = 0;
    // Kept apart from construction so that a test can set the config and the usage figures before
    // the advert is made.
    void Make() { ad = std::make_unique<InterstitialAd>(unit, &metrics, config); }
    bool Show(float p) { return ad->Show(p, [this] { ++closes; }); }
};

TEST_F(PlacementsTest, TheProbabilityGateDrawsPerRequestAndZeroNeverPasses)
{
    Gated g;
    g.Make();
    int shown = 0;
    for (int i = 0; i < 1000; ++i) {
        if (g.Show(0.8f)) ++shown;
        // Called after refusals too, where it must not run the continuation a second time: 1000
        // requests give 1000 closes.
        g.unit->Close();
        pump->Run(1, 11.0);   // past the spacing
    }
    // The expected count is 1000 * 0.8 = 800 with a standard deviation of about 12.6, so 60 leaves
    // room for nearly five deviations.
    EXPECT_NEAR(shown, 800, 60);
    EXPECT_EQ(g.closes, 1000);   // once on every path
    const int desired = EventManager::Instance()->DesiredImpressionInterstitial;
    // CloseMenu is refused under the default config before the desired count is touched, yet its
    // continuation still runs.
    EXPECT_FALSE(g.ad->Show(InterstitialShowEvent::CloseMenu, [&] { ++g.closes; }));
    EXPECT_EQ(EventManager::Instance()->DesiredImpressionInterstitial, desired);   // no desired count
    EXPECT_EQ(g.closes, 1001);
}

TEST_F(PlacementsTest, UsageMinimumsAndTheSpacingOnTheMonotonicClockRefuse)
{
    Gated g;
    g.config->Remote.MinGamesStartedSinceInstall = 3;
    // Two games are too few and three are enough, so the minimum itself passes.
    g.metrics.games = 2;
    g.Make();
    EXPECT_FALSE(g.Show(1.0f));
    EXPECT_EQ(g.closes, 1);
    g.metrics.games = 3;
    EXPECT_TRUE(g.Show(1.0f));
    EXPECT_EQ(g.closes, 1);   // not until the advert closes
    g.unit->Close();
    EXPECT_EQ(g.closes, 2);

    pump->Run(1, 9.9);
    EXPECT_FALSE(g.Show(1.0f));
    EXPECT_EQ(g.closes, 3);
    // The clock stands 10.1 seconds after the last advert, past the default spacing of 10. The
    // refusal at 9.9 did not start the spacing again.
    pump->Run(1, 0.2);
    EXPECT_TRUE(g.Show(1.0f));
    g.unit->Close();
    EXPECT_EQ(g.closes, 4);

    // Nothing loaded: the continuation at once.
    pump->Run(1, 11.0);
    // The spacing has already passed, so only the missing advert can refuse this request.
    g.unit->loaded = false;
    EXPECT_FALSE(g.Show(1.0f));
    EXPECT_EQ(g.closes, 5);
}

TEST_F(PlacementsTest, NamedEventsPassAtEveryNthOccurrenceAndTheirCountsAreStored)
{
    // With a target of 3 the third and sixth occurrences pass. A target of 1 lets each one
    // through, and so does 0, which must not end in a division by zero.
    struct Case {
        double target;
        std::vector<bool> passes;
    } cases[] = {
        {2, {false, true, false, true}},
        {3, {false, false, true, false, false, true}},
        {1, {true, true, true}},
        {0, {true, true}},
    };
    for (const Case& c : cases) {
        // The counts are stored under one key, so a case would otherwise start from those of the
        // case before.
        DataCache::RemoveData(CustomInterstitialShowEvents::DataKey);
        std::map<std::string, double> targets{{"x", c.target}};
        CustomInterstitialShowEvents gate(targets);
        std::vector<bool> got;
        for (std::size_t i = 0; i < c.passes.size(); ++i) got.push_back(gate.RegisterEvent("x"));
        EXPECT_EQ(got, c.passes) << c.target;
        EXPECT_FALSE(gate.RegisterEvent("unknown"));
        // An event without a target is refused and leaves no counter behind, so unknown names do
        // not make the record grow.
        EXPECT_EQ(gate.EventCounters().count("unknown"), 0u);
    }
    std::map<std::string, double> targets{{"x", 3}};
    {
        // The inner scope ends this gate before the next one is made, so the count of 1 can reach
        // it only through the saved record.
        CustomInterstitialShowEvents gate(targets);
        gate.RegisterEvent("x");
        gate.SaveData();
    }
    CustomInterstitialShowEvents again(targets);
    EXPECT_EQ(again.EventCounters().at("x"), 1);

    // A damaged record is kept aside and the counts start empty.
    DataCache::SaveString(CustomInterstitialShowEvents::DataKey, "not base64 %%", true);
    CustomInterstitialShowEvents damaged(targets);
    EXPECT_TRUE(damaged.EventCounters().empty());
    EXPECT_TRUE(DataCache::HasData(std::string(CustomInterstitialShowEvents::DataKey) + ".bak"));
}

// ---- Rewarded -----------------------------------------------------------------------------------

TEST_F(PlacementsTest, RewardedWithoutAdvertOrFastPathRefusesAndTheFastPathShowsTheLoadingScreen)
{
    auto rewardedUnit = std::make_shared<FakeRewardedUnit>();
    rewardedUnit->loaded = false;
    int shown = 0, hidden = 0;
    {
        // The loading screen may be null as long as the fast path is not taken.
        RewardedAd ad(rewardedUnit, nullptr);
        ad.OnAdShown.Add([&] { ++shown; });
        EXPECT_FALSE(ad.Show({}));
        EXPECT_EQ(shown, 0);
        // The request counts as desired although it was refused and nothing was shown.
        EXPECT_EQ(EventManager::Instance()->DesiredImpressionRewardedVideo, 1);
    }
    // Registered under the name that AdsUi is given, before the screen is first needed; the empty
    // builder is enough, as only its presence is checked.
    engine::Prefabs::Register("TestLoading", [](engine::GameObject&) {});
    auto ui = std::make_shared<AdsUi>("TestLoading");
    EXPECT_FALSE(ui->IsLoadingScreenShown());
    // The unit still has no loaded video, so the true answer of Show below comes from the fast
    // path alone.
    rewardedUnit->fast = true;
    RewardedAd ad(rewardedUnit, ui);
    ad.OnAdShown.Add([&] { ++shown; });
    ad.OnAdHidden.Add([&] { ++hidden; });
    bool failed = false;
    RewardedAd::RewardedActions actions;
    actions.OnFastAdFailed = [&] { failed = true; };
    EXPECT_TRUE(ad.Show(actions));
    EXPECT_TRUE(ui->IsLoadingScreenShown());
    EXPECT_EQ(shown, 1);
    // Plays the unit's part by calling the callback that Show handed to it, so it has to come
    // after Show. One failure closes the loading screen, raises the hidden notification and
    // reaches the caller's own action.
    rewardedUnit->callbacks.OnFastAdFailed();
    EXPECT_TRUE(failed);
    EXPECT_FALSE(ui->IsLoadingScreenShown());
    EXPECT_EQ(hidden, 1);
}

} // namespace
