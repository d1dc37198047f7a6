/*
 * Checks the banner and medium rectangle units: when they load, reload and count impressions, what
 * they report, and where they place their view. Most tests script the simulator's answer for an ad
 * unit id, create the unit on a real client, and move simulated time on. Loads are then counted
 * from the simulator's records and impressions from EventManager's counters. The position tests
 * replace or bypass parts of this: one puts a recording client under the unit, the other drives
 * the client without a unit. A script must be registered before its unit is made, because creation
 * starts the first load.
 */
#include "korvet/ads/AdmobViewUnits.h"

#include "korvet/ads/AdsReporting.h"
#include "korvet/ads/AndroidAdClients.h"
#include "korvet/core/events/EventManager.h"
#include "korvet/native/Native.h"
#include "sdk/ads/AdsSimulator.h"
#include "sdk/analytics/Analytics.h"
#include "tests/korvet/ads/AdsTestSupport.h"

namespace {

using namespace korvet;
using korvet::testing::BannerId;
using korvet::testing::MrecId;
using korvet::testing::Script;
using sdk::ads::Simulator;

class ViewUnitsTest : public korvet::testing::AdsTest {
protected:
    std::shared_ptr<AdmobBanner> MakeBanner() { return AdmobBanner::Create(std::make_shared<AdmobBannerClient>(BannerId, ""), 0, 0); }
    std::shared_ptr<AdmobMrec> MakeMrec() { return AdmobMrec::Create(std::make_shared<AdmobMrecClient>(MrecId), 0, 0); }
    // Counts load requests made for the id, whether they were filled or not, so a failed attempt
    // counts as well.
    static int Loads(const std::string& unit) { return static_cast<int>(Records("load", unit).size()); }
    static int Impressions() { return EventManager::Instance()->ImpressionBanner; }
};

// Each step acts on the unit, waits, and checks the impressions and loads so far.
struct Move {
    enum Action { None, Show, Hide } action;
    double wait;
    // Running totals since the case began, not per step: two shows of one loaded advert read 1 and
    // then 1 again.
    int impressions, loads;
};
struct SequenceCase {
    const char* name;
    // Held by value and not yet active; it takes effect when For is called with an ad unit id.
    Script script;
    std::vector<Move> steps;
};

// Runs each list of moves on a new banner. The waits are placed just before and just after a timer
// is due, so a timer that is early, late or counted from the wrong moment changes a load total.
TEST_F(ViewUnitsTest, BannerSequencesCountOneImpressionPerShownLoadedAdvertAndRetryOnlyAfterAFailure)
{
    // The waits add up within a case. For the hidden unit, one load at 19 s and two at 21 s place
    // the refresh in between, and 81 s still shows two. The failing banner has one load at 9.5 s,
    // two at 10.5 s and three at 21 s. In the last case the banner is visible for 10 s, hidden for
    // 30 s without a reload, and reloads within 11 more visible seconds: 10 + 11 passes the
    // refresh time, so the hidden time was not counted.
    const SequenceCase cases[] = {
        {"a double show gives one impression", Script().Fill(0.2),
         {{Move::None, 0.5, 0, 1}, {Move::Show, 0.2, 1, 1}, {Move::Show, 0.5, 1, 1}}},
        {"a show before the load counts the impression when the load arrives", Script().Fill(2.0),
         {{Move::Show, 1.0, 0, 1}, {Move::None, 1.5, 1, 1}}},
        {"a hidden unit reloads once after the refresh time, then idles", Script().Fill(0.2),
         {{Move::None, 19.0, 0, 1}, {Move::None, 2.0, 0, 2}, {Move::None, 60.0, 0, 2}}},
        {"a loaded banner shown keeps its advert until the refresh, not the retry", Script().Fill(0.2),
         {{Move::None, 0.5, 0, 1}, {Move::Show, 15.0, 1, 1}, {Move::None, 6.0, 2, 2}}},
        {"a failing banner retries every ten seconds, visible or not", Script().NoFill(0.2),
         {{Move::None, 9.5, 0, 1}, {Move::None, 1.0, 0, 2}, {Move::Show, 10.5, 0, 3}}},
        {"hiding pauses the refresh; showing again resumes it", Script().Fill(0.2),
         {{Move::Show, 10.0, 1, 1}, {Move::Hide, 30.0, 1, 1}, {Move::Show, 11.0, 2, 2}}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // After Restart and before MakeBanner: the banner asks for its first advert on creation,
        // as the cases that start with None and still expect one load show.
        c.script.For(BannerId);
        auto banner = MakeBanner();
        int index = 0;
        for (const Move& step : c.steps) {
            SCOPED_TRACE(index++);
            if (step.action == Move::Show) banner->SetVisibility(true);
            if (step.action == Move::Hide) banner->SetVisibility(false);
            Wait(step.wait);
            EXPECT_EQ(Impressions(), step.impressions);
            EXPECT_EQ(Loads(BannerId), step.loads);
        }
        // No time passes between this call and the count, so the view has to be gone when
        // DestroyAdUnit returns.
        banner->DestroyAdUnit();
        EXPECT_EQ(Simulator::LiveObjects(), 0);
        EXPECT_TRUE(Simulator::Violations().empty());
    }
}

// SetVisibility returns whether the state changed, so hiding a hidden banner and showing a shown
// one both give false. The one impression then has to appear once in the hub, once as a revenue
// report and once as an analytics event, but not as an advert analytics call.
TEST_F(ViewUnitsTest, ShowAndHideReportOnlyChangesAndTheHubIsTheBannersOnlyImpressionReport)
{
    Script().Fill(0.2).For(BannerId);
    auto banner = MakeBanner();
    Wait(0.5);
    EXPECT_FALSE(banner->SetVisibility(false));
    EXPECT_TRUE(banner->SetVisibility(true));
    EXPECT_FALSE(banner->SetVisibility(true));
    Wait(0.3);
    EXPECT_TRUE(banner->CurrentlyVisible());
    EXPECT_EQ(Impressions(), 1);
    EXPECT_TRUE(AdsReporting::AdAnalyticsCalls().empty()) << "the analytics layer reports banner shows from the hub";
    // An assertion and not an expectation, because the next line reads element 0.
    ASSERT_EQ(AdsReporting::LtvReports().size(), 1u);
    const LtvReport paid = AdsReporting::LtvReports()[0];
    EXPECT_EQ(paid.kvAdType, "banner");
    // Micros are millionths of the currency unit, so 1200 stands for 0.0012 USD.
    EXPECT_EQ(paid.valueMicros, 1200);
    EXPECT_EQ(paid.adUnit, BannerId);
    EXPECT_EQ(paid.mediationAdapterClassName, "com.example.ScriptedAdapter");
    EXPECT_EQ(paid.countType, 1);
    const auto events = sdk::Analytics::Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "ad_revenue");
    EXPECT_EQ(events[0].parameters["valuemicros"], 1200);
    EXPECT_EQ(events[0].parameters["currency"], "USD");
    EXPECT_EQ(events[0].parameters["adunitid"], BannerId);
    EXPECT_EQ(events[0].parameters["network"], "com.example.ScriptedAdapter");
    EXPECT_EQ(events[0].parameters["type"], "banner");
    EXPECT_EQ(events[0].parameters["count"], 1);
    EXPECT_EQ(events[0].parameters["count_type"], 1);
    // Just the presence of the key is checked, so a new version value does not break the test.
    EXPECT_TRUE(events[0].parameters.contains("version"));
    EXPECT_TRUE(banner->SetVisibility(false));
    banner->DestroyAdUnit();
}

// Unlike the banner, the medium rectangle reports its show to the advert analytics itself. The
// advert fills after 0.2 s, so impression and click both fall within the 0.6 s wait.
TEST_F(ViewUnitsTest, TheMediumRectangleReportsItsShowAndClicksReachTheHub)
{
    Script().Fill(0.2).Player(1.0, sdk::ads::RewardTiming::Never, true).For(MrecId);
    auto mrec = MakeMrec();
    mrec->SetVisibility(true);
    Wait(0.6);
    EXPECT_EQ(EventManager::Instance()->ImpressionMrec, 1);
    EXPECT_EQ(EventManager::Instance()->ClickMrec, 1);
    // The whole list is compared, so it also shows that the click, counted in the hub above, adds
    // no advert analytics call.
    EXPECT_EQ(AdsReporting::AdAnalyticsCalls(),
              (std::vector<AdsReporting::AdAnalyticsCall>{{AdvertType::MediumRect, AdvertEvent::Show}}));
    ASSERT_EQ(AdsReporting::LtvReports().size(), 1u);
    EXPECT_EQ(AdsReporting::LtvReports()[0].kvAdType, "medium_rect");
    mrec->DestroyAdUnit();
}

TEST_F(ViewUnitsTest, DestroyedUnitsAreInertAndReadNoIdAndNoAdapter)
{
    Script().Fill(0.2).For(BannerId);
    Script().Fill(0.2).For(MrecId);
    auto banner = MakeBanner();
    auto mrec = MakeMrec();
    Wait(0.5);
    // The banner is visible when it is destroyed. Hiding a live banner in that state would be a
    // change and return true, so the false expected later comes from the destruction.
    banner->SetVisibility(true);
    banner->DestroyAdUnit();
    mrec->DestroyAdUnit();
    for (IAdMediationUnit* unit : {static_cast<IAdMediationUnit*>(banner.get()), static_cast<IAdMediationUnit*>(mrec.get())})
        EXPECT_EQ(unit->AdUnitId(), "");
    EXPECT_EQ(banner->LatestAdResponseInfo(), std::nullopt);
    EXPECT_EQ(mrec->LatestAdResponseInfo(), std::nullopt);
    // A ban during a rebuild still reaches the old units: nothing happens.
    EXPECT_FALSE(banner->SetVisibility(false));
    EXPECT_FALSE(mrec->SetVisibility(true));
    // None of these calls may touch the destroyed view or set a timer going again, and the second
    // DestroyAdUnit has to do nothing.
    banner->PauseTimers();
    banner->ResumeTimers();
    banner->SetPositionToTop();
    mrec->SetPosition(10, 10, true);
    banner->DestroyAdUnit();
    // Longer than both the ten-second retry and the refresh of about twenty seconds, so a timer
    // left running would have added a load.
    Wait(40.0);
    EXPECT_EQ(Loads(BannerId), 1);
    EXPECT_EQ(Simulator::LiveObjects(), 0);
    EXPECT_TRUE(Simulator::Violations().empty());
}

// Records where the unit asks its client to place the view.
class PositionClient : public IAdmobMrecClient {
public:
    std::string AdUnitId() const override { return MrecId; }
    void LoadAd() override {}
    void Show() override {}
    // Passed on to SetPosition so that the placement is recorded whichever call the unit uses.
    void Show(int x, int y) override { SetPosition(x, y); }
    void SetPosition(int x, int y) override { placed = {x, y}; }
    void Hide() override {}
    void Destroy() override {}
    // Height and width differ on purpose of the arithmetic: the result shows which of the two was
    // halved.
    float GetHeightInPixels() const override { return 500.0f; }
    float GetWidthInPixels() const override { return 600.0f; }
    std::optional<std::string> GetMediationAdapterClassName() const override { return std::nullopt; }
    ClientEvent<>& OnAdLoaded() override { return loaded; }
    ClientEvent<std::string>& OnAdFailedToLoad() override { return failed; }
    ClientEvent<std::int64_t, std::string>& OnPaidEvent() override { return paid; }
    ClientEvent<>& OnAdOpening() override { return opening; }
    // Starts at a place the test never asks for, so a unit that placed nothing cannot pass.
    std::pair<int, int> placed{-1, -1};

private:
    // The getters hand out references to these, so the events have to live as long as the client.
    ClientEvent<> loaded, opening;
    ClientEvent<std::string> failed;
    ClientEvent<std::int64_t, std::string> paid;
};

TEST_F(ViewUnitsTest, ATransposedPositionIsTheCentreOfTheAdvert)
{
    auto client = std::make_shared<PositionClient>();
    auto mrec = AdmobMrec::Create(client, 0, 0);
    mrec->SetPosition(1000, 800, true);
    EXPECT_EQ(client->placed, (std::pair<int, int>{700, 550}));   // 300 left and 250 up
    mrec->SetPosition(1000, 800, false);
    EXPECT_EQ(client->placed, (std::pair<int, int>{1000, 800}));
    // The same unit is used again, so the platform is read at each SetPosition. Across, 1000 - 600
    // / 2 is still 700, but down it is now 800 + 600 / 2 = 1100.
    Native::SetPlatform(Native::Platform::Editor);
    mrec->SetPosition(1000, 800, true);
    EXPECT_EQ(client->placed, (std::pair<int, int>{700, 1100}));   // the editor adds half the width
    mrec->DestroyAdUnit();
}

TEST_F(ViewUnitsTest, TheMrecClientTurnsPixelsIntoDpBeforePlacingTheView)
{
    // The wrapper and the simulator each hold their own scale, and both need the same one. At 2
    // pixels per dp, the pixels 600 and 300 become 300 and 150 dp, and the 300 by 250 dp rectangle
    // measures 600 by 500 pixels.
    Native::SetPixelsPerDp(2.0f);
    Simulator::SetPixelsPerDp(2.0f);
    AdmobMrecClient client(MrecId);
    client.SetPosition(600, 300);
    const auto placed = Records("position", MrecId);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]["x"], 300);
    EXPECT_EQ(placed[0]["y"], 150);
    EXPECT_FLOAT_EQ(client.GetWidthInPixels(), 600.0f);
    EXPECT_FLOAT_EQ(client.GetHeightInPixels(), 500.0f);
    // There is no unit around this client to destroy it, so the test does so itself.
    client.Destroy();
}

} // namespace
