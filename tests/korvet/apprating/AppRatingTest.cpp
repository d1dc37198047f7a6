/*
 * Plays the rating prompt from won games to the player's answer, checking the dialog, the stored
 * record, the notices and the links opened. Install gives a fresh state and a first module; Events
 * moves the clock and registers games; Answer presses a button and waits for the reply to reach
 * the main thread. Start replaces the module but keeps the stored record, which is how a restart
 * or an update is played. Clock, network state, popups and link launcher are replaced, so no
 * result depends on the machine.
 */
#include "korvet/apprating/AppRatingModule.h"

#include "korvet/apprating/AppRatingDebugMenu.h"
#include "korvet/apprating/AppRatingPopups.h"
#include "korvet/core/data/DataCacheLite.h"
#include "korvet/core/time/DateTime.h"
#include "korvet/core/threads/ThreadManager.h"
#include "korvet/core/web/NetworkReachability.h"
#include "korvet/core/web/UrlOpener.h"
#include "korvet/debugmenu/DebugColor.h"
#include "korvet/native/Native.h"
#include "korvet/native/NativePopups.h"
#include "sdk/common/CallbackThread.h"
#include "sdk/dialogs/DialogPanel.h"
#include "sdk/rating/AppRatingPlugin.h"
#include "tests/korvet/support/LibraryTest.h"

#include <functional>
#include <string>
#include <vector>

using korvet::AppRatingModule;
using korvet::DateTime;
using korvet::TimeSpan;

namespace {

// Keeps the button's action along with the text, so that a test can press the button itself, when
// it chooses.
struct Notice {
    std::string message;
    korvet::NativeAction onButton;
};

// Writes into a list it does not own, which must outlive it; here that is the fixture's notices.
// Questions are ignored.
struct RecordingPopups : korvet::INativePopups {
    std::vector<Notice>* notices;
    explicit RecordingPopups(std::vector<Notice>* n) : notices(n) {}
    void Notify(const std::string&, const std::string& message, const std::string&, korvet::NativeAction onButton) override
    {
        notices->push_back({message, std::move(onButton)});
    }
    void Question(const std::string&, const std::string&, const std::string&, korvet::NativeAction, const std::string&,
                  korvet::NativeAction) override {}
};

// The state involved is static, so Reset runs before and after each test. TearDown calls it while
// the base fixture is still up.
class Rating : public korvet::testing::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        Reset();
    }
    void TearDown() override
    {
        Reset();
        LibraryTest::TearDown();
    }
    void Reset()
    {
        sdk::AppRatingPlugin::ResetForTests();
        AppRatingModule::SetAppVersionForTests(std::nullopt);
        AppRatingModule::ResetForTests();
        korvet::AppRating::ResetForTests();
        korvet::UrlOpener::SetLauncherForTests(nullptr);
        korvet::NativePopups::ResetForTests();
        korvet::Native::ResetForTests();
        korvet::NetworkReachability::SetForTests(std::nullopt);
        notices.clear();
        opened.clear();
    }
    // A fresh install on the desktop, online, at a fixed time.
    void Install()
    {
        Reset();
        // The old pump goes before the library state is cleared and the new one comes after, so
        // the new pump starts on clean state.
        pump.reset();
        korvet::testing::ResetLibraryState();
        pump.emplace();
        now = DateTime::Utc(2027, 2, 1, 12, 0);
        // The clock reads the member at each call, so a test moves time simply by assigning to
        // now.
        DateTime::SetClockForTests([this] { return now; });
        korvet::NetworkReachability::SetForTests(true);
        korvet::ThreadManager::Create();
        korvet::NativePopups::SetInstance(std::make_unique<RecordingPopups>(&notices));
        korvet::UrlOpener::SetLauncherForTests([this](const std::vector<std::string>& argv) {
            // The link is the last argument of the launch command; returning true reports the
            // launch as done.
            opened.push_back(argv.back());
            return true;
        });
        Start();
    }
    // Replaces the module as an application restart would. The stored record stays, so counts and
    // choices carry over into the new module.
    AppRatingModule& Start()
    {
        if (AppRatingModule* old = AppRatingModule::Instance()) engine::Destroy(&old->GetGameObject());
        // Lets a frame pass so that the old module is gone before its successor is created.
        RunFrames(1);
        AppRatingModule::ResetForTests();
        AppRatingModule& module = *AppRatingModule::CreateInstance();
        module.Initialize();
        return module;
    }
    AppRatingModule& Module() { return *AppRatingModule::Instance(); }
    // Won games, each an hour after the last.
    void Events(int count)
    {
        for (int i = 0; i < count; ++i) {
            // The clock starts at 12:00, so the first game falls at 13:00 and the eleventh at
            // 23:00 of the same day.
            now = now + TimeSpan{3600 * TimeSpan::TicksPerSecond};
            Module().RegisterEventAndTryToShowPopup();
        }
        RunFrames(1);
    }
    // Looks the dialog up by name at each call; null means that none is showing.
    static sdk::DialogPanel* Dialog() { return sdk::DialogPanel::Find(sdk::AppRatingPlugin::DialogName); }
    // The player picks `stars` (0: none) and presses the button; the answers arrive on the main thread.
    void Answer(int button, int stars = 0)
    {
        sdk::DialogPanel* dialog = Dialog();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(dialog, nullptr);
        if (stars > 0) dialog->PickStars(stars);
        dialog->Press(button);
        Settle();
    }
    void Settle()
    {
        // The order matters: the SDK answers on its own thread, so that thread must be idle before
        // the frames that hand the answer to the main thread.
        sdk::CallbackThread::Shared().WaitIdle(std::chrono::milliseconds(5000));
        RunFrames(2);
    }

    DateTime now;
    std::vector<Notice> notices;
    std::vector<std::string> opened;
};

