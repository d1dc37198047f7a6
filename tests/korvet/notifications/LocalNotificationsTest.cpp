/*
 * Checks the series of reminders that each app start schedules: their days, hours and texts, the
 * record kept between starts, the permission questions and the debug page. A test sets the clock,
 * the stored record or the fake back end first, then calls Start, which stands for one launch of
 * the app. The module reads the record, updates its counters and rotation, cancels the old
 * reminders and hands the new series to the back end. Starts within a test build on each other
 * through the stored record, so their order matters.
 */
#include "korvet/notifications/LocalNotifications.h"

#include "engine/core/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "korvet/debugmenu/DebugColor.h"
#include "korvet/debugmenu/DebugMenuControls.h"
#include "korvet/debugmenu/DebugMenuPageRegistry.h"
#include "korvet/debugmenu/DebugMenuRemoteConfig.h"
#include "korvet/debugmenu/DebugMenuSystem.h"
#include "korvet/notifications/LocalNotificationsDebugMenu.h"
#include "korvet/notifications/AndroidNotificationsPlatform.h"
#include "sdk/crashreporting/CrashReporting.h"
#include "tests/korvet/notifications/NotificationsFixture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

using korvet::DateTime;
using korvet::DateTimeKind;
using korvet::LocalNotifications;
using korvet::LocalNotificationsData;
using korvet::TimeSpan;

namespace {

// Lengths in ticks, so an offset from midnight splits by division: offset / Day is the day, offset
// % Day / Hour the hour and offset % Hour / Minute the minute.
constexpr std::int64_t Minute = 60 * TimeSpan::TicksPerSecond;
constexpr std::int64_t Hour = 60 * Minute;
constexpr std::int64_t Day = 24 * Hour;

class Reminders : public korvet::testing::NotificationsTest {
protected:
    // Message numbers in the order the reminders were scheduled, which is what the rotation is
    // judged by.
    static std::vector<int> MessageIds(const LocalNotifications& module)
    {
        std::vector<int> ids;
        for (const auto& entry : module.GetScheduledList()) ids.push_back(entry.messageId);
        return ids;
    }
    // Reads the saved record rather than the module's memory, so a test can tell whether something
    // was written. A missing record fails the test but still returns a default one, so later
    // checks can run.
    static LocalNotificationsData Stored()
    {
        auto json = korvet::DataCache::LoadString(LocalNotifications::DataSaveId);
        EXPECT_TRUE(json.has_value());
        return json ? korvet::DataCache::Deserialize<LocalNotificationsData>(*json) : LocalNotificationsData();
    }
    // Stores JSON as given, in the encoded form the module reads. This allows damaged records that
    // could not come from serializing the data type, such as text where a number belongs.
    static void StoreRaw(const std::string& json)
    {
        korvet::DataCache::SaveString(LocalNotifications::DataSaveId, korvet::DataCache::EncodeBase64(json), true);
    }
};

} // namespace

TEST_F(Reminders, AFirstStartSchedulesThirtyNineRemindersOnTheOddDaysAtTheDefaultHours)
{
    korvet::testing::LogLines log;
    LocalNotifications& module = Start();
    EXPECT_EQ(module.Status(), korvet::ModuleStatus::Ready);
    EXPECT_TRUE(module.HasPermission());
    const auto& list = module.GetScheduledList();
    ASSERT_EQ(list.size(), 39u);
    ASSERT_EQ(backend->scheduled.size(), 39u);
    // Taking off the remainder of a day leaves the start of today, from which the days below are
    // counted.
    const std::int64_t midnight = now.Ticks - now.Ticks % Day;
    std::set<int> minutes;
    for (int i = 0; i < 39; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].requestId, i);
        const std::int64_t offset = list[i].time.Ticks - midnight;
        // The reminders fall on every second day: number 0 on day 1, number 1 on day 3, and number
        // 38 on day 77.
        EXPECT_EQ(offset / Day, 2 * i + 1);
        const int hour = static_cast<int>(offset % Day / Hour);
        // With no preferred hour known yet, each reminder has one of these three default hours.
        EXPECT_TRUE(hour == 13 || hour == 19 || hour == 20) << hour;
        minutes.insert(static_cast<int>(offset % Hour / Minute));
        EXPECT_EQ(offset % Minute, 0);
        EXPECT_EQ(backend->scheduled[i].id, i);
        EXPECT_EQ(backend->scheduled[i].title, "Solitaire");
        EXPECT_EQ(backend->scheduled[i].text, module.MessageText(list[i].messageId));
        // The back end receives a delay from now, not a point in time. The entry holds local time,
        // so it is converted to UTC before subtracting.
        EXPECT_EQ(backend->scheduled[i].inTime.Ticks, list[i].time.ToUniversalTime().Ticks - now.Ticks);
    }
    // The minutes are drawn at random, so only a loose lower bound can be checked; one shared
    // minute would give a size of 1.
    EXPECT_GT(minutes.size(), 10u) << "each reminder draws its own minute";
    EXPECT_EQ(Stored().scheduledNotifications.size(), 39u);
    EXPECT_TRUE(log.Contains("[Ns] KVLN1M: " + list.front().time.ToString()));
    EXPECT_TRUE(analytics.opened.empty());
}

