/*
 * Runs the analytics pipeline with a recording provider and a fake remote configuration, then
 * checks the lines emitted for launches, play time and pauses. A run usually starts from a record
 * saved in the cache, and the launch is expected once the configuration reports that it is ready.
 * Play time and pauses move on through the frames that the test pumps. Data, the connection, the
 * data path and the pipeline are process-wide, so they are reset between tests and, inside loops,
 * between runs.
 */
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "korvet/analytics/Analytics.h"
#include "korvet/analytics/AnalyticsData.h"
#include "korvet/analytics/PlaytimeTracker.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/events/EventManager.h"
#include "korvet/remoteconfig/RemoteConfigSystemFake.h"
#include "tests/korvet/analytics/AnalyticsTestSupport.h"

#include <algorithm>
#include <fstream>

namespace korvet::testing {
namespace {

using analytics::Data;
using analytics::PlaytimeTracker;

// Fixes what would otherwise depend on the machine, namely the connection and the data path, and
// drops the record held in memory before and after each test. TearDown undoes its own settings
// before the base class takes down the rest.
class AnalyticsTrackers : public AnalyticsTest {
protected:
    void SetUp() override
    {
        AnalyticsTest::SetUp();
        Data::ResetForTests();
        PlaytimeTracker::SetConnectionForTests(PlaytimeTracker::Connection::Wifi);
        engine::Time::SetMaximumDeltaTime(10.0f);   // the tracker's own one-second cap is under test
    }
    void TearDown() override
    {
        PlaytimeTracker::SetConnectionForTests(std::nullopt);
        engine::Application::SetPersistentDataPath({});
        Data::ResetForTests();
        AnalyticsTest::TearDown();
    }
    // A run of the pipeline with the record as stored before it.
    RecordingProvider& Run(const Data& stored, RemoteConfigSystemFake& remote)
    {
        DataCache::SaveData(analytics::Config::DataPrefsName, stored, true);
        // Without this the pipeline could go on with the record still in memory instead of loading
        // the one just saved.
        Data::ResetForTests();
        return StartWithRecorder(true, &remote);
    }
    // Keeps the order of the lines. The match is a plain substring: "kv_app_launch " with its
    // final space picks the event with parameters and passes over kv_app_launch_internet_wifi.
    static std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& part)
    {
        std::vector<std::string> found;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                     [&part](const std::string& line) { return line.find(part) != std::string::npos; });
        return found;
    }
    static Data Stored(bool firstLaunch, int launches, std::int64_t seconds) { return Data{firstLaunch, launches, seconds}; }
};

TEST_F(AnalyticsTrackers, TheTenthLaunchIsASessionMilestoneAndTheEleventhIsNot)
{
    // The stored count is that of earlier launches: 9 makes this the tenth, with the milestone
    // event, and 10 makes it the eleventh, without one.
    for (const int before : {9, 10}) {
        SCOPED_TRACE(before + 1);
        Analytics::ResetForTests();
        RemoteConfigSystemFake remote;
        RecordingProvider& provider = Run(Stored(false, before, 0), remote);
        remote.NotifyInitializationFinish();
        const std::string number = std::to_string(before + 1);
        std::vector<std::string> expected{R"(event auto_tracker kv_app_launch internet="wifi",number=)" + number,
                                          "event auto_tracker kv_app_launch_internet_wifi"};
        if (before == 9) expected.push_back("event auto_tracker kv_app_session_10");
        EXPECT_EQ(Matching(provider.lines, "kv_app_"), expected);
        // Read back from the cache and not from Data::Get(), which proves that the new count was
        // written.
        EXPECT_EQ(DataCache::LoadData<Data>(analytics::Config::DataPrefsName)->LaunchNumber, before + 1);
    }
}

TEST_F(AnalyticsTrackers, ALaunchIsCountedOnceWhetherTheConfigurationWasReadyBeforeOrAfter)
{
    for (const bool readyBefore : {true, false}) {
        SCOPED_TRACE(readyBefore ? "ready before the pipeline" : "ready afterwards");
        Analytics::ResetForTests();
        RemoteConfigSystemFake remote;
        if (readyBefore) remote.initialFetchDone = true;   // its notification is still on its way
        RecordingProvider& provider = Run(Stored(false, 2, 0), remote);
        // When the configuration was ready beforehand, the launch may already have been counted at
        // the start, and this late notification must not count it again. In the other pass it is
        // the first sign of readiness.
        remote.NotifyInitializationFinish();
        RunFrames(2);
        EXPECT_EQ(Matching(provider.lines, "kv_app_launch ").size(), 1u);
        EXPECT_EQ(Data::Get().LaunchNumber, 3);
    }
}