// Button positions in the dialog, in the order of the labels that the first case below checks.
constexpr int RateNow = 0, NoThanks = 1, Later = 2;

} // namespace

TEST_F(Rating, ThePromptFollowsItsCountsChoicesAndPlatforms)
{
    // The cases are lambdas, so a failed ASSERT leaves only its own case and the rest still run.
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"the eleventh online event shows it", [&] {
             Events(10);
             EXPECT_EQ(Dialog(), nullptr);
             Events(1);
             ASSERT_NE(Dialog(), nullptr);
             EXPECT_EQ(Dialog()->Spec().title, "Enjoying " + engine::Application::ProductName() + "?");
             EXPECT_EQ(Dialog()->Spec().buttons, (std::vector<std::string>{"RATE IT NOW", "NO, THANKS", "LATER"}));
             EXPECT_EQ(korvet::DataCacheLite::LoadData<AppRatingModule::StoredData>("AppRatingModuleData")->EventCount, 11);
         }},
        {"LATER waits more than a day", [&] {
             Events(11);
             // LATER is pressed at 23:00. The next game comes one hour after it, too early; the
             // one after the extra 24 hours comes 26 hours after it and shows the dialog again.
             Answer(Later);
             Events(1);
             EXPECT_EQ(Dialog(), nullptr) << "the same day";
             now = now + TimeSpan{24 * 3600 * TimeSpan::TicksPerSecond};
             Events(1);
             EXPECT_NE(Dialog(), nullptr);
         }},
        {"NO THANKS ends it across versions", [&] {
             Events(11);
             Answer(NoThanks);
             EXPECT_TRUE(Module().GetData()->DontShow);
             // Set before Start, so the new module comes up as version 2.0.0 with the old record.
             AppRatingModule::SetAppVersionForTests("2.0.0");
             Start();
             Events(20);
             EXPECT_EQ(Dialog(), nullptr);
             EXPECT_EQ(Module().GetData()->EventCount, 11) << "events are no longer counted";
         }},
        {"five stars open the store page until the next version", [&] {
             Events(11);
             Answer(RateNow, 5);
             EXPECT_TRUE(Module().GetData()->RateClicked);
             ASSERT_EQ(opened.size(), 1u);
             // rfind with position 0 is a prefix test; the id that follows depends on the
             // application and is left open.
             EXPECT_EQ(opened[0].rfind("https://example.com/store/details?id=", 0), 0u) << opened[0];
             Events(15);
             EXPECT_EQ(Dialog(), nullptr);
             AppRatingModule::SetAppVersionForTests("1.1.0");
             Start();
             Events(1);
             // A new version starts the count again: this game is number 1, and ten more reach the
             // eleventh, which prompts.
             EXPECT_EQ(Module().GetData()->EventCount, 1);
             EXPECT_FALSE(Module().GetData()->RateClicked);
             Events(10);
             EXPECT_NE(Dialog(), nullptr);
         }},
        {"three stars lead to the feedback mail", [&] {
             Events(11);
             Answer(RateNow, 3);
             // The choice is already stored as rated before the player has answered the notice.
             EXPECT_TRUE(korvet::DataCacheLite::LoadData<AppRatingModule::StoredData>("AppRatingModuleData")->RateClicked);
             ASSERT_EQ(notices.size(), 1u);
             EXPECT_EQ(notices[0].message, "Please help us improve the game! What do you think we could do better?");
             EXPECT_TRUE(opened.empty());
             // The mail opens only with this button; up to here no link was opened, not even the
             // store page.
             notices[0].onButton();
             ASSERT_EQ(opened.size(), 1u);
             // The subject is compared in its escaped form because it is part of a link.
             EXPECT_NE(opened[0].find(korvet::Native::EscapeURL("Feedback " + engine::Application::ProductName() + " Linux v" +
                                                                engine::Application::Version() + " (3 stars)")),
                       std::string::npos)
                 << opened[0];
         }},
        {"no star asks again and stores nothing", [&] {
             Events(11);
             Answer(RateNow, 0);
             ASSERT_EQ(notices.size(), 1u);
             EXPECT_EQ(notices[0].message, "Please touch the star to rate");
             // The dialog is closed while the notice asks for a star, and only the notice's button
             // brings it back.
             EXPECT_EQ(Dialog(), nullptr);
             notices[0].onButton();
             EXPECT_NE(Dialog(), nullptr);
             EXPECT_FALSE(Module().GetData()->RateClicked);
         }},
        {"offline the count still rises and is written", [&] {
             korvet::NetworkReachability::SetForTests(false);
             Events(11);
             EXPECT_EQ(Dialog(), nullptr);
             EXPECT_EQ(korvet::DataCacheLite::LoadData<AppRatingModule::StoredData>("AppRatingModuleData")->EventCount, 11);
             korvet::NetworkReachability::SetForTests(true);
             // This is game 12, so the prompt needs at least eleven events, not exactly eleven;
             // one missed offline is made up for later.
             Events(1);
             EXPECT_NE(Dialog(), nullptr);
         }},
        {"iOS asks the system and counts it as later", [&] {
             // The platform is set before Start, so the new module runs as on iOS from its
             // beginning.
             korvet::Native::SetPlatform(korvet::Native::Platform::IPhone);
             Start();
             Events(11);
             EXPECT_EQ(Dialog(), nullptr);
             // The system's own prompt takes the place of the dialog, and the reminder date is set
             // as if LATER had been pressed. Neither final flag may be set, even after more games.
             EXPECT_NE(Module().GetData()->DateReminderPressed, 0);
             Events(5);
             EXPECT_FALSE(Module().GetData()->RateClicked);
             EXPECT_FALSE(Module().GetData()->DontShow);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own fresh install, so the counts and choices of one do not reach the
        // next.
        Install();
        c.run();
    }
}

