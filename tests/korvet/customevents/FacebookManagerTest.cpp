/*
 * These tests follow an event from LogAppEvent through the manager's stored queue to the social
 * SDK, and from DefaultFrameworks to all three SDKs. Events are queued and saved first, then
 * passed on by the frame loop once the SDK has started, so a test must run frames before it looks
 * at what the SDK received. The SDKs, managers and consent settings are shared by the whole
 * process, which is why Reset() runs before and after each test.
 */
#include "korvet/customevents/FacebookManager.h"

#include "korvet/core/data/DataCache.h"
#include "korvet/customevents/DefaultFrameworks.h"
#include "korvet/native/Native.h"
#include "korvet/privacy/ConsentManager.h"
#include "korvet/privacy/ConsentUtilities.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/platform/AnalyticsCollection.h"
#include "sdk/attribution/Attribution.h"
#include "sdk/crashreporting/CrashReporting.h"
#include "sdk/social/Social.h"
#include "tests/korvet/support/LibraryTest.h"

using korvet::FacebookManager;
using korvet::ModuleStatus;

namespace {

class SocialQueue : public korvet::testing::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        Reset();
    }
    void TearDown() override
    {
        // Runs before the base class tears down, in the reverse order of SetUp.
        Reset();
        LibraryTest::TearDown();
    }
    static void Reset()
    {
        sdk::Social::ResetForTests();
        sdk::Analytics::ResetForTests();
        sdk::AnalyticsCollection::SetAnalyticsCollectionEnabled(true);   // the analytics SDK collects only when on
        FacebookManager::ResetForTests();
        korvet::DefaultFrameworks::ResetForTests();
        korvet::ConsentManager::ResetForTests();
        korvet::Native::SetCountryCodeSetting(std::nullopt);
        korvet::ConsentUtilities::ResetForTests();
    }

    // A new run: a new manager over the stored queue, and an SDK that starts afresh.
    FacebookManager& Restart()
    {
        if (FacebookManager* previous = FacebookManager::Instance()) engine::Destroy(&previous->GetGameObject());
        RunFrames(1);
        FacebookManager::ResetForTests();
        sdk::Social::ResetForTests();
        return *FacebookManager::CreateInstance();
    }

    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const auto& event : sdk::Social::Events()) names.push_back(event.name);
        return names;
    }

    static void GiveConsent(bool given)
    {
        // The country has to be set before Initialize(), which reads it to decide. For the other
        // case the automatic consent is then withdrawn again.
        korvet::Native::SetCountryCodeSetting("US");   // consent given automatically
        korvet::ConsentManager* consent = korvet::ConsentManager::CreateInstance();
        consent->Initialize();
        if (!given) consent->RemoveConsent();
    }
};

} // namespace

TEST_F(SocialQueue, EarlyEventsWaitForTheSdkAndPassInOrderOnce)
{
    FacebookManager& manager = *FacebookManager::CreateInstance();
    // Logged even before Initialize(), so the queue must accept events in any state.
    manager.LogAppEvent("before_init");
    manager.Initialize();
    EXPECT_EQ(manager.Status(), ModuleStatus::Initializing);
    manager.LogAppEvent("second");
    manager.LogAppEvent("third", {{"level", 3}});
    EXPECT_EQ(manager.LoadData()->EventsQueue.size(), 3u);   // stored at once: a quit now loses nothing
    RunFrames(2);
    EXPECT_EQ(manager.Status(), ModuleStatus::Ready);
    EXPECT_EQ(Names(), (std::vector<std::string>{"before_init", "second", "third"}));
    EXPECT_EQ(sdk::Social::Events()[2].parameters.at("level"), 3);
    EXPECT_TRUE(manager.LoadData()->EventsQueue.empty());
    // Further frames must not pass the same events on again.
    RunFrames(3);
    EXPECT_EQ(sdk::Social::Events().size(), 3u);

    manager.Initialize();   // a second call changes nothing
    EXPECT_EQ(sdk::Social::InitCount(), 1);
}

TEST_F(SocialQueue, AQueueLeftByAQuitIsPassedOnInTheNextRun)
{
    FacebookManager& first = *FacebookManager::CreateInstance();
    // The start never finishes, so the events stay in the stored queue however many frames run.
    // Restart() resets the SDK, and the next start can succeed.
    sdk::Social::SetScript({sdk::Outcome::Hang, {}});
    first.Initialize();
    first.LogAppEvent("kept_1");
    first.LogAppEvent("kept_2");
    RunFrames(3);
    EXPECT_EQ(first.LoadData()->EventsQueue.size(), 2u);

    FacebookManager& second = Restart();
    second.Initialize();
    RunFrames(3);
    EXPECT_EQ(Names(), (std::vector<std::string>{"kept_1", "kept_2"}));
    EXPECT_TRUE(second.LoadData()->EventsQueue.empty());
}

