/*
 * Drives the debug page through the life of the ads module: before it exists, while it waits, and
 * once it is ready. The texts are static and the buttons belong to the page, but both look up the
 * module when they are called, so one page stays usable throughout. The fixture supplies the
 * module's dependencies, and the gate decides when the module may go on.
 */
#include "korvet/adsmodule/AdsDebugMenu.h"

#include "engine/core/GameObject.h"
#include "korvet/adsmodule/Ads.h"
#include "korvet/adsmodule/KorvetAdsWrapper.h"
#include "korvet/native/Native.h"
#include "korvet/remoteconfig/RemoteConfigSystemFake.h"
#include "sdk/ads/AdsSimulator.h"
#include "tests/korvet/ads/AdsTestSupport.h"
#include "tests/korvet/adsmodule/AdsModuleFakes.h"

#include <gtest/gtest.h>

namespace {

using namespace korvet;
using namespace korvet::testing;

class AdsDebugMenuTest : public AdsTest {
protected:
    void SetUp() override
    {
        AdsTest::SetUp();
        // The module is a shared instance, and the test first expects it not to exist.
        Ads::ResetForTests();
        Native::SetPlatform(Native::Platform::Android);
        remote.initialFetchDone = true;
        for (const char* id : {BannerId, MrecId, InterstitialId, RewardedId}) Script().Fill(0.1).Player(0.3).For(id);
    }
    AdsDebugMenu& Page() { return engine::GameObject::Create("page").AddComponent<AdsDebugMenu>(); }

    // The footer is not shown on ready, so its later visibility is due to the page's button.
    AppDeclinationAndroid android = TestAndroidDeclination(false, false);
    AppDeclinationIOS ios;
    RemoteConfigSystemFake remote;
    FakeGate gate;
};

TEST_F(AdsDebugMenuTest, TheStatusReadsTheModulesStageAndTheButtonsActOnTheWrappersOfTheMoment)
{
    AdsDebugMenu& page = Page();
    EXPECT_NE(AdsDebugMenu::InfoText().find("STATUS: Ads module not instantiated"), std::string::npos);
    page.ShowFooter();   // nothing to act on: nothing happens
    EXPECT_FALSE(page.ShowInterstitial());

    // Holds the module before the mediation stage, so that the waiting texts can be read after
    // Initialize.
    gate.status = ModuleStatus::Initializing;
    Ads::Instance()->Initialize(android, ios, &remote, nullptr, nullptr, nullptr, &gate, KorvetConfig{});
    EXPECT_NE(AdsDebugMenu::InfoText().find("STATUS: Mediation not initialized"), std::string::npos);
    EXPECT_EQ(AdsDebugMenu::UnitIdsText(), "\n");   // no wrapper yet
    gate.status = ModuleStatus::Ready;
    // Ends after 50 steps at the latest, so a module that never gets ready fails the checks below
    // instead of hanging.
    for (int i = 0; i < 50 && Ads::Instance()->Status() != ModuleStatus::Ready; ++i) Step();
    Wait(0.5);
    EXPECT_NE(AdsDebugMenu::InfoText().find("Mediation"), std::string::npos);
    EXPECT_NE(AdsDebugMenu::UnitIdsText().find(BannerId), std::string::npos);
    EXPECT_NE(AdsDebugMenu::ConfigsText().find("NewGame: 0.8"), std::string::npos);

    page.ShowFooter();
    EXPECT_TRUE(Ads::Instance()->IsFooterVisible());
    EXPECT_TRUE(page.ShowMrecAtCustomPosition());
    EXPECT_NE(AdsDebugMenu::BansText().find("Ban: MRec is shown."), std::string::npos);
    EXPECT_FALSE(page.ShowMrecAtCustomPosition());   // already visible: not moved
    page.HideMrec();

    // The interstitial: the probability always passes, the spacing still holds.
    EXPECT_TRUE(page.ShowInterstitial());
    // The scripted advert plays for 0.3 s, so it has closed by then.
    Wait(1.0);
    EXPECT_FALSE(Ads::Instance()->IsFullScreenAdShowing());
    Wait(0.5);   // loaded again, but within 10 s of the last one
    EXPECT_FALSE(page.ShowInterstitial());
}

} // namespace