TEST_F(AnalyticsTrackers, PlayTimeMilestonesAndThePlayedMinutesProperty)
{
    // The seconds stored before the run, and the lines containing "played" that the run must emit,
    // in order.
    struct PlayCase {
        std::int64_t before;
        std::vector<std::string> expected;
    };
    // Each run adds five seconds. 1795 becomes 1800, which is 30 minutes; 3595 becomes 3600, where
    // the property still counts 60 minutes but the event speaks of 1 hour; 470 becomes 475, still
    // in minute 7, so nothing is sent.
    const PlayCase cases[] = {
        {29 * 60 + 55, {"property kv_played_minutes=30", "event auto_tracker kv_played_30_minutes"}},
        {59 * 60 + 55, {"property kv_played_minutes=60", "event auto_tracker kv_played_1_hours"}},
        {7 * 60 + 50, {}},   // 7:55, the same minute
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.before);
        Analytics::ResetForTests();
        RemoteConfigSystemFake remote;
        RecordingProvider& provider = Run(Stored(false, 1, c.before), remote);
        pump->Run(6, 1.0);   // five seconds make no step; the sixth does
        EXPECT_EQ(Matching(provider.lines, "played"), c.expected);
        // Six seconds have run, yet the record grows by five: the step is taken once the sum
        // exceeds five seconds.
        EXPECT_EQ(Data::Get().PlayedSeconds, c.before + 5);
    }
}

TEST_F(AnalyticsTrackers, OnlyFocusedTimeCountsAndALongFrameCountsOneSecond)
{
    RemoteConfigSystemFake remote;
    Run(Stored(false, 1, 100), remote);
    pump->Run(5, 1.0);
    // The limit is strict: a sum of exactly five seconds is held back and not yet added to the
    // record.
    EXPECT_EQ(Data::Get().PlayedSeconds, 100) << "five one-second frames are not more than five seconds";
    engine::Application::NotifyFocus(false);
    pump->Run(10, 1.0);
    engine::Application::NotifyFocus(true);
    // Had the ten frames without focus counted, the sum would have passed five seconds and the
    // record would have moved.
    EXPECT_EQ(Data::Get().PlayedSeconds, 100);
    // The five seconds from before the loss of focus are still held. This frame lasts three
    // seconds but counts as one, so the sum is 6, the step is taken and 100 becomes 105.
    pump->Run(1, 3.0);   // the sum is 6 seconds only if the long frame counted once second
    EXPECT_EQ(Data::Get().PlayedSeconds, 105);
}

TEST_F(AnalyticsTrackers, AnOlderFileIsReadOnceMovedIntoTheCacheAndRemoved)
{
    TempDir dir;
    engine::Application::SetPersistentDataPath(dir.Path());
    std::ofstream(dir.Path() / "analytics-data.json") << R"({"FirstLaunch":false,"LaunchNumber":7,"PlayedSeconds":600})";
    // The two counts differ so that the launch number tells which record was used: 8 comes from
    // the file, while the cache would give 3.
    DataCache::SaveData(analytics::Config::DataPrefsName, Stored(false, 2, 0), true);   // older than the file
    RemoteConfigSystemFake remote;
    RecordingProvider& provider = StartWithRecorder(true, &remote);
    remote.NotifyInitializationFinish();
    EXPECT_EQ(Matching(provider.lines, "kv_app_launch ").at(0), R"(event auto_tracker kv_app_launch internet="wifi",number=8)");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "analytics-data.json"));
    // The next run counts on from the cache.
    Analytics::ResetForTests();
    // The file is gone and the memory is now empty, so the 9 below can only come from the count of
    // 8 in the cache.
    Data::ResetForTests();
    RemoteConfigSystemFake next;
    RecordingProvider& second = StartWithRecorder(true, &next);
    next.NotifyInitializationFinish();
    EXPECT_EQ(Matching(second.lines, "kv_app_launch ").at(0), R"(event auto_tracker kv_app_launch internet="wifi",number=9)");
}

