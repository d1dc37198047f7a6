/*
 * Exercises the calls a game makes around adverts, over an Ads module running on simulated ones:
 * interstitial triggers, the return from the background, the MREC under a popup and a spinner.
 * With the module ready, a trigger switches the cross-promotion banner off, asks for an
 * interstitial and, at the close or a refusal, switches the banner on again and runs the
 * continuation. The fixture writes those switches into a string, so "-+" is one finished round and
 * "-" an advert still open. Ready has to run before the tests that need the module.
 */
#include "korvet/adsmodule/Ads.h"
#include "korvet/adsmodule/ImageRotator.h"
#include "korvet/adsmodule/KorvetAdsWrapper.h"
#include "korvet/adsmodule/MediumBannerDisplayer.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "korvet/core/events/EventManager.h"
#include "korvet/native/Native.h"
#include "korvet/remoteconfig/RemoteConfigSystemFake.h"
#include "sdk/ads/AdsSimulator.h"
#include "tests/korvet/ads/AdsTestSupport.h"
#include "tests/korvet/adsmodule/AdsModuleFakes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace korvet;
using namespace korvet::testing;

class TriggersTest : public AdsTest {
protected:
    void SetUp() override
    {
        AdsTest::SetUp();
        Ads::ResetForTests();
        KorvetAdsWrapper::ResetForTests();
        Native::SetPlatform(Native::Platform::Android);
        remote.initialFetchDone = true;
        for (const char* id : {BannerId, MrecId, InterstitialId, RewardedId}) Script().Fill(0.1).Player(0.5).For(id);
        // Appends to the string rather than keeping the last state, so that the order and number
        // of the switches can be checked.
        KorvetAdsWrapper::CrossPromotionBannerHandler() = [this](bool on) { handler += on ? "+" : "-"; };
    }
    void TearDown() override
    {
        // The callback captures this fixture and is kept in a static, so it is cleared before the
        // fixture goes; a later call would otherwise write into a destroyed object.
        KorvetAdsWrapper::CrossPromotionBannerHandler() = nullptr;
        AdsTest::TearDown();
    }
    // The record has to be in the remote config before Initialize; an empty string leaves the
    // config at its defaults. VIP and gate are null, so the set-up has neither to wait for.
    Ads& Ready(const std::string& record = "")
    {
        if (!record.empty()) remote.Initialize(RemoteConfigSystemFake::Values{{"AdsConfig", record}});
        Ads* ads = Ads::Instance();
        KorvetAdsWrapper::Create();
        ads->Initialize(android, ios, &remote, nullptr, nullptr, nullptr, nullptr, KorvetConfig{});
        for (int i = 0; i < 50 && ads->Status() != ModuleStatus::Ready; ++i) Step();
        Wait(0.5);
        return *ads;
    }

    AppDeclinationAndroid android = TestAndroidDeclination(false, false);
    AppDeclinationIOS ios;
    RemoteConfigSystemFake remote;
    std::string handler;
};

TEST_F(TriggersTest, WithoutTheModuleEveryTriggerContinuesAtOnce)
{
    using Trigger = bool (*)(std::function<void()>);
    // Ready is not called in this test, so there is no module to ask. The five triggers share one
    // signature and can go through one loop.
    const Trigger triggers[] = {KorvetAdsWrapper::ShowNewGameInterstitial, KorvetAdsWrapper::ShowEndGameInterstitial,
                                KorvetAdsWrapper::ShowEndGameContinueInterstitial, KorvetAdsWrapper::ShowSettingsClosedInterstitial,
                                KorvetAdsWrapper::ShowBlockedGameContinueInterstitial};
    for (Trigger trigger : triggers) {
        int continued = 0;
        EXPECT_FALSE(trigger([&] { ++continued; }));
        EXPECT_EQ(continued, 1);
    }
    EXPECT_EQ(handler, "");   // the cross-promotion handler is not touched
}

TEST_F(TriggersTest, TheEndOfGameInterstitialContinuesWhenItClosesAndTheBlockedGameReadsANumber)
{
    // A probability of 1 takes chance out of the end-of-game request, and 0.5 checks that a
    // fraction in the event map survives the parsing.
    Ready(R"({"EndGameBeforeResultsInterstitialProbability": 1, "InterstitialEvents": {"BlockedGameContinueInterstitialProbability": 0.5}})");
    int results = 0;
    EXPECT_TRUE(KorvetAdsWrapper::ShowEndGameInterstitial([&] { ++results; }));
    // The continuation is still waiting while the advert is open; the player lasts 0.5, so the
    // wait of 1.5 covers its close.
    EXPECT_EQ(results, 0);
    EXPECT_EQ(handler, "-");
    EXPECT_TRUE(Ads::Instance()->IsFullScreenAdShowing());
    Wait(1.5);
    EXPECT_EQ(results, 1);
    EXPECT_EQ(handler, "-+");
    EXPECT_FLOAT_EQ(static_cast<float>(Ads::Instance()->Config()->Remote.InterstitialEvents.at("BlockedGameContinueInterstitialProbability")), 0.5f);
}

