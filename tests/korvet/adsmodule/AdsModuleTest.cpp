/*
 * Drives the Ads module against scripted adverts, a fake VIP source, a fake gate and an inventory
 * on a hand-set clock, and checks which units exist and whether the footer shows. Tests prepare
 * their sources, call Start, which passes the fixture's members to Ads::Initialize, and then step
 * frames with UntilReady or Wait, because set-up and rebuilds finish in later frames. Ads is
 * reached through statics, so it is reset before a test, and again per case where one test plays
 * several runs. The sources are passed by address and have to outlive the module's use of them.
 */
#include "korvet/adsmodule/Ads.h"

#include "korvet/ads/AdmobMediation.h"
#include "korvet/ads/EmptyUnits.h"
#include "korvet/adsmodule/KorvetAdsWrapper.h"
#include "korvet/adsmodule/NoAdsItem.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/data/DataCacheLite.h"
#include "korvet/core/time/TimeProvider.h"
#include "korvet/native/Native.h"
#include "korvet/playerdata/vip/VipStatusFake.h"
#include "korvet/playerdata/cloud/MockCloud.h"
#include "korvet/playerdata/inventory/Inventory.h"
#include "korvet/privacy/ConsentManager.h"
#include "korvet/remoteconfig/RemoteConfigSystemFake.h"
#include "sdk/ads/AdsSimulator.h"
#include "tests/korvet/ads/AdsTestSupport.h"
#include "tests/korvet/adsmodule/AdsModuleFakes.h"

#include <gtest/gtest.h>

namespace {

using namespace korvet;
using namespace korvet::testing;
using sdk::ads::RewardTiming;

// One device's inventory over an in-memory cloud and a hand-set clock.
struct Pocket {
    Pocket()
    {
        // The clock is set before Initialize, so that grants are dated from a known noon. Tests
        // reach an expiry by adding to NowLocalValue, not by waiting frames.
        time.NowLocalValue = DateTime::Utc(2026, 6, 1, 12);
        remote.initialFetchDone = true;
        inventory.Initialize(cloud, time, remote);
        remote.NotifyInitializationFinish();
    }
    // The three sources are declared before the inventory that is initialized with them, so they
    // are destroyed after it.
    MockDataCloud cloud;
    TimeProviderMock time;
    RemoteConfigSystemFake remote;
    Inventory inventory;
};

class AdsModuleTest : public AdsTest {
protected:
    void SetUp() override
    {
        AdsTest::SetUp();
        // Both singletons can survive a test, so what the last one left is dropped before this
        // test chooses its platform and scripts its adverts.
        Ads::ResetForTests();
        KorvetAdsWrapper::ResetForTests();
        Native::SetPlatform(Native::Platform::Android);
        remote.initialFetchDone = true;
        for (const char* id : {BannerId, MrecId, InterstitialId, RewardedId, FastRewardedId}) Script().Fill(0.1).For(id);
    }

    // Returns while the module is still Initializing, so the caller has to step frames before it
    // looks at the units. A null source means the module runs without it: with no VIP source, for
    // example, there is no VIP status to wait for.
    Ads& Start(IVipStatus* vipSource = nullptr, IInventory* inventory = nullptr)
    {
        Ads* ads = Ads::Instance();
        KorvetConfig korvet;
        ads->Initialize(android, ios, &remote, vipSource, inventory, &metrics, &gate, korvet);
        return *ads;
    }
    // Frames until the module is Ready (or a bound passes).
    void UntilReady(Ads& ads)
    {
        // The bound of 50 steps ends the loop for a set-up that never becomes Ready; the test then
        // fails on its own expectations instead of hanging.
        for (int i = 0; i < 50 && ads.Status() != ModuleStatus::Ready; ++i) Step();
        Wait(0.5);   // the adverts load
    }
    // Tells units built without adverts from normal ones by the dynamic type of the footer's
    // banner. It reads through Mediation(), which is null until the set-up has made the units, so
    // call it only after UntilReady.
    static bool Empty(const Ads& ads) { return dynamic_cast<EmptyBanner*>(ads.Mediation()->FooterBanner().get()) != nullptr; }