TEST_F(Reminders, MessagesRotateFromTheOneAfterTheStoredStart)
{
    struct Case {
        std::vector<std::string> messages;
        int target;
        std::vector<int> first;
    };
    // The first message is the stored start plus one, and reaching the number of messages goes
    // back to 0. This is not a remainder: a start of 7 with three messages gives 0, where 8 % 3
    // would give 2.
    const Case cases[] = {
        {{"a", "b", "c", "d", "e"}, 0, {1, 2, 3, 4, 0, 1}},
        {{"a"}, 0, {0, 0, 0}},
        {{"a", "b"}, 0, {1, 0, 1, 0}},
        {{"a", "b", "c"}, 7, {0, 1, 2}},
        {{"a", "b", "c"}, -7, {1, 2, 0}},   // a damaged negative start counts as 0
    };
    for (const Case& c : cases) {
        // Gives each row its own number, for example 307 for three messages and a start of 7.
        SCOPED_TRACE(c.messages.size() * 100 + c.target);
        // The previous row's start saved a record, which would move this row's rotation.
        korvet::DataCache::RemoveData(LocalNotifications::DataSaveId);
        if (c.target != 0) StoreRaw(R"({"targetMessageId":)" + std::to_string(c.target) + "}");
        const std::vector<int> ids = MessageIds(Start(c.messages));
        // Must stop the test on failure, because the next line takes a range from the front of the
        // list.
        ASSERT_EQ(ids.size(), 39u);
        EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + c.first.size()), c.first);
    }
}

// Starts are counted per hour of the day, and an hour is preferred only once its count passes
// five. Until then the preferred hour is -1.
TEST_F(Reminders, TheSixthStartAtOneHourFixesTheHourAndTiesKeepTheFirstHour)
{
    // The fixture's clock begins in hour 9, so these five starts all count there.
    for (int start = 1; start <= 5; ++start) Start();
    EXPECT_EQ(LocalNotifications::Instance()->PreferredHour(), -1) << "five starts are not enough";
    now = DateTime::Utc(2027, 1, 11, 18, 5);
    for (int start = 1; start <= 5; ++start) Start();   // hour 18 ties with hour 9 at five
    EXPECT_EQ(LocalNotifications::Instance()->PreferredHour(), -1);
    now = DateTime::Utc(2027, 1, 12, 9, 45);
    // Hour 9 now has six starts against five for hour 18, so it is the first to pass the limit.
    LocalNotifications& sixth = Start();
    EXPECT_EQ(sixth.PreferredHour(), 9);
    // Once an hour is preferred, the whole series uses it instead of the default hours.
    for (const auto& entry : sixth.GetScheduledList()) EXPECT_EQ(entry.time.Ticks % Day / Hour, 9);

    now = DateTime::Utc(2027, 1, 13, 18, 45);
    LocalNotifications& tie = Start();   // 6 : 6, hour 9 was counted first
    EXPECT_EQ(tie.PreferredHour(), 9);
    // The count of six for hour 18 passes the limit too but does not exceed the six of hour 9, so
    // the earlier entry keeps its place.
    EXPECT_EQ(Stored().AppOpenedHourCounter, (korvet::HourCounter{{9, 6}, {18, 6}}));
}

