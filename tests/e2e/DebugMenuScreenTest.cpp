// The debug menu on the real program's screen: opened with the D key on a debug device, in both
// orientations and in languages with long words and with CJK glyphs.

#include "tests/e2e/PlaySession.h"

#include "engine/core/Application.h"
#include "engine/core/SystemLanguage.h"
#include "engine/input/Keyboard.h"
#include "korvet/debugmenu/DebugMenuAccess.h"
#include "korvet/debugmenu/DebugMenuControls.h"
#include "korvet/debugmenu/DebugMenuPage.h"
#include "korvet/debugmenu/DebugMenuRemoteConfig.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/view/popups/SettingsPopup.h"
#include "game/view/ui/HUDManager.h"
#include "game/view/ui/UIManager.h"
#include "korvet/debugmenu/DebugMenuSystem.h"

#include <gtest/gtest.h>

#include <memory>

namespace solitaire::e2e {
namespace {

// One screen to run the test on. The name goes into the session name and the test's own name, so
// it must be unique and made of letters, digits and underscores, as GoogleTest requires.
struct MenuScreen {
    const char* name;
    bool portrait;
    engine::SystemLanguage language;
};

// Holds no state; it exists to hand a MenuScreen to the test body.
class DebugMenuScreenTest : public ::testing::TestWithParam<MenuScreen> {};

TEST_P(DebugMenuScreenTest, TheDKeyOpensTheMenuWithItsTabs)
{
    const MenuScreen screen = GetParam();
    engine::Application::SetSystemLanguageForTests(screen.language);
    korvet::DebugMenuRemoteConfig::SetDebugDevice(true);
    PlaySession play(std::string("debugmenu_") + screen.name, {screen.portrait});
    // Shared with the step that fills it, since the titles are read in the test body after the
    // session has been played.
    auto seen = std::make_shared<std::vector<std::string>>();
    play.Settle();
    play.OpenDebugMenu();
    play.Frames(3);
    play.Shot("main.png");
    play.Then("show the info page", [] {
        // Tabs are counted from zero, so 1 is the second one, "Info", as the title check at the
        // end confirms.
        korvet::DebugMenuSystem::Instance()->OnTabSelected(1);
        return true;
    }, 1);
    play.Frames(3);
    play.Shot("info.png");
    play.ShowDebugPage("Solitaire");
    play.Frames(2);
    play.Then("open the drop-down", [] {
        // Searches the page shown at that moment. Without a drop-down the step returns false and
        // is tried again.
        auto* dropdown = korvet::DebugMenuSystem::Instance()->SelectedPage()->GetComponentInChildren<korvet::DropdownControl>();
        if (!dropdown) return false;
        dropdown->SetOpen(true);
        return true;
    }, 5);
    // A few frames let the opened list be laid out and drawn before the picture is taken.
    play.Frames(3);
    play.Shot("solitaire.png");
    play.Then("open the tab list", [seen] {
        korvet::DebugMenuSystem* menu = korvet::DebugMenuSystem::Instance();
        // Opens the list and copies the titles out while the menu exists; they are compared after
        // Run.
        menu->SwitchTabs();
        *seen = menu->ShownTabTitles();
        return true;
    }, 1);
    play.Frames(3);
    play.Shot("tabs.png");
    ASSERT_EQ(play.Run(), 0) << play.Failure();
    EXPECT_TRUE(play.Finished()) << play.Failure();
    // An ASSERT, because the next two lines index into the list and would read past the end of a
    // shorter one.
    ASSERT_GE(seen->size(), 3u);
    EXPECT_EQ((*seen)[0], "Main");
    EXPECT_EQ((*seen)[1], "Info");
    EXPECT_TRUE(play.LoadShot("tabs.png").has_value());
}

// Not a debug device: the settings' version row counts the player's taps, and the 21st opens the
// production page alone. The taps go through the real HUD and settings list, as a player's would.
TEST(DebugMenuVersionTaps, TheTwentyFirstTapOnTheVersionRowShowsTheInfoPageAlone)
{
    // Set explicitly, since the flag is static and another test in the same process may have
    // turned it on.
    korvet::DebugMenuRemoteConfig::SetDebugDevice(false);
    PlaySession play("debugmenu_version_taps", {true});
    auto seen = std::make_shared<std::vector<std::string>>();
    auto openedEarly = std::make_shared<bool>(false);
    // Gives null unless the settings are the top popup, so it serves both as the test for "open"
    // and as the way to reach them.
    const auto settingsPopup = [] {
        UIManager* ui = PlaySession::Screens();
        return ui ? dynamic_cast<SettingsPopup*>(ui->TopPopup()) : nullptr;
    };
    // Computes the centre of the version row on each call, so taps follow the row after the list
    // has scrolled. A missing popup, field or rect gives (-1, -1), a point off the screen.
    const auto versionRow = [settingsPopup] {
        SettingsPopup* settings = settingsPopup();
        SettingField* field = settings ? settings->Field(SettingsItem::VERSION) : nullptr;
        auto* rect = field ? dynamic_cast<engine::RectTransform*>(&field->GetTransform()) : nullptr;
        return rect ? rect->ScreenBounds().Center() : engine::Vector2{-1.0f, -1.0f};
    };
    play.Settle();
    play.Tap(PlaySession::RibbonButton(&HUDButtonsNormal::settingsButton));
    play.Then("the settings open", [settingsPopup] { return settingsPopup() != nullptr; });
    play.Settle();
    play.Then("the list scrolls to the version row", [settingsPopup] {
        SettingsPopup* settings = settingsPopup();
        auto* list = settings ? settings->GetGameObject().GetComponentInChildren<engine::ScrollRect>() : nullptr;
        if (!list) return false;
        // Position 0 brings the version row into view. Without this its centre could lie outside
        // the visible part of the list, where a tap would miss it.
        list->SetVerticalNormalizedPosition(0.0f);
        return true;
    });
    play.Frames(2);
    // Queues twenty separate taps, one short of the number that opens the menu.
    for (int tap = 0; tap < 20; ++tap) play.Tap(versionRow);
    play.Frames(2);
    // Records what it sees and returns true either way, so the script goes on to the last tap; the
    // flag is checked after Run.
    play.Then("twenty taps open nothing", [openedEarly] {
        korvet::DebugMenuSystem* menu = korvet::DebugMenuSystem::Instance();
        *openedEarly = menu && menu->IsOpened();
        return true;
    }, 1);
    play.Tap(versionRow);
    // Unlike the look after twenty taps, this step waits, returning false until the menu is open.
    play.Then("the twenty-first opens the menu", [seen] {
        korvet::DebugMenuSystem* menu = korvet::DebugMenuSystem::Instance();
        if (!menu || !menu->IsOpened()) return false;
        *seen = menu->ShownTabTitles();
        return true;
    }, 30);
    play.Frames(3);
    play.Shot("info_only.png");
    ASSERT_EQ(play.Run(), 0) << play.Failure();
    EXPECT_TRUE(play.Finished()) << play.Failure();
    EXPECT_FALSE(*openedEarly);
    // Compares the whole list, so a "Main" tab beside "Info" would fail as well.
    EXPECT_EQ(*seen, std::vector<std::string>{"Info"});
}

// The last argument names each case after its screen, so a failure reads ".../landscape_de"
// instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Screens, DebugMenuScreenTest,
                         ::testing::Values(MenuScreen{"landscape_de", false, engine::SystemLanguage::German},
                                           MenuScreen{"portrait_ja", true, engine::SystemLanguage::Japanese}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace solitaire::e2e