    AppDeclinationAndroid android = TestAndroidDeclination();
    AppDeclinationIOS ios;
    RemoteConfigSystemFake remote;
    VipStatusFake vip;
    FakeGate gate;
    FakeCustomEvents metrics;
    Pocket pocket;   // outlives the module, which goes in TearDown
};

// Eight runs cross four VIP states with a gate that is ready at once or late. An Error counts as
// finished, so only a VIP source still Initializing or a late gate holds the units back.
TEST_F(AdsModuleTest, UnitsAreMadeOnlyOnceVipAndTheGateHaveFinishedInAnyStatus)
{
    enum class Vip { None, Ready, Later, Error };
    struct Case {
        Vip vip;
        bool gateLater;
    } cases[] = {{Vip::None, false}, {Vip::Ready, false}, {Vip::Later, false}, {Vip::Error, false},
                 {Vip::None, true},  {Vip::Ready, true},  {Vip::Later, true},  {Vip::Error, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "vip " << static_cast<int>(c.vip) << " gate later " << c.gateLater);
        // Each case is a run of its own, so the part of SetUp that a restart undoes is repeated
        // here before Start.
        Restart();
        Ads::ResetForTests();
        Native::SetPlatform(Native::Platform::Android);
        for (const char* id : {BannerId, MrecId, InterstitialId, RewardedId}) Script().Fill(0.1).For(id);
        // None falls through to Initializing as well, which has no effect because that case passes
        // a null source to Start.
        vip.StatusValue = c.vip == Vip::Ready ? ModuleStatus::Ready : c.vip == Vip::Error ? ModuleStatus::Error : ModuleStatus::Initializing;
        gate.status = c.gateLater ? ModuleStatus::Initializing : ModuleStatus::Ready;
        Ads& ads = Start(c.vip == Vip::None ? nullptr : &vip);
        EXPECT_EQ(ads.Status(), ModuleStatus::Initializing);
        Wait(1.0);
        // With Vip::Error and a punctual gate this is false, so the mediation must exist after one
        // second; with Vip::Later it is true whatever the gate does.
        const bool waiting = c.vip == Vip::Later || c.gateLater;
        EXPECT_EQ(ads.Mediation() == nullptr, waiting);
        EXPECT_EQ(Ads::Footer() == nullptr, waiting);
        // Finishing VIP alone is enough only where the gate was ready from the start; with both
        // late the mediation is still null here.
        if (c.vip == Vip::Later) {
            vip.StatusValue = ModuleStatus::Ready;
            Wait(0.3);
            EXPECT_EQ(ads.Mediation() == nullptr, c.gateLater);   // now the gate's turn
        }
        // Changes nothing in the cases whose gate was already Ready; for the others it is the last
        // thing the set-up waits for.
        gate.status = ModuleStatus::Ready;
        UntilReady(ads);
        EXPECT_EQ(ads.Status(), ModuleStatus::Ready);
        ASSERT_NE(Ads::Footer(), nullptr);
        EXPECT_TRUE(ads.IsFooterVisible());   // ShowFooterOnAdModuleReady
        EXPECT_GT(ads.FooterHeightInPixels(), 0.0f);
    }
}

TEST_F(AdsModuleTest, FatalSetUpFailuresSetErrorAndABadRemoteRecordGivesDefaults)
{
    // The record has a word where a number belongs and also lacks its closing brace. The module
    // ends in Error because of the missing platform, yet Config() still answers, with the defaults
    // 10 and 0.8.
    remote.Initialize(RemoteConfigSystemFake::Values{{"AdsConfig", "{\"MinSecondsBetweenInterstitials\": \"soon\""}});
    Native::SetPlatform(Native::Platform::None);
    Ads& ads = Start();
    Wait(0.5);
    EXPECT_EQ(ads.Status(), ModuleStatus::Error);
    EXPECT_EQ(Ads::Footer(), nullptr);
    EXPECT_FLOAT_EQ(ads.Config()->Remote.MinSecondsBetweenInterstitials, 10.0f);
    EXPECT_FLOAT_EQ(ads.Config()->Remote.NewGameInterstitialProbability, 0.8f);
}

TEST_F(AdsModuleTest, TheNoAdsItemAtStartLeavesOnlyTheRewardedAdvert)
{
    // Granted before Start, so the very first units are already made without adverts and no
    // rebuild is involved. The footer object still exists, but its Show refuses and its height is
    // zero.
    pocket.inventory.AddItem(Ads::ItemNoAds, 1);
    Ads& ads = Start(nullptr, &pocket.inventory);
    UntilReady(ads);
    ASSERT_NE(Ads::Footer(), nullptr);
    EXPECT_FALSE(ads.AreAdsAllowed());
    EXPECT_FALSE(Ads::Footer()->Show());
    EXPECT_FLOAT_EQ(ads.FooterHeightInPixels(), 0.0f);
    EXPECT_TRUE(Ads::Rewarded()->IsAvailable());
    bool rewarded = false;
    Script().Fill(0.1).Player(0.5, RewardTiming::BeforeClose).For(RewardedId);
    // The first action is the reward and the other four stay empty. The player lasts 0.5, so the
    // wait of 1.0 below covers the reward and the close.
    EXPECT_TRUE(Ads::Rewarded()->Show({[&] { rewarded = true; }, {}, {}, {}, {}}));
    Wait(1.0);
    EXPECT_TRUE(rewarded);
}

TEST_F(AdsModuleTest, RebuildsFollowOnlyAChangeOfTheAnswerAndWaitForAnOpenAdvert)
{
    Ads& ads = Start(nullptr, &pocket.inventory);
    UntilReady(ads);
    // Kept only to compare addresses: a different footer later means the units were rebuilt. It
    // must not be dereferenced once a rebuild may have happened.
    const FooterAd* first = Ads::Footer();
    AdVisibilityBan popup("NewGame popup");
    Ads::Footer()->AddVisibilityBan(popup);

    pocket.inventory.AddItem("coins", 5);   // not the answer: the units stay
    Wait(0.3);
    EXPECT_EQ(Ads::Footer(), first);

    // A no-ads grant while a rewarded advert plays waits for its close, and the reward arrives.
    Script().Fill(0.1).Player(1.0, RewardTiming::BeforeClose).For(RewardedId);
    Wait(0.3);
    int rewards = 0;
    ASSERT_TRUE(Ads::Rewarded()->Show({[&] { ++rewards; }, {}, {}, {}, {}}));
    Wait(0.2);
    pocket.inventory.AddItem(Ads::ItemNoAds, 1);
    // A second inventory change while the rebuild is pending must neither force it through under
    // the open advert nor cancel it.
    pocket.inventory.AddItem("coins", 5);
    Wait(0.3);
    EXPECT_EQ(Ads::Footer(), first);
    EXPECT_TRUE(ads.IsRebuilding());
    // About 0.5 of the 1.0 second advert has played by now, so this wait covers its close and
    // leaves a second for the rebuild.
    Wait(1.5);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(ads.IsRebuilding());
    EXPECT_NE(Ads::Footer(), first);
    EXPECT_TRUE(Empty(ads));
    EXPECT_TRUE(Ads::Footer()->HoldsBan(popup));   // the popup's ban passed over

    // A temporary item twice: one item that ends two hours after the first grant; then adverts return.
    InventoryAdsExtension::AddNoAdsItem(pocket.inventory);
    // The item from the earlier grant is still held, so adding it again leaves one and not two.
    EXPECT_EQ(pocket.inventory.GetItemsCount(Ads::ItemNoAds), 1);
    InventoryAdsExtension::RemoveNoAdsItem(pocket.inventory);
    Wait(0.5);
    EXPECT_FALSE(Empty(ads));
    InventoryAdsExtension::AddTemporaryNoAdsItem(pocket.inventory);
    // The clock goes from 12:00 to 12:30. The second grant must not move the end, which stays at
    // 14:00 and does not become 14:30.
    pocket.time.NowLocalValue = pocket.time.NowLocalValue + TimeSpan::FromSeconds(30 * 60.0);
    InventoryAdsExtension::AddTemporaryNoAdsItem(pocket.inventory);
    EXPECT_EQ(pocket.inventory.GetTemporaryItems().size(), 1u);
    Wait(0.5);
    EXPECT_TRUE(Empty(ads));
    // Now 13:59, one minute before the end, so the units are still the empty ones.
    pocket.time.NowLocalValue = pocket.time.NowLocalValue + TimeSpan::FromSeconds(89 * 60.0);
    pocket.inventory.Update();
    Wait(0.5);
    EXPECT_TRUE(Empty(ads));
    // Now 14:01. Had the second grant prolonged the item to 14:30, adverts would still be off
    // here, so this step tells the two apart.
    pocket.time.NowLocalValue = pocket.time.NowLocalValue + TimeSpan::FromSeconds(2 * 60.0);
    // Called after the clock has moved, so that the inventory can drop what has ended and the
    // module sees a changed answer.
    pocket.inventory.Update();
    Wait(0.5);
    EXPECT_FALSE(Empty(ads));
    EXPECT_TRUE(ads.AreAdsAllowed());
    Ads::Footer()->RemoveVisibilityBan(popup);
    EXPECT_TRUE(ads.IsFooterVisible());   // the game's wish passed over too
}

TEST_F(AdsModuleTest, TheMrecAndTheGdprConsentBanTheFooter)
{
    StartConsent("FR", true);
    Ads& ads = Start();
    UntilReady(ads);
    EXPECT_TRUE(ads.IsFooterVisible());
    ASSERT_TRUE(Ads::Mrec()->Show(100, 500, false));
    EXPECT_FALSE(ads.IsFooterVisible());
    Ads::Mrec()->Hide();
    EXPECT_TRUE(ads.IsFooterVisible());

    ConsentManager::Instance()->RemoveConsent(false);
    EXPECT_FALSE(ads.IsFooterVisible());
    // Asking again under the ban only records the wish, so the footer stays hidden until consent
    // is given.
    Ads::Footer()->Show();
    EXPECT_FALSE(ads.IsFooterVisible());
    ConsentManager::Instance()->GiveConsent();
    EXPECT_TRUE(ads.IsFooterVisible());
}

// The records an earlier run left, read by a run in France: the footer follows the answer recorded.
TEST_F(AdsModuleTest, AConsentWithdrawnInAnEarlierRunKeepsTheFooterHiddenAndNoAnswerDoesNot)
{
    // Each run is in France, so the United States case shows that a withdrawal recorded by another
    // provider bans the footer too. The last case has acceptance but no European answer, and that
    // is not taken for a refusal.
    struct Case {
        const char* what;
        const char* providerKey;   // the consent record the earlier run left, beside accepted terms
        bool given;
        bool banned;
    } cases[] = {
        {"withdrawn in Europe", GdprConsentProvider::GDPR_DATA_KEY, false, true},
        {"given in Europe", GdprConsentProvider::GDPR_DATA_KEY, true, false},
        {"withdrawn in the United States", CcpaConsentProvider::CCPA_DATA_KEY, false, true},
        {"accepted elsewhere, never asked in Europe", DefaultConsentProvider::DEFAULT_CONSENT_PROVIDER_PREFS_KEY, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        Ads::ResetForTests();
        Native::SetPlatform(Native::Platform::Android);
        for (const char* id : {BannerId, MrecId, InterstitialId, RewardedId}) Script().Fill(0.1).For(id);
        // The terms are accepted in each case, so a ban can come only from the provider's record
        // saved next. Both are stored before the ConsentManager is created and initialized.
        ConsentData accepted;
        accepted.ConsentGiven = true;
        DataCache::SaveData(ConsentManager::DataPrefsKey, accepted, true);
        ConsentData answer;
        answer.ConsentGiven = c.given;
        DataCacheLite::SaveData(c.providerKey, answer);
        Native::SetCountryCodeSetting("FR");
        ConsentManager::CreateInstance()->Initialize();
        ASSERT_TRUE(ConsentManager::Instance()->AreTermsAccepted());

        Ads& ads = Start();
        UntilReady(ads);
        ASSERT_NE(Ads::Footer(), nullptr);
        EXPECT_EQ(Ads::Footer()->HoldsBan(ads.GdprBan()), c.banned);
        EXPECT_EQ(ads.IsFooterVisible(), !c.banned);
        // The ban leaves the wish alone, so the footer is still wanted in the withdrawn cases
        // although it is hidden.
        EXPECT_TRUE(Ads::Footer()->UnitWantsToBeShown);
        if (!c.banned) {
            // Withdrawn now, the footer goes at once.
            ConsentManager::Instance()->GiveConsent();
            // Consent was given just before, which makes this a change of answer even in the run
            // that was never asked in Europe.
            ConsentManager::Instance()->RemoveConsent(false);
            EXPECT_FALSE(ads.IsFooterVisible());
        }
    }
}

TEST_F(AdsModuleTest, AChangeBeforeTheSetUpIsIgnoredAndTheSetUpReadsTheAnswer)
{
    // Holds the set-up back, so the grant below arrives after Initialize but before there are
    // units. The answer therefore has to be read when the units are made, not when Initialize is
    // called.
    gate.status = ModuleStatus::Initializing;
    Ads& ads = Start(nullptr, &pocket.inventory);
    pocket.inventory.AddItem(Ads::ItemNoAds, 1);   // no mediation yet: nothing to rebuild
    Wait(0.3);
    gate.status = ModuleStatus::Ready;
    UntilReady(ads);
    EXPECT_TRUE(Empty(ads));
}

TEST_F(AdsModuleTest, AVipBenefitWithoutAdvertsRebuildsTheUnits)
{
    VipStatusFake& vipReady = vip;
    vipReady.StatusValue = ModuleStatus::Ready;
    Ads& ads = Start(&vipReady);
    UntilReady(ads);
    EXPECT_FALSE(Empty(ads));
    // Set before the event is raised, so that a listener reading the answer on the grant already
    // finds adverts switched off.
    vipReady.NoAds = true;
    vipReady.OnVipGranted().Invoke("vip_week");
    Wait(0.5);
    EXPECT_TRUE(Empty(ads));
    EXPECT_FALSE(ads.AreAdsAllowed());
}

} // namespace
