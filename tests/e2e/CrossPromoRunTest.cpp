// Cross-promotion in the real program: the HUD's more-games button opens the mini store over
// the table (this game absent from it, the installed app last), a tap on an app opens its store
// page, and the close button shuts it again; in both orientations and in long-word and CJK
// languages.

#include "tests/e2e/PlaySession.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/Text.h"
#include "korvet/crosspromo/CrossPromoDebugMenu.h"
#include "korvet/debugmenu/DebugMenuRemoteConfig.h"
#include "korvet/debugmenu/DebugMenuSystem.h"
#include "engine/ui/Button.h"
#include "engine/tween/Tween.h"
#include "game/view/popups/EndGamePopup.h"
#include "game/view/ui/HUDManager.h"
#include "game/view/ui/UIManager.h"
#include "korvet/core/startup/KorvetModuleTable.h"
#include "korvet/core/web/UrlOpener.h"
#include "korvet/crosspromo/CrossPromo.h"
#include "korvet/crosspromo/CrossPromoServices.h"
#include "korvet/crosspromo/DeviceApps.h"
#include "korvet/crosspromo/MiniStore.h"
#include "korvet/crosspromo/MoreGamesStrip.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace solitaire::e2e {
namespace {

using engine::Vector2;

// Gives null while the UI, the HUD or the button is not there yet, so a waiting step can call it
// from the first frame on.
engine::Button* MoreGamesButton()
{
    UIManager* ui = PlaySession::Screens();
    HUDManager* hud = ui ? ui->currentHUD.Get() : nullptr;
    return hud ? hud->miniStoreButton.Get() : nullptr;
}

// An empty list stands both for a store panel that does not exist yet and for one without buttons,
// so callers check it before taking the first or last entry.
std::vector<korvet::UiMiniStoreAppIconButton*> StoreButtons()
{
    korvet::UiMiniStoreIconsPanel* panel = korvet::UiMiniStoreIconsPanel::Instance();
    auto* factory = panel ? panel->GetComponent<korvet::UiMiniStoreIconsPanelFactory>() : nullptr;
    return factory ? factory->LiveButtons() : std::vector<korvet::UiMiniStoreAppIconButton*>{};
}

// Queues the whole visit as steps: wait for the button, open the store, check the list, tap an
// app, close. Nothing is played until Run, so the lambdas look their objects up when their step
// comes, not while the script is being written. What the program left in its outbox is checked
// after that.
void RunMiniStore(const std::string& name, bool portrait, engine::SystemLanguage language)
{
    engine::Application::SetSystemLanguageForTests(language);
    // The bindings are shared by the whole process, so those of an earlier test are dropped before
    // this module is bound.
    korvet::KorvetModuleBindings::ResetForTests();
    korvet::CrossPromo::InstallModuleBindings();
    // Makes one catalogue app count as installed, whatever the machine has. The landscape check
    // below expects that app last in the list, with a click that runs it.
    korvet::DeviceAppsFactory::SetInstalledAppsOverride(std::vector<std::string>{"com.example.korvet.freecell"});
    // Shared rather than captured by reference: a failed ASSERT leaves this function before the
    // launcher is cleared, and the launcher would then hold a reference to a dead local.
    auto opened = std::make_shared<std::vector<std::string>>();
    korvet::UrlOpener::SetLauncherForTests([opened](const std::vector<std::string>& argv) {
        // The address is the last argument of the launch command. Returning true reports a
        // successful launch although no browser is started.
        opened->push_back(argv.back());
        return true;
    });
    PlaySetup setup;
    setup.portrait = portrait;
    PlaySession play(name, std::move(setup));
    // Waits for the panel as well as the button, because the steps below use the panel's
    // Instance() without a null check.
    play.Then("the more-games button shows once the catalogue is built", [] {
        engine::Button* button = MoreGamesButton();
        return button && button->GetGameObject().ActiveSelf() && korvet::UiMiniStoreIconsPanel::Instance();
    }, 1200);
    play.Settle();
    play.Shot("hud.png");
    // Tap takes a function, so the position is worked out when the tap is played, after the layout
    // has settled. The point (-1, -1) lies outside the screen and stands for a missing button.
    play.Tap([] { return MoreGamesButton() ? PlaySession::ButtonOnScreen(*MoreGamesButton()) : Vector2{-1.0f, -1.0f}; });
    play.Then("the mini store is open", [] { return korvet::UiMiniStoreIconsPanel::Instance()->IsOpened; });
    // Gives the panel time to fill. The EXPECTs of the list step run on its first try, so a list
    // that was still empty then would fail the size check even if it filled later.
    play.Frames(150);
    play.Shot("ministore.png");
    play.Then("the apps are listed, this game left out and the installed one last", [portrait] {
        const std::vector<korvet::UiMiniStoreAppIconButton*> buttons = StoreButtons();
        // The portrait panel shows six apps and the landscape one eight. The installed app is
        // sorted to the end, so just the longer list is checked for it.
        EXPECT_EQ(buttons.size(), portrait ? 6u : 8u);
        for (auto* button : buttons) EXPECT_NE(button->AppData().Id, "com.example.korvet.solitaire");
        if (!portrait && !buttons.empty()) {
            EXPECT_EQ(buttons.back()->AppData().Id, "com.example.korvet.freecell");
            EXPECT_EQ(buttons.back()->OpenMethod(), korvet::UiMiniStoreAppIconButton::ClickOperationType::RunApp);
        }
        return !buttons.empty();
    });
    play.Tap([] { return PlaySession::ButtonOnScreen(*StoreButtons().front()->button.Get()); });
    // The recording launcher has been called, and the panel must still be open: following an app's
    // link does not close the store.
    play.Then("the first app's store page is opened and the store stays open", [opened] {
        return !opened->empty() && korvet::UiMiniStoreIconsPanel::Instance()->IsOpened;
    });
    play.Tap([] { return PlaySession::ButtonOnScreen(*korvet::UiMiniStoreIconsPanel::Instance()->close.Get()); });
    play.Then("the close button shuts it", [] { return !korvet::UiMiniStoreIconsPanel::Instance()->IsOpened; });
    play.Settle();
    // Plays the steps queued above. A nonzero result stops the test here, before the checks that
    // depend on a complete session.
    ASSERT_EQ(play.Run(), 0) << play.Failure();
    EXPECT_TRUE(play.Failure().empty()) << play.Failure();
    ASSERT_FALSE(opened->empty());
    // The id is that of the first app in the list, the one tapped, and the referrer is this game's
    // own id.
    EXPECT_EQ(opened->front(),
              "https://example.com/store/details?id=com.example.korvet.sudoku&referrer=com.example.korvet.solitaire");
    std::ifstream analytics(play.DataDir() / "outbox" / "analytics.jsonl");
    const std::string events((std::istreambuf_iterator<char>(analytics)), std::istreambuf_iterator<char>());
    EXPECT_NE(events.find("\"kv_cp_store_show\""), std::string::npos);
    // The show event has to name the place the store was opened from, here the HUD button.
    EXPECT_NE(events.find("Top HUD"), std::string::npos);
    EXPECT_NE(events.find("\"kv_cp_store_app_click\""), std::string::npos);
    // Closing the store must not report a visit without action, since an app was tapped before the
    // close button.
    EXPECT_EQ(events.find("kv_cp_store_show_no_action"), std::string::npos) << "an app was clicked";
    const std::optional<engine::Texture> shot = play.LoadShot("ministore.png");
    ASSERT_TRUE(shot.has_value());
    // The streamed part is evaluated on failure alone, so front() is not called on an empty list.
    EXPECT_TRUE(play.LogErrors().empty()) << play.LogErrors().front();
    // Launcher and bindings are process-wide. Clearing them keeps later tests from recording into
    // this list or starting with this module.
    korvet::UrlOpener::SetLauncherForTests(nullptr);
    korvet::KorvetModuleBindings::ResetForTests();
}

// Together with the strip tests below, German and Japanese are each seen in both orientations: the
// store has German in portrait and Japanese in landscape, the strip the reverse.
TEST(CrossPromoRun, MiniStoreFromTheHudOnAPhoneInGerman) { RunMiniStore("ministore_phone_de", true, engine::SystemLanguage::German); }

TEST(CrossPromoRun, MiniStoreFromTheHudOnATabletInJapanese)
{
    RunMiniStore("ministore_tablet_ja", false, engine::SystemLanguage::Japanese);
}

// After a win the end-of-game popup shows the strip of the other games; a tap on one opens its
// store page through a click that is reported with the strip's medium.
void RunStrip(const std::string& name, bool portrait, engine::SystemLanguage language)
{
    // Set before the session is created, so that the program's texts are built in this language
    // from the start.
    engine::Application::SetSystemLanguageForTests(language);
    korvet::KorvetModuleBindings::ResetForTests();
    korvet::CrossPromo::InstallModuleBindings();
    auto opened = std::make_shared<std::vector<std::string>>();
    korvet::UrlOpener::SetLauncherForTests([opened](const std::vector<std::string>& argv) {
        opened->push_back(argv.back());
        return true;
    });
    PlaySetup setup;
    setup.portrait = portrait;
    // Starts from a saved game close to its end, so PlayTheWin can reach the end popup without
    // playing a whole deal.
    setup.savedGame = NearWinRecord();
    PlaySession play(name, std::move(setup));
    play.Settle();
    play.PlayTheWin();
    // The popup and its strip appear at different times, so each pointer is tested before IsOpen
    // is read. Later steps rely on this wait and use the strip directly.
    play.Then("its strip opens once built", [] {
        EndGamePopup* popup = PlaySession::EndPopup();
        return popup && popup->iconsPanel && popup->iconsPanel->IsOpen;
    }, 600);
    play.Frames(100);
    play.Shot("end_strip.png");
    play.Then("the strip lists the other games", [] {
        EndGamePopup* popup = PlaySession::EndPopup();
        auto* factory = popup->iconsPanel->GetComponent<korvet::UiMoreGamesIconsPanelFactory>();
        // Eight in both orientations, unlike the mini store, whose portrait list is shorter.
        EXPECT_EQ(factory->Buttons().size(), 8u);
        return !factory->Buttons().empty();
    });
    // The button is looked up again at the moment of the tap, so a popup that is still moving is
    // hit where it stands then.
    play.Tap([] {
        EndGamePopup* popup = PlaySession::EndPopup();
        auto* factory = popup->iconsPanel->GetComponent<korvet::UiMoreGamesIconsPanelFactory>();
        return PlaySession::ButtonOnScreen(*factory->Buttons().front()->button.Get());
    });
    play.Then("the first game's store page opens", [opened] { return !opened->empty(); });
    ASSERT_EQ(play.Run(), 0) << play.Failure();
    EXPECT_TRUE(play.Failure().empty()) << play.Failure();
    std::ifstream analytics(play.DataDir() / "outbox" / "analytics.jsonl");
    const std::string events((std::istreambuf_iterator<char>(analytics)), std::istreambuf_iterator<char>());
    EXPECT_NE(events.find("\"kv_cp_impression\""), std::string::npos);
    EXPECT_NE(events.find("\"kv_cp_click\""), std::string::npos);
    // Matches just this part of the reported medium, so the text around it may differ without
    // failing the test.
    EXPECT_NE(events.find("-more-games-panel-icons"), std::string::npos);
    EXPECT_TRUE(play.LogErrors().empty()) << play.LogErrors().front();
    korvet::UrlOpener::SetLauncherForTests(nullptr);
    korvet::KorvetModuleBindings::ResetForTests();
}

TEST(CrossPromoRun, TheEndPopupsStripOnAPhoneInJapanese) { RunStrip("strip_phone_ja", true, engine::SystemLanguage::Japanese); }

TEST(CrossPromoRun, TheEndPopupsStripOnATabletInGerman) { RunStrip("strip_tablet_de", false, engine::SystemLanguage::German); }

// On a debug device the "Cross Promo" page lists the catalogue and the sorted entries, and its
// button opens the mini store from "CpDebugMenu".
TEST(CrossPromoRun, TheDebugPageShowsTheCatalogueAndOpensTheMiniStore)
{
    korvet::KorvetModuleBindings::ResetForTests();
    korvet::CrossPromo::InstallModuleBindings();
    // Marks the device as a debug one before the session exists, as the debug menu is opened later
    // in the script.
    korvet::DebugMenuRemoteConfig::SetDebugDevice(true);
    PlaySession play("crosspromo_page", {});
    // Ready alone is not enough: the page lists the entries, so the step also waits until there
    // are some.
    play.Then("the catalogue is built", [] {
        const korvet::CrossPromo* module = korvet::CrossPromo::Instance();
        return module && module->Ready() && !module->Entries().empty();
    }, 1200);
    play.Settle();
    play.OpenDebugMenu();
    play.ShowDebugPage("Cross Promo");
    play.Frames(3);
    play.Shot("page.png");
    play.Then("its text lists the sorted entries", [] {
        EXPECT_NE(korvet::CrossPromoDebugMenu::DataText().find("Sorted Data"), std::string::npos);
        // The cast gives null while another page is selected. The step then returns false and is
        // tried again instead of calling into the wrong page.
        auto* page = dynamic_cast<korvet::CrossPromoDebugMenu*>(korvet::DebugMenuSystem::Instance()->SelectedPage());
        if (!page) return false;
        // Calls the page's action directly, so this test does not cover a tap on the page's
        // button.
        page->OpenMiniStore();
        return true;
    }, 5);
    play.Then("the mini store opens from the page", [] {
        korvet::UiMiniStoreIconsPanel* panel = korvet::UiMiniStoreIconsPanel::Instance();
        // The recorded origin tells this opening apart from one through the HUD button.
        return panel && panel->IsOpened && panel->OpenedFrom() == "CpDebugMenu";
    }, 30);
    ASSERT_EQ(play.Run(), 0) << play.Failure();
    EXPECT_TRUE(play.Failure().empty()) << play.Failure();
    EXPECT_TRUE(play.LoadShot("page.png").has_value());
    korvet::KorvetModuleBindings::ResetForTests();
}

} // namespace
} // namespace solitaire::e2e