TEST_F(Reminders, ARunOpenedFromAReminderCountsAndReportsOnceAndALaterStartMovesTheRotation)
{
    // Set before Start, because the module looks for the reminder that opened the app while it
    // starts.
    backend->received = korvet::LocalNotificationResponse{{4, "Solitaire", "m4"}, "DefaultActionIdentifier"};
    LocalNotifications& module = Start();
    // Leaving and returning to the app while the same response is still present must not count it
    // a second time.
    engine::Application::NotifyFocus(false);
    engine::Application::NotifyFocus(true);
    RunFrames(1);
    EXPECT_EQ(module.GetReceivedNotification()->Info.RequestId, 4);
    EXPECT_EQ(module.GetCountOfOpenAppByNotification(), 1);
    EXPECT_EQ(analytics.opened, std::vector<int>{1});
    EXPECT_EQ(Stored().countOfOpenAppByNotification, 1);

    // Before the first reminder of the series fired nothing moves; after it, its message is the start.
    const int firstMessage = module.GetScheduledList().front().messageId;
    // Entries are in local time while the clock is in UTC, hence the conversion.
    const DateTime firstTime = module.GetScheduledList().front().time.ToUniversalTime();
    backend->received.reset();
    // One minute before the first reminder is due none has been shown, so the start of the
    // rotation stays at 0.
    now = firstTime - TimeSpan{Minute};
    EXPECT_EQ(Start().GetData().targetMessageId, 0);
    // The start above replaced the series, so the list is read again. It is copied because the
    // next start replaces it once more.
    const auto secondSeries = LocalNotifications::Instance()->GetScheduledList();
    now = secondSeries.front().time.ToUniversalTime() + TimeSpan{Minute};
    // The first reminder is now a minute overdue, so its message becomes the start and the new
    // series goes on with the one after it.
    EXPECT_EQ(Start().GetData().targetMessageId, secondSeries.front().messageId);
    EXPECT_EQ(analytics.opened, std::vector<int>{1}) << "a run not opened from a reminder reports nothing";
    (void)firstMessage;
}

TEST_F(Reminders, AnEmptyListCancelsAndSavesNothingAndBadArgumentsTouchNothing)
{
    LocalNotifications& module = Start({});
    // Old reminders are cancelled even when there is nothing new to schedule.
    EXPECT_EQ(backend->unscheduleAll, 1);
    EXPECT_TRUE(backend->scheduled.empty());
    EXPECT_EQ(module.Status(), korvet::ModuleStatus::Ready);
    EXPECT_FALSE(korvet::DataCache::HasData(LocalNotifications::DataSaveId));

    LocalNotifications& fresh = Fresh();
    // Written out with try and catch because the exact message is checked, not just the exception
    // type.
    try {
        fresh.Initialize("", std::vector<std::string>{"a"});
        ADD_FAILURE() << "an empty title is refused";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Title can't be null or empty!");
    }
    // A missing list is refused, unlike the empty list above, which is valid and means no
    // reminders.
    EXPECT_THROW(fresh.Initialize("Solitaire", std::nullopt), std::invalid_argument);
    // The arguments are checked before anything else changes, so the module still waits for
    // initialization and has no back end.
    EXPECT_EQ(fresh.Status(), korvet::ModuleStatus::WaitingInitialization);
    EXPECT_EQ(fresh.Platform(), nullptr);
}