TEST_F(Rating, AnUnknownAnswerIsLoggedAndIgnoredOnTheMainThread)
{
    Install();
    Events(11);
    ASSERT_NE(Dialog(), nullptr);
    // Must exist before the answers are sent, to catch the line they log.
    korvet::testing::LogLines log;
    // An unknown answer followed by a valid one: the reminder date below can only come from the
    // second, which shows that the first did not stop the handling.
    sdk::AppRatingPlugin::SendAnswerForTests("Maybe", 2);
    sdk::AppRatingPlugin::SendAnswerForTests("Later", 0);
    Settle();
    EXPECT_TRUE(log.Contains("Unknown button has been pressed: Maybe"));
    EXPECT_NE(Module().GetData()->DateReminderPressed, 0) << "the next answer still counts";
}

TEST_F(Rating, TheDebugPageListsTheRecordOfANewInstall)
{
    // Before Install there is no module, and the page has to say so instead of reading through a
    // null pointer.
    EXPECT_EQ(korvet::AppRatingDebugMenu::GetData(), korvet::DebugColorHelper::Yellow("Module is NULL"));
    Install();
    const std::string text = korvet::AppRatingDebugMenu::GetData();
    for (const char* field : {"LaunchCount", "EventCount", "RateClicked", "DontShow", "DateReminderPressed", "DateFirstLaunched", "AppVersion"})
        EXPECT_NE(text.find(field), std::string::npos) << field;
    EXPECT_NE(text.find("NULL"), std::string::npos) << text;
    // The player's refusal comes first and no game has been counted, so the dialog below proves
    // that ShowRatingPopup checks neither.
    Module().PopupOnNeverRemind();
    Module().ShowRatingPopup();
    EXPECT_NE(Dialog(), nullptr) << "shown without any condition";
}

TEST_F(Rating, TheServiceSlotEmptiesWithTheModule)
{
    Install();
    // The slot holds a plain pointer and does not own the module, so it must be emptied when the
    // module is destroyed.
    korvet::AppRating::SetInstance(&Module());
    engine::Destroy(&Module().GetGameObject());
    RunFrames(1);
    // Asked through the slot, because Module() dereferences the instance and may not be called any
    // more.
    EXPECT_EQ(korvet::AppRating::Instance(), nullptr) << "a won game after shut-down must not reach a destroyed module";
}
