// A won game on the real program's screen with the library's rating prompt and sharing in place:
// the star dialog before the end popup sends five stars to the store page, and the end popup's
// share button opens the share sheet with the configured message.

#include "tests/e2e/PlaySession.h"

#include "engine/core/Application.h"
#include "engine/core/SystemLanguage.h"
#include "engine/render/Screen.h"
#include "game/view/popups/EndGamePopup.h"
#include "game/view/sharing/SharingManager.h"
#include "korvet/apprating/AppRatingModule.h"
#include "korvet/core/time/TimeProvider.h"
#include "korvet/core/web/NetworkReachability.h"
#include "korvet/core/web/UrlOpener.h"
#include "korvet/debugmenu/DebugMenuControls.h"
#include "korvet/debugmenu/DebugMenuPage.h"
#include "korvet/debugmenu/DebugMenuRemoteConfig.h"
#include "korvet/debugmenu/DebugMenuSystem.h"
#include "engine/ui/Text.h"
#include "korvet/notifications/LocalNotifications.h"
#include "sdk/dialogs/DialogPanel.h"
#include "sdk/rating/AppRatingPlugin.h"
#include "sdk/share/ShareSheet.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace solitaire::e2e {
namespace {

using engine::Vector2;

// One screen to play on; the name is part of both the session name and the GoogleTest case name.
struct Screen {
    const char* name;
    bool portrait;
    engine::SystemLanguage language;
};

// Builds a position function for Tap: the dialog is searched for when the tap is played, so the
// step can be queued before the dialog exists. The index counts from zero, in the row of stars or
// in the row of buttons, so index 4 with star set is the fifth star. A missing dialog or button
// gives (-1, -1).
std::function<Vector2()> DialogButton(const char* dialog, int index, bool star = false)
{
    // The name is captured as a pointer and not copied, so it must stay valid until the tap is
    // played. Constants such as DialogName do.
    return [dialog, index, star] {
        sdk::DialogPanel* panel = sdk::DialogPanel::Find(dialog);
        engine::Button* button = panel ? (star ? panel->StarAt(index) : panel->ButtonAt(index)) : nullptr;
        return button ? PlaySession::ButtonOnScreen(*button) : Vector2{-1.0f, -1.0f};
    };
}

class EngagementTest : public ::testing::TestWithParam<Screen> {};

// Plays the last move of a game, answers the star dialog, then shares from the end popup. The
// order matters: the popup reveals its buttons after the dialog has been answered.
TEST_P(EngagementTest, AWinAsksForStarsAndTheEndPopupShares)
{
    const Screen screen = GetParam();
    engine::Application::SetSystemLanguageForTests(screen.language);
    PlaySetup setup{screen.portrait, false};
    setup.savedGame = NearWinRecord();
    PlaySession play(std::string("engagement_") + screen.name, std::move(setup));

    // The modules have to be bound before Run plays the script, whose first step waits for the
    // rating module to come up.
    korvet::LocalNotifications::InstallModuleBinding();
    korvet::AppRatingModule::InstallModuleBinding();
    SharingManager::InstallModuleBinding();
    // Fixes the answer to "online", so the result does not depend on the network of the machine
    // running the test.
    korvet::NetworkReachability::SetForTests(true);
    auto opened = std::make_shared<std::vector<std::string>>();
    korvet::UrlOpener::SetLauncherForTests([opened](const std::vector<std::string>& argv) {
        opened->push_back(argv.back());
        return true;
    });

    // Waits for the module, its data and its popup, then sets up the conditions for the prompt in
    // the same step, ahead of the winning move.
    play.Then("the library has started", [] {
        korvet::AppRatingModule* rating = korvet::AppRatingModule::Instance();
        if (!rating || !rating->GetData() || !rating->Popup()) return false;
        // Ten won games of this version counted two days ago: this win is the eleventh.
        korvet::AppRatingModule::StoredData data = *rating->GetData();
        data.LaunchCount = 1;
        data.EventCount = 10;
        data.AppVersion = korvet::AppRatingModule::AppVersionText();
        // A TimeSpan is built from ticks: two days are 2 * 86400 = 172800 seconds, times
        // TicksPerSecond.
        data.DateFirstLaunched = korvet::DateBinary::ToLong(korvet::DateTime::Now() - korvet::TimeSpan{2 * 86400 * korvet::TimeSpan::TicksPerSecond});
        rating->SetData(data);
        // Supplies a single message and a link, so the shared text is known in advance and can be
        // compared exactly after the run.
        SharingManager::Instance().ApplyRemoteConfig(
            R"({"AppLink":"https://example.com/solitaire","SharingMessages":["Can you beat my score?"]})");
        return true;
    }, 1200);
    play.Settle();
    // The saved game is one tap from its win: moving the six of hearts is enough to finish it.
    play.Tap([] { return PlaySession::CardOnScreen(Suit::Hearts, 6); });
    play.Then("the star dialog opens after the win", [] { return sdk::DialogPanel::Find(sdk::AppRatingPlugin::DialogName) != nullptr; }, 3000);
    play.Settle();
    // Index 4 is the fifth star. The dialog's first button, tapped after the picture, sends the
    // rating.
    play.Tap(DialogButton(sdk::AppRatingPlugin::DialogName, 4, true));
    play.Frames(10);
    play.Shot("rating_dialog.png");
    play.Tap(DialogButton(sdk::AppRatingPlugin::DialogName, 0));
    // Looks at the latest address opened and matches the store page's path alone, leaving the app
    // id open.
    play.Then("five stars open the store page", [opened] {
        return !opened->empty() && opened->back().find("store/details?id=") != std::string::npos;
    }, 600);
    // Existing is not enough: the buttons can be tapped once the popup has revealed them.
    play.Then("the end popup has revealed its buttons", [] {
        EndGamePopup* popup = PlaySession::EndPopup();
        return popup && popup->Revealed();
    }, 1200);
    play.Settle();
    play.Tap([] {
        EndGamePopup* popup = PlaySession::EndPopup();
        // friendButton is the one that opens the share sheet.
        return popup && popup->friendButton ? PlaySession::ButtonOnScreen(*popup->friendButton) : Vector2{};
    });
    play.Then("the share sheet opens", [] { return sdk::DialogPanel::Find(sdk::ShareSheet::PanelName) != nullptr; }, 300);
    play.Frames(10);
    play.Shot("share_sheet.png");
    // The third button of the sheet. The following step expects it to close the sheet and leave
    // the end popup in place.
    play.Tap(DialogButton(sdk::ShareSheet::PanelName, 2));
    play.Then("the share sheet closes and the popup stays", [] {
        return sdk::DialogPanel::Find(sdk::ShareSheet::PanelName) == nullptr && PlaySession::EndPopup() != nullptr;
    }, 300);
    play.Settle();
    play.Shot("end_popup_share.png");
    // Checks the modules while the program is still running. It returns true whatever it finds, so
    // a mismatch is reported by the EXPECTs and not waited out.
    play.Then("the rating is stored and the reminders are scheduled", [] {
        const korvet::AppRatingModule* rating = korvet::AppRatingModule::Instance();
        EXPECT_TRUE(rating && rating->GetData() && rating->GetData()->RateClicked);
        const korvet::LocalNotifications* reminders = korvet::LocalNotifications::UnsafeInstance();
        // An exact count, so a change to the reminder plan has to be matched here.
        EXPECT_TRUE(reminders && reminders->GetScheduledList().size() == 39u);
        return true;
    });
    play.Frames(5);
    ASSERT_EQ(play.Run(), 0) << play.Failure();
    EXPECT_TRUE(play.Failure().empty()) << play.Failure();

    const auto shares = sdk::ShareSheet::Shares();
    // One tap on the share button must give exactly one share. The ASSERT also guards the element
    // access below.
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].call, "OpenChooser") << "no messaging app is installed here";
    // The configured message comes first, then an empty line, then the link.
    EXPECT_EQ(shares[0].text, "Can you beat my score?\n\nhttps://example.com/solitaire");
    EXPECT_GT(shares[0].imageBytes, 100u) << "a picture of the screen";
    std::ifstream outbox(play.DataDir() / "outbox" / "share.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(outbox, line));
    // Matches just the beginning of the picture's file name, so the rest may vary from run to run.
    EXPECT_NE(line.find("\"picture\":\"share-"), std::string::npos) << line;
}

// The debug pages of the three modules, each opened on the running program's menu.
TEST_P(EngagementTest, TheReminderRatingAndSharingPagesOpen)
{
    const Screen screen = GetParam();
    engine::Application::SetSystemLanguageForTests(screen.language);
    korvet::DebugMenuRemoteConfig::SetDebugDevice(true);
    PlaySession play(std::string("engagement_pages_") + screen.name, {screen.portrait});
    korvet::LocalNotifications::InstallModuleBinding();
    korvet::AppRatingModule::InstallModuleBinding();
    SharingManager::InstallModuleBinding();
    // The popup is waited for as well as the module, so the pages are not opened on a library that
    // is still starting.
    play.Then("the library has started", [] { return korvet::AppRatingModule::Instance() && korvet::AppRatingModule::Instance()->Popup(); }, 1200);
    play.Settle();
    // Asks for the menu and returns false, so the step succeeds on a later try that finds it open.
    // This avoids relying on OpenMenu taking effect within the same call.
    play.Then("the menu opens", [] {
        korvet::DebugMenuSystem* menu = korvet::DebugMenuSystem::Instance();
        if (menu && menu->IsOpened()) return true;
        if (menu) menu->OpenMenu();
        return false;
    }, 120);
    // A page to visit: the tab's title, the label of a button that proves its content was built,
    // and the picture's file name.
    struct Page {
        const char* title;
        const char* control;   // a control the page shows
        const char* shot;
    };
    static const Page pages[] = {{"Local Notifications", "Remove Pending", "notifications_page.png"},
                                 {"App Rating", "Register Event", "rating_page.png"},
                                 {"Sharing", "Share", "sharing_page.png"}};
    for (const Page& page : pages) {
        // The steps are played after this loop has ended, so each lambda takes its own copy of the
        // page.
        play.Then(std::string("show the page ") + page.title, [page] {
            korvet::DebugMenuSystem* menu = korvet::DebugMenuSystem::Instance();
            const auto titles = menu->ShownTabTitles();
            // Finds the tab by title, so the test does not depend on the order of the modules. If
            // the title is not listed yet, nothing is selected, the comparison below fails and the
            // step is tried again.
            for (std::size_t i = 0; i < titles.size(); ++i)
                if (titles[i] == page.title) menu->OnTabSelected(static_cast<int>(i));
            return menu->Title->text == page.title;
        }, 5);
        play.Frames(3);
        play.Then(std::string("the page shows ") + page.control, [page] {
            korvet::DebugMenuPage* shown = korvet::DebugMenuSystem::Instance()->SelectedPage();
            if (!shown) return false;
            // Passes over controls that are not buttons and buttons without a label. The label
            // must equal the text exactly.
            for (korvet::Control* control : shown->Controls())
                if (auto* button = dynamic_cast<korvet::ButtonControl*>(control); button && button->LabelText && button->LabelText.Get()->text == page.control)
                    return true;
            return false;
        }, 30);
        play.Shot(page.shot);
    }
    ASSERT_EQ(play.Run(), 0) << play.Failure();
    EXPECT_TRUE(play.Failure().empty()) << play.Failure();
}

// Both tests of the fixture run on both screens, four cases in all, each named after its screen.
INSTANTIATE_TEST_SUITE_P(Screens, EngagementTest,
                         ::testing::Values(Screen{"landscape_de", false, engine::SystemLanguage::German},
                                           Screen{"portrait_ja", true, engine::SystemLanguage::Japanese}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace solitaire::e2e