TEST_F(Reminders, AnUnreadableListIsRepairedAndAnUnreadableRecordIsKeptAside)
{
    // Only the list is damaged: its requestId is text. The other fields are readable and must
    // survive.
    StoreRaw(R"({"AppOpenedHourCounter":[[9,3]],"scheduledNotifications":[{"requestId":"x"}],"targetMessageId":2,)"
             R"("roundsPlayed":1,"countOfOpenAppByNotification":4,"wasConfirmationAsked":true})");
    LocalNotifications& repaired = Start();
    // The stored count of 3 becomes 4 because this start also falls in hour 9.
    EXPECT_EQ(repaired.GetData().AppOpenedHourCounter, (korvet::HourCounter{{9, 4}}));
    EXPECT_EQ(repaired.GetData().targetMessageId, 2);
    EXPECT_EQ(repaired.GetData().roundsPlayed, 1);
    EXPECT_EQ(repaired.GetData().countOfOpenAppByNotification, 4);
    EXPECT_TRUE(repaired.GetData().wasConfirmationAsked);
    EXPECT_EQ(repaired.GetScheduledList().size(), 39u);
    const auto crumbs = sdk::CrashReporting::Breadcrumbs();
    EXPECT_NE(std::find(crumbs.begin(), crumbs.end(), "LN data fixed when deserializing"), crumbs.end());

    // Nothing of this one can be read: it is set aside and the reminders go on from the default.
    StoreRaw(R"([1,2,3])");
    // Taken in its encoded form before the start, which saves a new record under the same key.
    const std::string damaged = korvet::DataCache::Storage().GetString(LocalNotifications::DataSaveId);
    LocalNotifications& fresh = Start();
    EXPECT_EQ(fresh.Status(), korvet::ModuleStatus::Ready);
    // The earlier counts are gone with the unreadable record, so only this start is counted.
    EXPECT_EQ(fresh.GetData().AppOpenedHourCounter, (korvet::HourCounter{{9, 1}}));
    EXPECT_EQ(fresh.GetScheduledList().size(), 39u);
    EXPECT_EQ(korvet::DataCache::Storage().GetString("local_notofications.bak"), damaged);
}

TEST_F(Reminders, EveryPlatformGetsABackEndThatAnswersThePermission)
{
    // Without the test factory the module picks a real back end for the current platform.
    LocalNotifications::SetPlatformFactoryForTests(nullptr);
    for (const auto platform : {korvet::Native::Platform::Android, korvet::Native::Platform::Desktop, korvet::Native::Platform::None}) {
        SCOPED_TRACE(static_cast<int>(platform));
        korvet::Native::SetPlatform(platform);
        LocalNotifications& module = Start();
        ASSERT_NE(module.Platform(), nullptr);
        EXPECT_EQ(module.Status(), korvet::ModuleStatus::Ready);
        EXPECT_TRUE(module.HasPermission());
    }
    sdk::MobileNotifications::SetPermissionForTests(false);
    // A refused permission does not fail the start; the module still becomes ready.
    EXPECT_FALSE(Start().HasPermission());
    EXPECT_EQ(LocalNotifications::Instance()->Status(), korvet::ModuleStatus::Ready);
}

TEST_F(Reminders, TheAndroidBackEndKeepsItsIdsInThePreferenceStoreAndOpensFromAnIntent)
{
    LocalNotifications::SetPlatformFactoryForTests(nullptr);
    // With a single message every reminder carries the same text, so the text of the one opened
    // below is known in advance.
    LocalNotifications& module = Start({"only"});
    const auto pending = sdk::MobileNotifications::Pending();
    ASSERT_EQ(pending.size(), 39u);
    EXPECT_EQ(pending[0].channel, "game_channel0");
    EXPECT_EQ(pending[0].largeIcon, "app_notification_icon_large");
    // The system is given an absolute Unix time, which counts from UTC, so the local time is
    // converted first.
    EXPECT_EQ(pending[0].fireTimeUnix, korvet::TimeHelper::ToUnixTime(module.GetScheduledList()[0].time.ToUniversalTime()));
    // The back end keeps its ids as JSON apart from the module's own record, so they can be
    // cleared separately.
    const auto ids = nlohmann::json::parse(engine::PreferenceStore::Instance().GetString("SCHEDULED_NOTIFICATIONS_LIST_PREFS_KEY"));
    ASSERT_EQ(ids.at("ids").size(), 39u);
    EXPECT_EQ(ids["ids"][38], 38);
    ASSERT_EQ(sdk::MobileNotifications::Channels().size(), 1u);
    EXPECT_EQ(sdk::MobileNotifications::Channels()[0].description, "Game notification");

    // Marks the fourth pending reminder as the one that opened the app; the next start then has to
    // find it.
    sdk::MobileNotifications::SetOpenedFromNotification(pending[3].id);
    LocalNotifications& opened = Start({"only"});
    ASSERT_TRUE(opened.GetReceivedNotification().has_value());
    EXPECT_EQ(opened.GetReceivedNotification()->Info.Text, "only");
    EXPECT_EQ(opened.GetCountOfOpenAppByNotification(), 1);

    opened.ClearScheduledNotifications();
    EXPECT_FALSE(engine::PreferenceStore::Instance().HasKey("SCHEDULED_NOTIFICATIONS_LIST_PREFS_KEY"));
    EXPECT_TRUE(sdk::MobileNotifications::Pending().empty());
    // The saved list stays because the next start compares its times with the clock to move the
    // rotation.
    EXPECT_EQ(Stored().scheduledNotifications.size(), 39u) << "removing the pending ones writes nothing";
}

