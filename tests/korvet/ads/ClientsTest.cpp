/*
 * Runs the ad clients, and the units built on them, against scripted SDK answers and checks the
 * SDK's own records of loads, bids and created objects. The first tests cover how a banner load
 * gets its Amazon bid, and one covers how iOS answers find their client. The later ones inject
 * faults through the simulator and check that events are not counted twice, that retries still
 * work, and that no SDK object stays alive after the units are destroyed.
 */
#include "korvet/ads/AndroidAdClients.h"

#include "engine/render/Screen.h"
#include "korvet/ads/AdmobInterstitial.h"
#include "korvet/ads/AdmobRewarded.h"
#include "korvet/ads/AdmobViewUnits.h"
#include "korvet/ads/IosAdClients.h"
#include "korvet/core/events/EventManager.h"
#include "korvet/native/Native.h"
#include "sdk/ads/AdsSimulator.h"
#include "tests/korvet/ads/AdsTestSupport.h"

#include <thread>

namespace {

using namespace korvet;
using korvet::testing::AmazonSlotId;
using korvet::testing::BannerId;
using korvet::testing::InterstitialId;
using korvet::testing::RewardedId;
using korvet::testing::Script;
using sdk::ads::BidScript;
using sdk::ads::Simulator;

class ClientsTest : public korvet::testing::AdsTest {
protected:
    // With no load on record this returns a null value, which differs from the empty object that a
    // plain load carries, so a missing load cannot pass for a plain one. It relies on the record
    // having an "extras" entry.
    static nlohmann::json LastLoadExtras()
    {
        const auto loads = Records("load", BannerId);
        return loads.empty() ? nlohmann::json() : loads.back()["extras"];
    }
};

TEST_F(ClientsTest, TheFirstBannerLoadIsPlainAndLaterOnesCarryAnAmazonBidWithTheUsPrivacyString)
{
    for (bool consent : {true, false}) {
        SCOPED_TRACE(consent ? "consent" : "no consent");
        // Both rounds count records from zero, so the log and the scripts of the first must be
        // gone before the second begins.
        Restart();
        StartConsent("US", consent);
        Script().Fill(0.2).For(BannerId);
        Script().Bid(BidScript::Result::Bid).For(AmazonSlotId);
        AdmobBannerClient client(BannerId, AmazonSlotId);
        client.LoadAd();
        Wait(0.5);
        EXPECT_EQ(LastLoadExtras(), nlohmann::json::object());
        EXPECT_TRUE(Records("bid_request").empty());
        client.LoadAd();
        EXPECT_EQ(Records("load", BannerId).size(), 1u) << "the request waits for the bid";
        Wait(0.5);
        const auto bids = Records("bid_request");
        ASSERT_EQ(bids.size(), 1u);
        // The two strings differ only in their third character, the opt-out flag: N with consent,
        // Y without.
        EXPECT_EQ(bids[0]["targets"]["us_privacy"], consent ? "1YNN" : "1YYN");
        EXPECT_EQ(LastLoadExtras()["amazon_bid"], "amzn_b_1");
        client.LoadAd();
        Wait(0.5);
        // Two of the three loads asked for a bid, so a single live request shows that the earlier
        // one was freed.
        EXPECT_EQ(Simulator::LiveObjects("amazon_request"), 1) << "each load ends the previous request";
        client.Destroy();
        EXPECT_EQ(Simulator::LiveObjects(), 0);
    }
}

TEST_F(ClientsTest, InTheEditorOrWithoutASlotEveryBannerLoadIsPlain)
{
    // Each round tests one condition alone: the editor round does pass a slot, and the other round
    // leaves the platform as the restart set it. Three loads are needed because the first is plain
    // in any case; only from the second on could a bid appear.
    for (bool editor : {true, false}) {
        SCOPED_TRACE(editor ? "editor" : "no slot");
        Restart();
        if (editor) Native::SetPlatform(Native::Platform::Editor);
        Script().Fill(0.2).For(BannerId);
        AdmobBannerClient client(BannerId, editor ? AmazonSlotId : "");
        for (int i = 0; i < 3; ++i) {
            client.LoadAd();
            Wait(0.5);
        }
        EXPECT_EQ(Records("load", BannerId).size(), 3u);
        EXPECT_TRUE(Records("bid_request").empty());
        EXPECT_EQ(LastLoadExtras(), nlohmann::json::object());
        client.Destroy();
    }
}

TEST_F(ClientsTest, APhoneBidsFor320By50AndAnyOtherDeviceFor728By90)
{
    struct Case { engine::DeviceClass device; Native::Platform platform; int width, height; };
    // The last row shows that the device class alone does not decide: in the editor even a phone
    // gets the 728 by 90 size, while a desktop run follows the device class.
    for (const Case& c : {Case{engine::DeviceClass::Phone, Native::Platform::Android, 320, 50},
                          Case{engine::DeviceClass::Tablet, Native::Platform::Android, 728, 90},
                          Case{engine::DeviceClass::Phone, Native::Platform::Desktop, 320, 50},
                          Case{engine::DeviceClass::Phone, Native::Platform::Editor, 728, 90}}) {
        Restart();
        engine::Screen::SetDeviceClass(c.device);
        Native::SetPlatform(c.platform);
        AdmobBannerClient client(BannerId, AmazonSlotId);
        EXPECT_EQ(client.AmazonBannerWidth(), c.width);
        EXPECT_EQ(client.AmazonBannerHeight(), c.height);
        client.Destroy();
    }
}

TEST_F(ClientsTest, ABidThatNeverAnswersIsGivenUpAfterFiveSeconds)
{
    Script().Fill(0.2).For(BannerId);
    Script().Bid(BidScript::Result::Hang).For(AmazonSlotId);
    AdmobBannerClient client(BannerId, AmazonSlotId);
    client.LoadAd();
    Wait(0.5);
    client.LoadAd();
    // The bid is asked for at 0.5 s. After 4.5 s more the load is still held back; one second
    // later the five-second limit has passed and the load goes out without a bid.
    Wait(4.5);
    EXPECT_EQ(Records("load", BannerId).size(), 1u);
    Wait(1.0);
    ASSERT_EQ(Records("load", BannerId).size(), 2u);
    EXPECT_EQ(LastLoadExtras(), nlohmann::json::object());
    client.Destroy();
}

TEST_F(ClientsTest, IosAnswersReachTheClientWhoseHandleTheyCarry)
{
    Script().Fill(0.5).For("ios/first");
    // The second client is asked last but answers first, at 0.2 s against 0.5 s, so an answer
    // matched by order of request instead of by handle would reach the wrong client.
    Script().NoFill(0.2).For("ios/second");
    IosInterstitialClient first("ios/first");
    IosInterstitialClient second("ios/second");
    std::vector<std::string> seen;
    std::mutex mutex;
    auto record = [&](std::string what) {
        // Four handlers share the list, and the lock keeps it whole should they run on different
        // threads.
        std::lock_guard lock(mutex);
        seen.push_back(std::move(what));
    };
    first.OnAdLoaded().Add([&] { record("first loaded"); });
    first.OnAdFailedToLoad().Add([&](const std::string&) { record("first failed"); });
    second.OnAdLoaded().Add([&] { record("second loaded"); });
    second.OnAdFailedToLoad().Add([&](const std::string&) { record("second failed"); });
    first.LoadAd();
    second.LoadAd();
    Wait(1.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"second failed", "first loaded"}));
    EXPECT_TRUE(first.IsLoaded());
    EXPECT_EQ(first.GetMediationAdapterClassName(), "com.example.ScriptedAdapter");
    first.Destroy();
    second.Destroy();
    EXPECT_EQ(Simulator::LiveObjects(), 0);
}

