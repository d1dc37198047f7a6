// The HUD's hint and magic buttons through the real ribbon, as a table: hints and magic on or off,
// a dated game or not, a hint to find or none, and what follows: the blocked-game popup, the
// information dialog, the button sound. (A table without moves is found blocked by the game itself
// a second after it is laid out; the press comes after that check and its popup.)

#include "tests/e2e/PlaySession.h"

#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/logic/controller/GameController.h"
#include "game/logic/controller/GameTexts.h"
#include "game/logic/model/GameModel.h"
#include "game/logic/settings/SettingsController.h"
#include "game/view/popups/SmallPopups.h"
#include "game/view/ui/HUDManager.h"
#include "game/view/ui/UIManager.h"
#include "korvet/native/NativePopups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace solitaire::e2e {
namespace {

using engine::Vector2;

// Keeps the titles of the notices asked for.
struct RecordingPopups : korvet::INativePopups {
    // Shared, because the recorder itself is handed over to NativePopups while the test still
    // needs the list afterwards.
    std::shared_ptr<std::vector<std::string>> titles = std::make_shared<std::vector<std::string>>();
    // The action is dropped without being called, so a notice leaves its title and no further
    // effect.
    void Notify(const std::string& title, const std::string&, const std::string&, korvet::NativeAction) override
    {
        titles->push_back(title);
    }
    void Question(const std::string& title, const std::string&, const std::string&, korvet::NativeAction, const std::string&,
                  korvet::NativeAction) override
    {
        titles->push_back(title);
    }
};

enum class Press { Hint, Magic };

// One row of the table: the button and three conditions, then three expected results. The name
// also becomes part of the session's name and the gtest case name, so it must be unique and hold
// just letters, digits and underscores.
struct HudCase {
    const char* name;
    Press button;
    bool hintsOn;
    bool dated;
    // Chooses the stored game: NearWinRecord when true, BlockedRecord when false.
    bool hintToFind;
    // What follows the press.
    bool blockedPopup; // opened by the press
    bool dialog;       // the hints-and-magic notice
    bool sound;        // the HUD button sound
};

class HudTableTest : public ::testing::TestWithParam<HudCase> {};

// Gives null when the screens, the HUD or its ribbon are missing. Steps call it afresh instead of
// keeping the pointer, since a dated case lays out the HUD again midway.
HUDButtonsNormal* Ribbon()
{
    UIManager* ui = PlaySession::Screens();
    HUDManager* hud = ui ? ui->currentHUD.Get() : nullptr;
    return hud ? hud->CurrentHUDButtonsRibbon.Get() : nullptr;
}

// The steps are queued first and carried out by Run at the end. Results therefore travel through
// shared pointers captured by the steps and are compared once the script is over.
TEST_P(HudTableTest, APressLeadsToWhatTheButtonTableSays)
{
    const HudCase c = GetParam();
    PlaySetup setup;
    setup.savedGame = c.hintToFind ? NearWinRecord() : BlockedRecord();
    PlaySession play(std::string("hud_") + c.name, std::move(setup));
    auto titles = std::make_shared<std::vector<std::string>>();
    auto sounds = std::make_shared<int>(0);
    auto ribbonShown = std::make_shared<bool>(false);
    play.Settle();
    // Long enough for the game's own check for moves to have raised its popup, which the next step
    // closes. Otherwise that popup could be taken for one opened by the press.
    play.Frames(90);
    play.Then("the game's own blocked popup closed", [] {
        UIManager* ui = PlaySession::Screens();
        if (ui && ui->TopPopup()) ui->TopPopup()->Disappear();
        return true;
    });
    play.Settle();
    auto notice = std::make_shared<std::string>();
    play.Then("set up", [c, titles, notice] {
        *notice = GameTexts::Get(c.button == Press::Hint ? korvet::StringIds::Hint : korvet::StringIds::Magic);
        SettingsController::Instance().SettingsData().SetHintsOrJoker(c.hintsOn);
        // The sound column is about the button, so the sound setting must not decide it.
        SettingsController::Instance().SettingsData().SetSoundOn(true);
        if (c.dated) {
            // A dated game, as the controller lays out its HUD.
            PlaySession::Game()->Date = "2026-12-24";
            // Setting the date alone does not lay out the HUD again; the ribbon to be pressed has
            // to be the one for a dated game.
            PlaySession::Screens()->InitializeHUD(true);
        }
        auto recorder = std::make_unique<RecordingPopups>();
        // The list must be swapped in before the move, after which the recorder belongs to
        // NativePopups.
        recorder->titles = titles;
        korvet::NativePopups::SetInstance(std::move(recorder));
        // A fresh backend has played nothing, so sounds from the start and from closing the first
        // popup stay out of the count.
        engine::Audio::UseBackend(std::make_unique<engine::SilentAudioBackend>());
        return true;
    });
    play.Frames(2);
    play.Then("the ribbon in sight", [ribbonShown] {
        HUDButtonsNormal* ribbon = Ribbon();
        *ribbonShown = ribbon && ribbon->GetGameObject().ActiveInHierarchy();
        return true;
    });
    // The point is worked out when the tap is due, as no ribbon exists while the script is being
    // written. A point of -1, -1 stands for no button.
    play.Tap([c] {
        HUDButtonsNormal* ribbon = Ribbon();
        engine::Button* button = ribbon ? (c.button == Press::Hint ? ribbon->hintButton.Get() : ribbon->jokerButton.Get()) : nullptr;
        return button ? PlaySession::ButtonOnScreen(*button) : Vector2{-1.0f, -1.0f};
    });
    play.Frames(30);
    play.Then("count the sounds", [sounds] {
        const auto* silent = dynamic_cast<const engine::SilentAudioBackend*>(&engine::Audio::Backend());
        // With another backend in place the count stays 0, which fails the rows that expect a
        // sound.
        if (!silent) return true;
        *sounds = static_cast<int>(std::count_if(silent->Played().begin(), silent->Played().end(),
                                                 [](const auto& p) { return p.clip.find("hud_button") != std::string::npos; }));
        return true;
    });
    auto blocked = std::make_shared<bool>(false);
    play.Then("look at the screen", [blocked] {
        // Looks at the top popup alone, so a blocked-game popup lying under another would not be
        // seen.
        UIManager* ui = PlaySession::Screens();
        *blocked = ui && dynamic_cast<GameBlockedPopup*>(ui->TopPopup()) != nullptr;
        return true;
    });
    ASSERT_EQ(play.Run(), 0) << play.Failure();
    EXPECT_TRUE(*ribbonShown) << "no ribbon to press";
    EXPECT_EQ(*blocked, c.blockedPopup) << "the blocked-game popup";
    // An empty title would make the count below meaningless.
    ASSERT_FALSE(notice->empty());
    // An exact count, so a notice shown twice fails as well as one that is missing.
    EXPECT_EQ(std::count(titles->begin(), titles->end(), *notice), c.dialog ? 1 : 0) << "the hints-and-magic notice";
    EXPECT_EQ(*sounds, c.sound ? 1 : 0) << "the button sound";
}

// The rows hint_none and hint_none_dated differ in the date alone: both start from BlockedRecord
// with hints on and both sound the button, but just the undated one expects the blocked popup.
// Both magic rows expect no HUD button sound, and magic_off expects the notice because the setting
// is off.
INSTANTIATE_TEST_SUITE_P(
    Hud, HudTableTest,
    ::testing::Values(
        //        name                       button        hints  dated  hint   popup  dialog sound
        HudCase{"hint_off",                  Press::Hint,  false, false, true,  false, true,  true},
        HudCase{"hint_off_dated",            Press::Hint,  false, true,  false, false, true,  true},
        HudCase{"hint_found",                Press::Hint,  true,  false, true,  false, false, true},
        HudCase{"hint_found_dated",          Press::Hint,  true,  true,  true,  false, false, true},
        HudCase{"hint_none",                 Press::Hint,  true,  false, false, true,  false, true},
        HudCase{"hint_none_dated",           Press::Hint,  true,  true,  false, false, false, true},
        HudCase{"magic_off",                 Press::Magic, false, false, false, false, true,  false},
        HudCase{"magic_on_dated",            Press::Magic, true,  true,  false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace solitaire::e2e