TEST_F(TriggersTest, ABlockedGameWithoutItsKeyShowsNothingAndRestoresTheHandler)
{
    Ready();
    int continued = 0;
    // The default config has no probability for this event, so it is refused. Unlike the test
    // without a module, the handler is touched here and has to be restored.
    EXPECT_FALSE(KorvetAdsWrapper::ShowBlockedGameContinueInterstitial([&] { ++continued; }));
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(handler, "-+");
}

TEST_F(TriggersTest, AResumeFromAnAdvertsOwnPauseOpensNoInterstitial)
{
    // The probability of 1 and the spacing of 0 leave neither chance nor time as a ground for
    // refusal, so a missing second advert can only be due to the advert's own pause.
    Ready(R"({"BackFromBackgroundInterstitialProbability": 1, "MinSecondsBetweenInterstitials": 0})");
    // Counts the simulator's records for this unit since the test began, so the figures below add
    // up.
    const auto interstitialShows = [] { return static_cast<int>(Records("show", InterstitialId).size()); };
    // A real return from the background offers one.
    engine::Application::NotifyPause(true);
    engine::Application::NotifyPause(false);
    Step();
    EXPECT_EQ(interstitialShows(), 1);
    // The advert pauses the app while it is open (as a phone does) and its close resumes it.
    Step();
    EXPECT_TRUE(engine::Application::IsPaused());
    Wait(2.0);
    EXPECT_FALSE(engine::Application::IsPaused());
    EXPECT_FALSE(Ads::Instance()->IsFullScreenAdShowing());
    EXPECT_EQ(interstitialShows(), 1);
    // The desired count stays at 1 as well, so the advert's own resume was ignored before a
    // request was made, not refused by a gate.
    EXPECT_EQ(EventManager::Instance()->DesiredImpressionInterstitial, 1);   // not even asked for
    engine::Application::NotifyPause(true);   // and a real return again
    engine::Application::NotifyPause(false);
    Step();
    // Only the advert's own resume was skipped; the next real return offers an interstitial as
    // before.
    EXPECT_EQ(interstitialShows(), 2);
}

TEST_F(TriggersTest, TheMrecIsPlacedBelowThePopupAndAlwaysHidden)
{
    engine::Screen::SetSize(1080, 1920);
    Ready();
    engine::GameObject& popup = engine::GameObject::Create("popup");
    auto& displayer = popup.AddComponent<MediumBannerDisplayer>();
    // Ratios of 1 make the advert's size on screen equal to its nominal 300 by 250.
    MediumBannerDisplayer::CanvasRatios() = [] { return engine::Vector2{1.0f, 1.0f}; };
    ASSERT_TRUE(Ads::Mrec()->IsAvailable());
    const engine::Vector2 size = MediumBannerDisplayer::MediumRectBannerScreenSize();
    EXPECT_FLOAT_EQ(size.x, 300.0f);
    EXPECT_FLOAT_EQ(size.y, 250.0f);
    EXPECT_TRUE(displayer.TryToShow({800.0f, 1000.0f}));
    const auto positions = Records("position", MrecId);
    ASSERT_FALSE(positions.empty());
    // Centred across the screen: (1080 - 300) / 2 = 390.
    EXPECT_EQ(positions.back().value("x", -1), 390);
    EXPECT_EQ(positions.back().value("y", -1), 1335);

    // A ban hides it; the popup's close clears the wish, so lifting the ban brings nothing back.
    AdVisibilityBan panel("CP mini store is open");
    Ads::Instance()->AddVisibilityBanOnAds(panel);
    EXPECT_FALSE(Ads::Instance()->IsMrecVisible());
    displayer.Hide();
    Ads::Instance()->RemoveVisibilityBanOnAds(panel);
    EXPECT_FALSE(Ads::Instance()->IsMrecVisible());
    // The hook is static, so it is cleared here to keep these ratios out of later tests.
    MediumBannerDisplayer::CanvasRatios() = nullptr;
}

TEST_F(TriggersTest, TheSpinnerTurnsClockwiseAt120DegreesASecond)
{
    engine::GameObject& object = engine::GameObject::Create("spinner");
    object.AddComponent<engine::RectTransform>();
    object.AddComponent<ImageRotator>();
    // Ten frames of 0.1 make one second, which at 120 degrees a second is a third of a turn.
    pump->Run(10, 0.1);
    float z = object.GetTransform().LocalEulerAngles().z;
    // A clockwise turn of 120 degrees may be reported as 240, and 240 - 360 brings it back to
    // -120.
    if (z > 180.0f) z -= 360.0f;
    EXPECT_NEAR(z, -120.0f, 1.0f);
}

} // namespace
