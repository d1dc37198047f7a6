// Adverts in the real program: the Android mediation built from the shipped ad unit ids, driven
// by a small harness (the ads module that would drive it is not part of this build), over the
// simulated SDK, on both screens. The placeholders are on the screenshots; the full-screen ones
// pause the app, take the tap on Close and resume it; the outbox keeps the calls in order.

#include "tests/e2e/PlaySession.h"

#include "engine/core/Application.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "korvet/ads/MediationFactory.h"
#include "korvet/core/config/AppDeclinationManager.h"
#include "korvet/core/events/EventManager.h"
#include "korvet/core/threads/ThreadManager.h"
#include "korvet/native/Native.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/AdsSimulator.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>

namespace solitaire::e2e {
namespace {

using korvet::IAdsMediation;
using sdk::ads::AdOverlay;
using sdk::ads::Simulator;

// The mediation's configuration from the shipped Android app configuration.
std::shared_ptr<korvet::AdsConfig> ShippedConfig()
{
    // The configuration is default-built first and returned as it is when the current declination
    // is not the Android one, so the caller gets a non-null pointer either way.
    auto config = std::make_shared<korvet::AdsConfig>();
    const auto* android = dynamic_cast<const korvet::AppDeclinationAndroid*>(korvet::AppDeclinationManager::CurrentDeclination());
    if (!android) return config;
    config->SmaatoPublisherId = android->SmaatoAdID;
    config->AmazonId = android->AmazonId;
    config->IsAmazonTestModeEnabled = android->IsAmazonTestModeEnabled;
    // An Amazon id is copied only when its request flag is on; otherwise the field keeps its
    // default. The footer has one id for phones and another for tablets, and just one of them is
    // taken.
    if (android->RequestAmazonFooter)
        config->AmazonFooterId = korvet::Native::IsPhone() ? android->AmazonFooterPhoneId : android->AmazonFooterTabletId;
    if (android->RequestAmazonInterstitial) config->AmazonInterstitialId = android->AmazonInterstitialId;
    config->IsRewardedVideoEnabled = android->IsRewardedVideoEnabled;
    config->BannerUnitId = android->AndroidBannerAdUnit;
    config->MrecUnitId = android->AndroidMediumRectAdUnit;
    config->InterstitialId = android->AndroidInterstitialAdUnit;
    config->RewardedId = android->AndroidRewardedVideoAdUnit;
    config->FastRewardedId = android->AndroidFastRewardedVideoAdUnit;
    return config;
}

// Shared by the test body and the queued steps, whose lambdas each hold a shared pointer to it.
// The counters may go on changing after the last step, so the checks on pauses and resumes read
// the two Seen copies, taken in the clean-up step.
struct AdsRun {
    std::shared_ptr<IAdsMediation> mediation;
    int closes = 0, rewards = 0, pauses = 0, resumes = 0;
    int pausesSeen = 0, resumesSeen = 0;   // before the program's own quit pauses it
};

// Gives {-1, -1} while there is no overlay or no close button. The function itself is handed to
// Tap, not a point, because no advert is open yet when the steps are queued.
engine::Vector2 CloseOnScreen()
{
    AdOverlay* overlay = AdOverlay::Instance();
    engine::Button* close = overlay ? overlay->CloseButton() : nullptr;
    return close ? PlaySession::ButtonOnScreen(*close) : engine::Vector2{-1.0f, -1.0f};
}

// One JSON value per line, in file order, so an index in the result can stand for the time of a
// call. A file that cannot be opened gives an empty list, and every FirstIndex on that is -1.
std::vector<nlohmann::json> Outbox(const std::filesystem::path& file)
{
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return lines;
}

// The index of the first line with that call (and format, when given), or -1.
int FirstIndex(const std::vector<nlohmann::json>& lines, const std::string& call, const std::string& format = "")
{
    // A line without a "format" reads as "" and so cannot match a format that was asked for; an
    // empty `format` argument accepts any line with the right call.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].value("call", "") == call && (format.empty() || lines[i].value("format", "") == format)) return static_cast<int>(i);
    return -1;
}

// The parameter is the orientation: true for portrait, false for landscape.
class AdsPlayTest : public ::testing::TestWithParam<bool> {};

// The calls on `play` down to Run only queue steps. The conditions and callbacks execute inside
// Run, and the screenshots and outbox files are checked after it has returned.
TEST_P(AdsPlayTest, FooterMrecInterstitialAndRewardedShowOverTheTableAndCloseOnce)
{
    const bool portrait = GetParam();
    PlaySession play(portrait ? "ads_portrait" : "ads_landscape", {portrait});
    auto run = std::make_shared<AdsRun>();
    // Works together with UseManualDelivery below: the simulator is pumped from the program's
    // frames, so its callbacks arrive between the steps.
    play.frameHook = [] { Simulator::Pump(); };
    play.Settle();
    // The next step uses the library's managers, so it is held back until the event manager
    // exists.
    play.Then("the library is up", [] { return korvet::EventManager::Instance() != nullptr; }, 3000);
    play.Then("start the mediation", [run] {
        // The thread and the delivery mode are set, and the pause listener added, before the
        // mediation is created, so that no call to the simulator runs under other settings and no
        // pause goes uncounted.
        Simulator::SetMainThread();
        Simulator::UseManualDelivery();
        engine::Application::pauseChanged.Add([run](bool paused) { ++(paused ? run->pauses : run->resumes); });
        run->mediation = korvet::MediationFactory::CreateMediation(ShippedConfig());
        // The units are created by a routine, not by this call alone, which is why the next step
        // waits for them to load.
        korvet::ThreadManager::Instance()->StartRoutine(run->mediation->CreateAdUnits(true));
        return true;
    });
    play.Then("every unit has an advert", [run] {
        const auto& m = *run->mediation;
        // The rewarded unit is tested for null first; the short-circuit keeps the last IsLoaded
        // from being reached without it.
        return m.RewardedVideo() && m.FooterBanner()->IsLoaded() && m.MediumRect()->IsLoaded() && m.Interstitial()->IsLoaded() &&
               m.RewardedVideo()->IsLoaded();
    });
    // The step returns what SetVisibility returns, so it counts as done only when that call gives
    // true. The medium rectangle and both full-screen adverts are shown in the same way.
    play.Then("show the footer", [run] { return run->mediation->FooterBanner()->SetVisibility(true); });
    play.Frames(10);
    play.Shot("footer.png");
    play.Then("show the medium rectangle in the middle", [run] {
        // Placed before it is made visible, and centred, because the pixel check on mrec.png
        // measures from the middle of the picture.
        run->mediation->MediumRect()->SetPosition(engine::Screen::Width() / 2, engine::Screen::Height() / 2, true);
        return run->mediation->MediumRect()->SetVisibility(true);
    });
    play.Frames(10);
    play.Shot("mrec.png");
    play.Then("show the interstitial", [run] {
        run->mediation->MediumRect()->SetVisibility(false);
        // Counting the closes, instead of setting a flag, lets the later checks for exactly 1
        // catch a callback that comes twice.
        return run->mediation->Interstitial()->Show([run] { ++run->closes; });
    });
    play.Then("the interstitial is open", [] { return AdOverlay::Instance()->FullScreenOpen(); });
    play.Frames(5);
    play.Shot("interstitial.png");
    play.Tap(CloseOnScreen);
    // Waits for both the callback and the overlay, so the rewarded advert is not requested while
    // the interstitial is still on screen.
    play.Then("the interstitial closed", [run] { return run->closes == 1 && !AdOverlay::Instance()->FullScreenOpen(); });
    play.Frames(30);
    play.Then("show the rewarded advert", [run] {
        korvet::RewardedAdCallbacks callbacks;
        // Only the reward callback is filled in. The rewarded advert therefore leaves `closes`
        // alone, and the final count stays 1 although two adverts are closed.
        callbacks.OnRewardUser = [run] { ++run->rewards; };
        return run->mediation->RewardedVideo()->Show(callbacks);
    });
    play.Then("the rewarded advert is open", [] { return AdOverlay::Instance()->FullScreenOpen(); });
    play.Frames(90);
    play.Shot("rewarded.png");
    // With the 90 frames before the screenshot, the advert stays open for 330 frames before Close
    // is tapped; the step after the tap expects the reward.
    play.Frames(240);
    play.Tap(CloseOnScreen);
    play.Then("the reward is earned", [run] { return run->rewards == 1; });
    play.Frames(30);
    play.Then("clean up", [run] {
        run->mediation->Cleanup();
        // The units keep the callbacks they were shown with, which hold this record: let go of
        // them, or the record and the units keep each other alive.
        run->mediation.reset();
        run->pausesSeen = run->pauses;
        run->resumesSeen = run->resumes;
        return true;
    });
    // These assertions end the test on a failed run, before the screenshots and outboxes of an
    // incomplete session are read.
    ASSERT_EQ(play.Run(), 0) << play.Failure();
    ASSERT_TRUE(play.Finished()) << play.Failure();

    EXPECT_EQ(run->closes, 1);
    EXPECT_EQ(run->pausesSeen, 2) << "each full-screen advert pauses the app once";
    EXPECT_EQ(run->resumesSeen, 2);

    // The placeholders where they belong.
    const auto footer = play.LoadShot("footer.png");
    ASSERT_TRUE(footer);
    // Samples the middle column, five rows short of the picture's height, inside the footer's
    // strip. Blue must lie between 0.35 and 0.55 with red above 0.9.
    const engine::Color strip = footer->GetPixel(footer->Width() / 2, footer->Height() - 5);
    EXPECT_GT(strip.r, 0.9f);
    EXPECT_NEAR(strip.b, 0.45f, 0.1f);
    const auto mrec = play.LoadShot("mrec.png");
    ASSERT_TRUE(mrec);
    // The usual medium rectangle is 300 by 250. Drawn at that size in pixels, it reaches 150 and
    // 125 from the centre, so a point 140 and 120 away is just inside a corner and also tests the
    // size and position.
    const engine::Color middle = mrec->GetPixel(mrec->Width() / 2 - 140, mrec->Height() / 2 - 120);
    EXPECT_GT(middle.r, 0.9f);
    EXPECT_NEAR(middle.b, 0.45f, 0.1f);
    for (const char* name : {"interstitial.png", "rewarded.png"}) {
        const auto shot = play.LoadShot(name);
        ASSERT_TRUE(shot) << name;
        // A point five pixels from the side edge, at half height, has the advert's background
        // colour only if the placeholder covers the full width.
        const engine::Color corner = shot->GetPixel(5, shot->Height() / 2);
        EXPECT_NEAR(corner.r, 0.93f, 0.05f) << name;
        EXPECT_NEAR(corner.b, 0.88f, 0.05f) << name;
    }

    // The outbox in call order, and the revenue in the analytics outbox.
    const auto ads = Outbox(play.DataDir() / "outbox" / "ads.jsonl");
    const int start = FirstIndex(ads, "start");
    const int amazon = FirstIndex(ads, "amazon_start");
    const int consent = FirstIndex(ads, "consent");
    const int load = FirstIndex(ads, "load");
    const int show = FirstIndex(ads, "show", "interstitial");
    const int impression = FirstIndex(ads, "impression", "interstitial");
    // A call that is absent has index -1. Once consent is known to be at least 0, each strict
    // comparison below also proves that the later call exists: with consent at 0 and no
    // amazon_start, 0 < -1 fails.
    ASSERT_GE(consent, 0);
    EXPECT_LT(consent, amazon);
    EXPECT_LT(amazon, start);
    EXPECT_LT(start, load);
    EXPECT_LT(load, show);
    EXPECT_LT(show, impression);
    // The searches for close and destroy give no format, so they find the first such line of any
    // unit; none may come before the interstitial's impression.
    EXPECT_GT(FirstIndex(ads, "close"), impression);
    EXPECT_GT(FirstIndex(ads, "destroy"), impression);
    for (const auto& line : ads) {
        if (line.value("call", "") != "amazon_start") continue;
        EXPECT_TRUE(line["key"] == "test" || line["key"] == "app");
    }
    const auto analytics = Outbox(play.DataDir() / "outbox" / "analytics.jsonl");
    int revenues = 0;
    for (const auto& line : analytics) revenues += line.value("name", "") == "ad_revenue" ? 1 : 0;
    // A lower bound: further payments from the same unit pass as well.
    EXPECT_GE(revenues, 4) << "footer, medium rectangle, interstitial and rewarded each paid";
    EXPECT_TRUE(Simulator::Violations().empty());
}

INSTANTIATE_TEST_SUITE_P(Screens, AdsPlayTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Portrait" : "Landscape"; });

} // namespace
} // namespace solitaire::e2e