// Each round brings up a first question. In rounds one and two accepting it leads to a second
// question, whose accept runs the caller's callback; in round three it leads to the system's
// permission request.
TEST_F(Reminders, OnIosTheThirdAcceptedQuestionAsksTheSystemAndThenNeverAgain)
{
    korvet::Native::SetPlatform(korvet::Native::Platform::IPhone);
    backend->granted = false;
    LocalNotifications& module = Start();
    EXPECT_TRUE(backend->scheduled.empty()) << "no permission, no series";
    int challenges = 0;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        // The fixture collects the questions, so they are emptied to make the indexes below refer
        // to this round.
        questions.clear();
        module.RegisterRoundAndTryToRequestPermission([&] { ++challenges; });
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].preferred, "accept");
        questions[0].onPreferred();
        EXPECT_EQ(module.RoundsPlayed(), round);
        if (round < 3) {
            ASSERT_EQ(questions.size(), 2u);
            questions[1].onPreferred();
            EXPECT_EQ(challenges, round);
            // The system must not be asked early, so no request may have been made after the first
            // two rounds.
            EXPECT_EQ(backend->requests, 0);
        }
    }
    EXPECT_EQ(backend->requests, 1);
    EXPECT_TRUE(Stored().wasConfirmationAsked);
    EXPECT_TRUE(module.HasPermission());
    // The start scheduled nothing without permission, so these 39 were scheduled after it was
    // granted.
    EXPECT_EQ(module.GetScheduledList().size(), 39u);
    EXPECT_EQ(analytics.permissions, std::vector<bool>{true});
    questions.clear();
    module.RegisterRoundAndTryToRequestPermission([] {});
    EXPECT_TRUE(questions.empty());

    korvet::Native::SetPlatform(korvet::Native::Platform::Android);
    backend->granted = false;
    LocalNotifications& android = Start();
    android.RegisterRoundAndTryToRequestPermission([] {});
    EXPECT_TRUE(questions.empty()) << "the questions are iOS-only";
}

// If the first default hour, 13, is drawn for the 29th, the local clock moves 75 hours from 10:00
// on the 26th, but only 74 hours pass because one is skipped. The delay has to be the 74.
TEST_F(Reminders, RemindersAfterTheMarchChangeInBerlinFireAtTheirLocalHour)
{
    SetZone("Europe/Berlin");
    now = DateTime::Utc(2027, 3, 26, 9, 0);   // 10:00 CET; summer time starts on the 28th
    LocalNotifications& module = Start();
    const auto& list = module.GetScheduledList();
    ASSERT_EQ(list.size(), 39u);
    // The first two reminders are enough, since the clock change lies between them.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const DateTime utc = list[i].time.ToUniversalTime();
        const std::int64_t zoneOffset = list[i].time.Ticks - utc.Ticks;
        EXPECT_EQ(zoneOffset, i == 0 ? Hour : 2 * Hour) << "day 1 is the 27th (CET), day 3 the 29th (CEST)";
        EXPECT_EQ(backend->scheduled[i].inTime.Ticks, utc.Ticks - now.Ticks);
    }
    EXPECT_EQ(list[1].time.Day(), 29);
}

// ---- The debug page --------------------------------------------------------------------------------