TEST_F(SocialQueue, AnEventTheSdkRefusesIsDroppedAndTheRestPass)
{
    // The refused event stands between two good ones, which shows both that it does not block the
    // queue and that it is not kept for another try.
    sdk::Social::SetFailingEventForTests("bad");
    FacebookManager& manager = *FacebookManager::CreateInstance();
    manager.Initialize();
    RunFrames(3);
    for (const char* name : {"a", "bad", "b"}) manager.LogAppEvent(name);
    RunFrames(1);
    RunFrames(1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(manager.QueueForTests().EventsQueue.empty());
}

TEST_F(SocialQueue, AFailedStartIsAnErrorAndTheFrameworksAreNotReady)
{
    sdk::Social::SetScript({sdk::Outcome::Fail, {}});
    FacebookManager& manager = *FacebookManager::CreateInstance();
    korvet::DefaultFrameworks& frameworks = *korvet::DefaultFrameworks::CreateInstance();
    frameworks.Initialize(&manager);
    manager.Initialize();
    // Checked while the start is still pending: not ready yet, though not an error either.
    EXPECT_FALSE(frameworks.AreFrameworksReady());
    RunFrames(3);
    // The manager's error becomes the status of the frameworks, and the failure is also reported
    // as a non-fatal error.
    EXPECT_EQ(manager.Status(), ModuleStatus::Error);
    EXPECT_EQ(frameworks.Status(), ModuleStatus::Error);
    EXPECT_FALSE(frameworks.AreFrameworksReady());
    ASSERT_FALSE(sdk::CrashReporting::NonFatals().empty());
}

TEST_F(SocialQueue, AutomaticLoggingAndAdvertiserTrackingFollowConsent)
{
    for (const bool consent : {false, true}) {
        SCOPED_TRACE(consent);
        // Each pass needs a clean state, as the pass before ended with its consent turned round.
        Reset();
        // The choice is in place before the manager starts, so the first two checks cover the
        // value taken at the start and the last two a change made later.
        GiveConsent(consent);
        FacebookManager& manager = Restart();
        manager.Initialize();
        RunFrames(3);
        EXPECT_EQ(sdk::Social::AutoLogAppEvents(), consent);
        EXPECT_EQ(sdk::Social::AdvertiserTracking(), consent);
        korvet::ConsentManager* manager2 = korvet::ConsentManager::Instance();
        if (consent) manager2->RemoveConsent();
        else manager2->GiveConsent();
        // No frame runs after the change, so the flags must follow the consent event at once.
        EXPECT_EQ(sdk::Social::AutoLogAppEvents(), !consent);
        EXPECT_EQ(sdk::Social::AdvertiserTracking(), !consent);
    }
}

TEST_F(SocialQueue, ADamagedQueueRecordIsReportedAndTheQueueStartsEmpty)
{
    // This decodes and parses well, but the queue is a number where a list belongs, so the failure
    // comes only when the record is read into its type.
    korvet::DataCache::SaveString(FacebookManager::DataId, korvet::DataCache::EncodeBase64("{\"EventsQueue\": 7}"), true);
    FacebookManager& manager = *FacebookManager::CreateInstance();
    manager.Initialize();
    RunFrames(3);
    EXPECT_EQ(manager.Status(), ModuleStatus::Ready);
    EXPECT_TRUE(manager.QueueForTests().EventsQueue.empty());
    ASSERT_FALSE(sdk::CrashReporting::NonFatals().empty());
    // The damaged text is set aside under a second key and not lost when the empty queue takes its
    // place.
    EXPECT_TRUE(korvet::DataCache::HasData(std::string(FacebookManager::DataId) + ".bak"));
}

TEST_F(SocialQueue, ARuleEventGoesToAllThreeSdksAndAttributionOnlyWhileRunning)
{
    FacebookManager& manager = *FacebookManager::CreateInstance();
    korvet::DefaultFrameworks& frameworks = *korvet::DefaultFrameworks::CreateInstance();
    frameworks.Initialize(&manager);
    manager.Initialize();
    RunFrames(3);
    ASSERT_TRUE(frameworks.AreFrameworksReady());
    // The attribution SDK is started before it is stopped, so only the stop can account for the
    // missing event.
    sdk::Attribution::InitSdk("key", "app", nullptr);
    sdk::Attribution::StartSdk();
    sdk::Attribution::StopSdk(true);
    // Succeeds although one of the three SDKs takes nothing: a stopped attribution SDK does not
    // count as a failed send.
    EXPECT_TRUE(frameworks.SendEvent("while_stopped"));
    sdk::Attribution::StopSdk(false);
    EXPECT_TRUE(frameworks.SendEvent("while_running"));
    // Analytics has both events by now, but the social SDK gets its own from the manager's queue,
    // which needs a frame.
    RunFrames(1);
    ASSERT_EQ(sdk::Analytics::Events().size(), 2u);
    EXPECT_EQ(sdk::Analytics::Events()[1].name, "while_running");
    EXPECT_EQ(Names(), (std::vector<std::string>{"while_stopped", "while_running"}));
    const auto calls = sdk::Attribution::Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "event:while_running"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "event:while_stopped"), 0);
}