// ---- Injected faults ---------------------------------------------------------------------------

TEST_F(ClientsTest, LateDeliveriesToDestroyedUnitsAndClientsChangeNothing)
{
    // The three fault fields, as these tests use them, are deliveries to destroyed objects, a
    // doubled close, and the name of an SDK call that throws.
    Simulator::SetFaults({true, false, ""});
    Script().Fill(1.0).For(InterstitialId);
    Script().Fill(1.0).For(BannerId);
    Script().Fill(1.0).For(RewardedId);
    Script().Fill(0.2).Player(1.0, sdk::ads::RewardTiming::Never, true).For(korvet::testing::MrecId);
    auto interstitial = AdmobInterstitial::Create([] { return std::make_shared<AdmobInterstitialClient>(InterstitialId, ""); });
    auto banner = AdmobBanner::Create(std::make_shared<AdmobBannerClient>(BannerId, ""), 0, 0);
    auto rewarded = AdmobRewarded::Create([] { return std::make_shared<AdmobRewardedClient>(RewardedId); });
    auto mrec = AdmobMrec::Create(std::make_shared<AdmobMrecClient>(korvet::testing::MrecId), 0, 0);
    banner->SetVisibility(true);
    // This runs 3 frames, or 0.3 s: enough for the mrec's load at 0.2 s, while the other three
    // loads, due at 1.0 s, are still on their way when their units are destroyed.
    Wait(0.25);
    mrec->SetVisibility(true);   // its click is on its way when the unit goes
    interstitial->DestroyAdUnit();
    banner->DestroyAdUnit();
    rewarded->DestroyAdUnit();
    mrec->DestroyAdUnit();
    Wait(30.0);   // the loads and the click still arrive, at destroyed objects
    const EventManager& hub = *EventManager::Instance();
    EXPECT_EQ(hub.ImpressionBanner + hub.RewardedVideoReady + hub.ClickMrec, 0);
    EXPECT_EQ(Records("create").size(), 4u) << "no retry and no reload";
    EXPECT_EQ(Simulator::LiveObjects(), 0);
    EXPECT_TRUE(Simulator::Violations().empty());
}

