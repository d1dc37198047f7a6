/*
 * Drives the analytics debug page as a user would: create it on a game object, start its test run,
 * and pump frames until the run settles. The tests then compare the page's status with what the
 * providers received, with consent and without. StartTest only begins the work, so results may be
 * read only after RunUntilSettled.
 */
#include "korvet/analytics/AnalyticsDebugMenu.h"

#include "engine/core/GameObject.h"
#include "korvet/analytics/Analytics.h"
#include "korvet/analytics/AnalyticsData.h"
#include "korvet/analytics/IProvider.h"
#include "korvet/customevents/FacebookManager.h"
#include "korvet/debugmenu/DebugColor.h"
#include "korvet/remoteconfig/RemoteConfigSystem.h"
#include "tests/korvet/analytics/AnalyticsTestSupport.h"

#include <chrono>
#include <thread>

namespace korvet::testing {
namespace {

// Adds to the base fixture an ordered shutdown and a bounded wait for the page's test run.
class AnalyticsPage : public AnalyticsTest {
protected:
    void TearDown() override
    {
        Analytics::ResetForTests();   // the wait worker ends before the modules it reads go
        RemoteConfigSystem::ResetForTests();
        AnalyticsTest::TearDown();
    }
    // Frames until the page's test run has ended, for at most ten seconds of real time.
    void RunUntilSettled(const AnalyticsDebugMenu& page)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // None counts as unsettled too, so the wait also covers the time before the run has
        // visibly begun.
        while (page.CurrentStatus() == AnalyticsDebugMenu::Status::None || page.CurrentStatus() == AnalyticsDebugMenu::Status::Initializing ||
               page.CurrentStatus() == AnalyticsDebugMenu::Status::TestingEvents) {
            // Gives up without failing, so callers check the final status themselves.
            if (std::chrono::steady_clock::now() > limit) return;
            RunFrames(1);
            // Real time has to pass as well as frames, because other threads take part in the
            // start.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

// Without consent the run still has to finish, but the sent count of both providers stays at zero.
TEST_F(AnalyticsPage, WithConsentWithdrawnTheTestRunEndsDoneAndNothingIsSent)
{
    SetConsent(false);
    AnalyticsDebugMenu& page = engine::GameObject::Create("Analytics Page").AddComponent<AnalyticsDebugMenu>();
    EXPECT_EQ(page.StatusText(), DebugColorHelper::Yellow("Not Ready"));
    EXPECT_EQ(AnalyticsDebugMenu::ProvidersText(), "");
    page.StartTest();
    RunUntilSettled(page);
    ASSERT_EQ(page.CurrentStatus(), AnalyticsDebugMenu::Status::Done);
    EXPECT_TRUE(page.Initialized());
    EXPECT_EQ(page.TestingStatusText(), "Done " + DebugColorHelper::Green("Inited"));
    ASSERT_EQ(Analytics::GetProviders().size(), 2u);
    for (const auto& provider : Analytics::GetProviders()) EXPECT_EQ(provider->EventsSentCount(), 0) << provider->ClassName();
    // Screen and mode have changed although nothing was sent, which shows that the operations
    // themselves did run.
    EXPECT_EQ(Analytics::CurrentAppScreen, AppScreen::DC);
    EXPECT_EQ(Analytics::CurrentGameMode, GameMode::Vegas3);
    EXPECT_NE(AnalyticsDebugMenu::ProvidersText().find("FirebaseProvider"), std::string::npos);
}

TEST_F(AnalyticsPage, WithConsentEveryCatalogueEventIsFiredAndASecondRunFiresThemAgain)
{
    RecordingProvider& provider = StartWithRecorder();
    AnalyticsDebugMenu& page = engine::GameObject::Create("Analytics Page").AddComponent<AnalyticsDebugMenu>();
    page.StartTest();
    RunUntilSettled(page);
    ASSERT_EQ(page.CurrentStatus(), AnalyticsDebugMenu::Status::Done);
    // 5 x 3 x 7 x 4 advertisement calls of three events each are among them.
    const auto ads = std::count_if(provider.lines.begin(), provider.lines.end(),
                                   [](const std::string& l) { return l.rfind("event ads", 0) == 0; });
    // That is 420 calls and 1260 lines; the prefix "event ads" covers the group ads_rewarded as
    // well as ads.
    EXPECT_EQ(ads, 5 * 3 * 7 * 4 * 3);
    const std::size_t first = provider.lines.size();
    page.StartTest();
    RunUntilSettled(page);
    // A few more frames let late events arrive, so the exact doubling below also catches surplus
    // ones.
    RunFrames(3);
    EXPECT_EQ(provider.lines.size(), 2 * first);
}

TEST_F(AnalyticsPage, ClearDataStartsTheRecordAfresh)
{
    // Starts from values that all differ from a fresh record, so each check below proves a change.
    analytics::Data::Set(analytics::Data{false, 12, 3600});
    AnalyticsDebugMenu::ClearData();
    EXPECT_TRUE(analytics::Data::Get().FirstLaunch);
    EXPECT_EQ(analytics::Data::Get().LaunchNumber, 0);
    EXPECT_EQ(analytics::Data::Get().PlayedSeconds, 0);
}

} // namespace
} // namespace korvet::testing
