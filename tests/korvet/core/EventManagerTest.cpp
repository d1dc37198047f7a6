/*
 * Exercises the event hub: ad emits that advance public counters, and game notifications that call
 * subscribers. Each test works on the one instance behind CreateInstance, which the fixture resets
 * around every test so that counters and subscriptions start empty. Subscribers are added through
 * event objects that hand back a token, and that token is what removes them again. Emits run their
 * subscribers on the calling thread, which the tests rely on when they check results right after
 * an emit.
 */
#include "korvet/core/events/EventManager.h"

#include "EngineTest.h"
#include "LogCapture.h"

#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using korvet::EventManager;

// Puts the hub's reset into the base fixture's ResetState hook, so counts left by one test cannot
// reach the next.
class EventManagerTest : public EngineTest {
protected:
    void ResetState() override { EventManager::ResetForTests(); }
    EventManager& Hub() { return *EventManager::CreateInstance(); }
};

// Pairs an emit method with the counter it must advance, both as pointers to members, so one loop
// can drive every row on the same hub.
struct CounterCase {
    const char* name;
    void (EventManager::*emit)();
    int EventManager::*counter;
};

TEST_F(EventManagerTest, EveryAdEmitAdvancesItsOwnCounterEvenWithoutSubscribers)
{
    const CounterCase cases[] = {
        {"ShowInterstitial", &EventManager::EmitShowInterstitial, &EventManager::ShowFullScreenBanner},
        {"CloseInterstitial", &EventManager::EmitCloseInterstitial, &EventManager::CloseFullScreenBanner},
        {"RewardedVideoReady", &EventManager::EmitRewardedVideoReady, &EventManager::RewardedVideoReady},
        {"RewardUser", &EventManager::EmitRewardUser, &EventManager::RewardUser},
        {"RewardCancelled", &EventManager::EmitRewardCancelled, &EventManager::RewardCancelled},
        {"DesiredInterstitial", &EventManager::EmitDesiredImpressionInterstitial, &EventManager::DesiredImpressionInterstitial},
        {"DesiredRewarded", &EventManager::EmitDesiredImpressionRewardedVideo, &EventManager::DesiredImpressionRewardedVideo},
        {"ImpressionInterstitial", &EventManager::EmitImpressionInterstitial, &EventManager::ImpressionInterstitial},
        {"ImpressionRewarded", &EventManager::EmitImpressionRewardedVideo, &EventManager::ImpressionRewardedVideo},
        {"ImpressionFastRewarded", &EventManager::EmitImpressionFastRewardedVideo, &EventManager::ImpressionFastRewardedVideo},
        {"ImpressionBanner", &EventManager::EmitImpressionBanner, &EventManager::ImpressionBanner},
        {"ImpressionMrec", &EventManager::EmitImpressionMrec, &EventManager::ImpressionMrec},
        {"ClickInterstitial", &EventManager::EmitClickInterstitial, &EventManager::ClickInterstitial},
        {"ClickBanner", &EventManager::EmitClickBanner, &EventManager::ClickBanner},
        {"ClickMrec", &EventManager::EmitClickMrec, &EventManager::ClickMrec},
    };
    EventManager& hub = Hub();
    for (const CounterCase& c : cases) {
        SCOPED_TRACE(c.name);
        (hub.*c.emit)();
        (hub.*c.emit)();
        EXPECT_EQ(hub.*c.counter, 2);
        int total = 0;
        for (const CounterCase& other : cases) total += hub.*other.counter;
        // The hub is not reset between rows, so the sum over all listed counters grows by two per
        // row: the third row has index 2 and expects 2 * 3 = 6. An emit that also moved another
        // listed counter would make the sum too high. The index comes from the address of c, which
        // is why the loop must take its rows by reference.
        EXPECT_EQ(total, 2 * static_cast<int>(&c - cases + 1)); // no other counter moved
    }
}