TEST_F(AnalyticsTrackers, AnUnreadableRecordGivesANewOneAndIsKeptAside)
{
    // The Base64 layer is valid and only the text inside it is broken, so the failure comes from
    // reading the record itself.
    DataCache::SaveString(analytics::Config::DataPrefsName, DataCache::EncodeBase64("{not a record"), true);
    RemoteConfigSystemFake remote;
    RecordingProvider& provider = StartWithRecorder(true, &remote);
    remote.NotifyInitializationFinish();
    EXPECT_EQ(Matching(provider.lines, "kv_app_launch ").at(0), R"(event auto_tracker kv_app_launch internet="wifi",number=1)");
    // Counting starts again at 1, but the broken text is kept under a second key and not
    // overwritten.
    EXPECT_EQ(DataCache::LoadString("analytics_data.bak"), std::string("{not a record"));
}

TEST_F(AnalyticsTrackers, TheConnectionNamesTheLaunchAndItsSingleEvent)
{
    for (const auto& [connection, name] : {std::pair{PlaytimeTracker::Connection::Mobile, "mobile"},
                                           std::pair{PlaytimeTracker::Connection::Offline, "offline"}}) {
        SCOPED_TRACE(name);
        Analytics::ResetForTests();
        // Replaces the Wi-Fi setting from SetUp, and has to be in place before the run reports its
        // launch.
        PlaytimeTracker::SetConnectionForTests(connection);
        RemoteConfigSystemFake remote;
        RecordingProvider& provider = Run(Stored(false, 3, 0), remote);
        remote.NotifyInitializationFinish();
        // The filter also matches the single event, so exactly two lines may appear for a launch;
        // 3 stored launches make this number 4.
        EXPECT_EQ(Matching(provider.lines, "kv_app_launch"),
                  (std::vector<std::string>{std::string(R"(event auto_tracker kv_app_launch internet=")") + name + R"(",number=4)",
                                            std::string("event auto_tracker kv_app_launch_internet_") + name}));
    }
}

TEST_F(AnalyticsTrackers, APauseDuringAnInterstitialSaysWhichGameEventItFollowed)
{
    // Created once, before the first run, and shared by both passes.
    EventManager& hub = *EventManager::CreateInstance();
    struct PauseCase {
        GameEvent last;
        const char* screen;
    };
    for (const PauseCase c : {PauseCase{GameEvent::Win, "start_game_interstitial"}, PauseCase{GameEvent::Finish, "end_game_interstitial"}}) {
        SCOPED_TRACE(c.screen);
        Analytics::ResetForTests();
        RemoteConfigSystemFake remote;
        RecordingProvider& provider = Run(Stored(false, 1, 0), remote);
        RunFrames(1);   // the trackers' first frame
        Analytics::Game(c.last, 0, 0, 0);
        hub.EmitImpressionInterstitial();
        // Drops the lines of the launch and of the game event, leaving only what the pause and the
        // return cause.
        provider.lines.clear();
        engine::Application::NotifyPause(true);
        RunFrames(1);
        engine::Application::NotifyPause(false);
        RunFrames(1);
        // The screen follows from the last game event before the interstitial: after Win it is the
        // one that starts a game, after Finish the one that ends it. The pause gives two lines,
        // the return one.
        EXPECT_EQ(provider.lines, (std::vector<std::string>{"event auto_tracker kv_app_minimize",
                                                            std::string(R"(event auto_tracker evt_sent_background screen=")") + c.screen + "\"",
                                                            "event auto_tracker kv_app_resume"}));
        // The hub outlives the pass, so the interstitial is closed here and the next pass does not
        // begin with one open.
        hub.EmitCloseInterstitial();
    }
}

TEST_F(AnalyticsTrackers, APauseOutsideAnInterstitialNamesTheScreen)
{
    RemoteConfigSystemFake remote;
    RecordingProvider& provider = Run(Stored(false, 1, 0), remote);
    RunFrames(1);
    Analytics::ShowScreen(AppScreen::Settings);
    provider.lines.clear();
    engine::Application::NotifyPause(true);
    RunFrames(1);
    // Index 1, because the minimize event comes first. at() throws if the line is absent, where
    // operator[] would be undefined behaviour.
    EXPECT_EQ(provider.lines.at(1), R"(event auto_tracker evt_sent_background screen="settings")");
    // Ends the pause, so that the application is not left paused for the next test.
    engine::Application::NotifyPause(false);
}

} // namespace
} // namespace korvet::testing