TEST_F(ClientsTest, ADoubleCloseEndsTheShowOnce)
{
    Simulator::SetFaults({false, true, ""});
    Script().Fill(0.2).Player(1.0).For(InterstitialId);
    Script().Fill(0.2).Player(1.0, sdk::ads::RewardTiming::BeforeClose).For(RewardedId);
    auto interstitial = AdmobInterstitial::Create([] { return std::make_shared<AdmobInterstitialClient>(InterstitialId, ""); });
    auto rewarded = AdmobRewarded::Create([] { return std::make_shared<AdmobRewardedClient>(RewardedId); });
    Wait(0.5);
    int closes = 0, rewards = 0;
    ASSERT_TRUE(interstitial->Show([&] { ++closes; }));
    Wait(2.0);
    RewardedAdCallbacks callbacks;
    callbacks.OnRewardUser = [&] { ++rewards; };
    ASSERT_TRUE(rewarded->Show(callbacks));
    Wait(3.0);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(rewards, 1);
    // This count comes from the interstitial; a rewarded show does not raise it.
    EXPECT_EQ(EventManager::Instance()->CloseFullScreenBanner, 1);
    // Two objects are the first one and its reload after the close. A second close handled in full
    // would reload again and make a third.
    EXPECT_EQ(Records("create", InterstitialId).size(), 2u);
    EXPECT_EQ(Records("create", RewardedId).size(), 2u);
    interstitial->DestroyAdUnit();
    rewarded->DestroyAdUnit();
    EXPECT_EQ(Simulator::LiveObjects(), 0);
    EXPECT_TRUE(Simulator::Violations().empty());
}

TEST_F(ClientsTest, AThrowingSdkCallDuringALoadIsRetriedLater)
{
    Script().Fill(0.2).Player(1.0).For(RewardedId);
    auto rewarded = AdmobRewarded::Create([] { return std::make_shared<AdmobRewardedClient>(RewardedId); });
    Wait(0.5);
    ASSERT_TRUE(rewarded->IsLoaded());
    // The fault is set after the first load has succeeded, so it hits only the reload that follows
    // the close.
    Simulator::SetFaults({false, false, "LoadAd"});
    ASSERT_TRUE(rewarded->Show({}));   // the reload after this close throws
    Wait(3.0);
    EXPECT_FALSE(rewarded->IsLoaded());
    Simulator::SetFaults({});
    Wait(10.0);
    EXPECT_TRUE(rewarded->IsLoaded()) << "the retry timer took over";
    rewarded->DestroyAdUnit();
    Wait(1.0);
    EXPECT_EQ(Simulator::LiveObjects(), 0);
    EXPECT_TRUE(Simulator::Violations().empty());
}

TEST_F(ClientsTest, DeliveriesFromAnotherThreadsLoadDoNotRace)
{
    Script().Fill(0.1).For(BannerId);
    auto banner = AdmobBanner::Create(std::make_shared<AdmobBannerClient>(BannerId, ""), 0, 0);
    // The other thread reads the loaded state while this one starts the load and takes its
    // delivery. The checks below show only that the load arrived; a data race would need a tool
    // such as ThreadSanitizer to be seen.
    std::thread other([&] { for (int i = 0; i < 50; ++i) (void)banner->IsLoaded(); });
    banner->SetVisibility(true);
    Wait(1.0);
    // The thread uses the banner by reference, and destroying a std::thread that was not joined
    // ends the program, so nothing between its start and this join may return early.
    other.join();
    EXPECT_TRUE(banner->IsLoaded());
    banner->DestroyAdUnit();
}

} // namespace