namespace {

// Adds the debug menu to the reminder tests. Its menu, page registry and remote config are reset
// before the base class is torn down.
class RemindersPage : public Reminders {
protected:
    void TearDown() override
    {
        korvet::DebugMenuSystem::ResetForTests();
        korvet::DebugMenuPageRegistry::ResetForTests();
        korvet::DebugMenuRemoteConfig::ResetForTests();
        Reminders::TearDown();
    }
    // Brings the page up in order: register it, create the menu, open it, select the first tab.
    // Frames run in between, and the page is looked up only after the last of them.
    korvet::LocalNotificationsDebugMenu& Shown()
    {
        korvet::RegisterLocalNotificationsDebugPage();
        korvet::DebugMenuSystem& menu = korvet::DebugMenuSystem::Create();
        RunFrames(1);
        menu.OpenMenu();
        menu.OnTabSelected(0);
        RunFrames(2);
        auto* page = menu.FindPage<korvet::LocalNotificationsDebugMenu>();
        EXPECT_NE(page, nullptr);
        return *page;
    }
    // Clicks the first button whose visible label matches. Other kinds of control and buttons
    // without a label are passed over, and a label that is not found fails the test instead of
    // doing nothing.
    static void Press(korvet::LocalNotificationsDebugMenu& page, const std::string& label)
    {
        for (korvet::Control* control : page.Controls())
            if (auto* button = dynamic_cast<korvet::ButtonControl*>(control); button && button->LabelText && button->LabelText.Get()->text == label) {
                button->Click();
                return;
            }
        ADD_FAILURE() << "no button " << label;
    }
};

} // namespace

TEST_F(RemindersPage, RemovePendingWritesNothingAndClearDataStartsOverEvenWithoutPermission)
{
    LocalNotifications& module = Start();
    korvet::LocalNotificationsDebugMenu& page = Shown();
    EXPECT_EQ(korvet::LocalNotificationsDebugMenu::GetOpenFromNotification(), "None");
    EXPECT_EQ(korvet::LocalNotificationsDebugMenu::GetPermission(), "True");
    EXPECT_EQ(korvet::LocalNotificationsDebugMenu::GetShowAtNumber(), "3");
    // Positions count from 0, so 38 is the last of the 39 reminders.
    EXPECT_NE(korvet::LocalNotificationsDebugMenu::GetScheduled().find("\nPosition: 38"), std::string::npos);

    Press(page, "Remove Pending");
    EXPECT_TRUE(module.GetScheduledList().empty());
    // One cancellation came from the start and the second from the button.
    EXPECT_EQ(backend->unscheduleAll, 2);
    EXPECT_EQ(Stored().scheduledNotifications.size(), 39u) << "the next start still reads the old list";
    EXPECT_EQ(korvet::LocalNotificationsDebugMenu::GetNextNotification(), korvet::DebugColorHelper::Yellow(""));

    // Replaces the record with known values, so that the reset to 0 below can be told from values
    // that were 0 already.
    korvet::DataCache::SaveData(LocalNotifications::DataSaveId, [] {
        LocalNotificationsData data;
        data.roundsPlayed = 2;
        data.countOfOpenAppByNotification = 5;
        return data;
    }(), true);
    backend->granted = false;
    LocalNotifications& refused = Start();
    ASSERT_FALSE(refused.HasPermission());
    EXPECT_EQ(korvet::LocalNotificationsDebugMenu::GetRoundsPlayed(), "2");
    // The page was opened before the second start, yet the button acts on the current module, as
    // the checks on it show.
    Press(page, "Clear Data");
    EXPECT_EQ(korvet::LocalNotificationsDebugMenu::GetRoundsPlayed(), "0");
    EXPECT_EQ(refused.GetCountOfOpenAppByNotification(), 0);
    // Clearing schedules a complete new series even though the permission is refused.
    EXPECT_EQ(refused.GetScheduledList().size(), 39u);
    // Days are written out, while hours, minutes and seconds are padded to two digits.
    EXPECT_EQ(korvet::LocalNotificationsDebugMenu::TimeLeftText(7, TimeSpan{(2 * Day) + 3 * Hour + 4 * Minute + 5 * TimeSpan::TicksPerSecond}),
              "Request Id: 7 Time Left: 2 days, 03:04:05");
}