TEST_F(EventManagerTest, ImpressionSumCountsImpressionsOnlyNotRequestsClicksOrRewards)
{
    EventManager& hub = Hub();
    hub.EmitShowInterstitial();
    hub.EmitImpressionInterstitial(); // the ads layer raises both when an interstitial opens
    EXPECT_EQ(hub.ShowFullScreenBanner, 1);
    EXPECT_EQ(hub.ImpressionInterstitial, 1);

    hub.EmitImpressionBanner();
    hub.EmitImpressionMrec();
    hub.EmitImpressionRewardedVideo();
    hub.EmitImpressionFastRewardedVideo();
    hub.EmitDesiredImpressionInterstitial();
    hub.EmitClickBanner();
    hub.EmitRewardUser();
    // Five impressions were raised: interstitial, banner, mrec, rewarded and fast rewarded. The
    // show, desired, click and reward emits add nothing to the sum.
    EXPECT_EQ(hub.SumOfAdsImpressions(), 5);
    // The plain and the fast rewarded impression count together here, one each.
    EXPECT_EQ(hub.AllRewardedVideoImpressions(), 2);
}

TEST_F(EventManagerTest, AThrowingSubscriberIsLoggedAndTheOthersStillRunInOrder)
{
    EventManager& hub = Hub();
    // Subscribing and emitting through the interface reaches the same object as hub, so both names
    // can be mixed below.
    korvet::IEventManager& face = hub;
    std::vector<std::string> calls;
    face.GameRoundFinished().Add([&] { calls.push_back("first"); });
    face.GameRoundFinished().Add([&] {
        calls.push_back("throws");
        throw std::runtime_error("subscriber failed");
    });
    const engine::EventToken last = face.GameRoundFinished().Add([&] { calls.push_back("last"); });
    // Ad events must contain a throwing subscriber just as game events do, and this exception has
    // a different type from the one above.
    hub.OnClickBanner.Add([] { throw std::logic_error("ad subscriber failed"); });

    LogCapture capture;
    face.EmitGameRoundFinished();
    hub.EmitClickBanner();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "throws", "last"}));
    EXPECT_EQ(hub.ClickBanner, 1); // the counter runs first
    EXPECT_TRUE(capture.Contains("subscriber failed"));
    EXPECT_TRUE(capture.Contains("ad subscriber failed"));

    EXPECT_TRUE(face.GameRoundFinished().Remove(last));
    // The token was used up by the first removal, so a second one finds nothing and reports false
    // instead of failing.
    EXPECT_FALSE(face.GameRoundFinished().Remove(last));
}

TEST_F(EventManagerTest, GameNotificationsReachOnlyTheirOwnSubscribers)
{
    EventManager& hub = Hub();
    int started = 0, finished = 0, ended = 0;
    hub.GameRoundStarted().Add([&] { ++started; });
    hub.GameRoundFinished().Add([&] { ++finished; });
    hub.GameEnded().Add([&] { ++ended; });
    hub.EmitGameRoundStarted();
    hub.EmitGameRoundStarted();
    hub.EmitGameEnded();
    EXPECT_EQ(started, 2);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(ended, 1);
}

TEST_F(EventManagerTest, SubscribersMayBeAddedFromSeveralThreadsAtOnce)
{
    EventManager& hub = Hub();
    // A plain int is enough: the worker threads only store subscribers that refer to it, and the
    // increments happen in the emit after the joins.
    int calls = 0; // raised on this thread only
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&hub, &calls] {
            for (int i = 0; i < 100; ++i) {
                const engine::EventToken token = hub.GameRoundStarted().Add([&calls] { ++calls; });
                // Every second subscriber is removed at once, so removals also race with
                // additions. Each thread adds 100 and removes the 50 with odd i, which leaves 4 *
                // 50 = 200.
                if (i % 2 == 1) hub.GameRoundStarted().Remove(token);
            }
        });
    }
    // All threads must be done before the count is read, and before hub and calls, which they hold
    // by reference, go out of scope.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(hub.GameRoundStarted().Count(), 200u);
    hub.EmitGameRoundStarted();
    EXPECT_EQ(calls, 200);
}

TEST_F(EventManagerTest, LivesOnItsModuleObject)
{
    EXPECT_EQ(Hub().GetGameObject().GetName(), "Korvet - EventManager");
    EXPECT_EQ(EventManager::CreateInstance(), &Hub());
}

} // namespace
