// The screens a player meets past the table, opened by pointer in the real program, in both
// orientations and in a language of long words and one of CJK glyphs: the settings list scrolled
// to its end, the rules opened from it, the statistics, a question dialog. The screenshots stay
// in build/tests/e2e/e2e_play/tour_*/ to be looked at.

#include "tests/e2e/PlaySession.h"

#include "engine/core/GameObject.h"
#include "engine/input/Keyboard.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/logic/controller/GameController.h"
#include "game/logic/settings/SettingsController.h"
#include "game/logic/model/CardModel.h"
#include "game/logic/model/GameModel.h"
#include "game/view/popups/SettingsPopup.h"
#include "game/view/popups/SmallPopups.h"
#include "game/view/popups/StatisticsPopup.h"
#include "game/view/ui/HUDManager.h"
#include "game/view/ui/UIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace solitaire::e2e {
namespace {

using engine::Vector2;

// The name goes into the test's name and the screenshot folder; the locale is written to the
// environment before the session starts.
struct Tour {
    const char* name;
    bool portrait;
    const char* locale;
};

// Null when there is no screen manager, no popup, or a popup of another type on top. A non-null
// result therefore means that T is open and nothing covers it.
template <class T>
T* Top()
{
    UIManager* ui = PlaySession::Screens();
    return ui ? dynamic_cast<T*>(ui->TopPopup()) : nullptr;
}

// Accepts null, so the result of Top can be passed straight in while the popup is not there yet.
engine::ScrollRect* ListOf(engine::Component* popup)
{
    return popup ? popup->GetGameObject().GetComponentInChildren<engine::ScrollRect>() : nullptr;
}

// Scrolls the list of the popup on top (of type T) to `position` (1 its top, 0 its end) and lets
// the frame after show it.
template <class T>
void ScrollList(PlaySession& play, const std::string& what, float position)
{
    // Returning false keeps the step waiting, so a list that is not there yet is tried again on a
    // later frame.
    play.Then(what, [position] {
        engine::ScrollRect* list = ListOf(Top<T>());
        if (!list) return false;
        list->SetVerticalNormalizedPosition(position);
        return true;
    });
    play.Frames(2);
}

// The back key, pressed and released, leaves the settings on top.
void BackToTheSettings(PlaySession& play, const std::string& what)
{
    play.Then(what, [] {
        engine::Keyboard::InjectKeyDown(engine::Key::Escape);
        return true;
    });
    // The release is a step of its own, so the key is down for a while before it goes up. The step
    // repeats, up to 120 times, until the popup above has gone and the settings are on top again.
    play.Then("release", [] {
        engine::Keyboard::InjectKeyUp(engine::Key::Escape);
        return Top<SettingsPopup>() != nullptr;
    }, 120);
    play.Settle();
}

// Returns a function rather than a point: it is evaluated when the tap runs, after the scrolling
// queued before it, so it finds the row where it then is. A missing popup or row gives (-1, -1), a
// point off the screen.
std::function<Vector2()> Row(SettingsItem item)
{
    return [item] {
        SettingsPopup* settings = Top<SettingsPopup>();
        SettingField* field = settings ? settings->Field(item) : nullptr;
        auto* rect = field ? dynamic_cast<engine::RectTransform*>(&field->GetTransform()) : nullptr;
        return rect ? rect->ScreenBounds().Center() : Vector2{-1.0f, -1.0f};
    };
}

class ScreensTourTest : public ::testing::TestWithParam<Tour> {};

TEST_P(ScreensTourTest, SettingsRulesStatisticsAndAQuestion)
{
    const Tour tour = GetParam();
    ::setenv("LANG", tour.locale, 1);
    ::setenv("LC_ALL", tour.locale, 1);
    PlaySession play(std::string("tour_") + tour.name, PlaySetup{tour.portrait});
    play.Settle();
    play.Shot("table.png");
    play.Tap(PlaySession::RibbonButton(&HUDButtonsNormal::settingsButton));
    play.Then("the settings open", [] { return Top<SettingsPopup>() != nullptr; });
    play.Settle();
    play.Shot("settings.png");
    ScrollList<SettingsPopup>(play, "the list scrolls to its end", 0.0f);
    play.Shot("settings_end.png");
    // Relies on the settings being on top, which the scroll before it had to find. The
    // expectations do not stop the step, so each missing row is reported by its number.
    play.Then("every row the desktop acts on is there", [] {
        SettingsPopup* settings = Top<SettingsPopup>();
        for (SettingsItem item : {SettingsItem::SOUND, SettingsItem::WINNING_DEALS, SettingsItem::VEGAS_CUMULATIVE,
                                  SettingsItem::CONTACT, SettingsItem::PRIVACY, SettingsItem::VERSION}) {
            EXPECT_NE(settings->Field(item), nullptr) << static_cast<int>(item);
        }
        return true;
    });
    // Tapped with the list still at its end, where the scroll above left it.
    play.Tap(Row(SettingsItem::RULES));
    play.Then("the rules open over the settings", [] { return Top<RichTextDisplayerPopup>() != nullptr; });
    play.Settle();
    play.Shot("rules_over_settings.png");
    BackToTheSettings(play, "back closes the rules");
    play.Tap(Row(SettingsItem::STATISTICS));
    play.Then("the statistics open", [] { return Top<StatisticsPopup>() != nullptr; });
    play.Settle();
    play.Shot("statistics.png");
    ScrollList<StatisticsPopup>(play, "the statistics scroll to their end", 0.0f);
    play.Shot("statistics_end.png");
    BackToTheSettings(play, "back closes them");
    // The next row is tapped with the list at its top, so the scroll to the end has to be undone
    // first.
    ScrollList<SettingsPopup>(play, "the list back at its top", 1.0f);
    play.Tap(Row(SettingsItem::CARD_DRAWED));
    // The dialog is given a fixed number of frames instead of a condition, and is kept as a
    // picture to look at.
    play.Frames(20);
    play.Shot("question.png");
    ASSERT_EQ(play.Run(), 0);
    EXPECT_TRUE(play.Failure().empty()) << play.Failure();
}

// ---- The blocked-game popup's magic ------------------------------------------------------------------

int FaceDownCards()
{
    // Needs a dealt game: the model is used without a null check, so call it only from steps that
    // run after the table has settled.
    int count = 0;
    for (const CardModel& card : PlaySession::Game()->Cards()) count += card.IsFacedDown ? 1 : 0;
    return count;
}

TEST(BlockedPopupTest, ItsMagicButtonMovesAFaceDownCardAsTheHudsDoes)
{
    PlaySetup setup;
    // The saved record replaces a random deal, so the hint button meets a game with no moves left.
    setup.savedGame = BlockedRecord();
    PlaySession play("blocked_magic", std::move(setup));
    auto before = std::make_shared<int>(0);
    play.Settle();
    play.Then("count the face-down cards", [before] {
        *before = FaceDownCards();
        // At least one face-down card is required, because the last step waits for the count to
        // fall below this one and could never succeed from zero.
        return *before > 0;
    });
    play.Tap(PlaySession::RibbonButton(&HUDButtonsNormal::hintButton));
    play.Then("the blocked popup opens, marked as shown", [] {
        return Top<GameBlockedPopup>() != nullptr && GameController::Instance().GameBlockedDisplayed();
    });
    play.Settle();
    play.Shot("blocked.png");
    // The button exists only once the popup is open, so its position is looked up when the tap
    // runs, not when it is queued.
    play.Tap([] {
        GameBlockedPopup* popup = Top<GameBlockedPopup>();
        return popup && popup->wizardButton ? PlaySession::ButtonOnScreen(*popup->wizardButton) : Vector2{};
    });
    // Both must hold in the same frame, within 240 tries: the popup gone and fewer face-down
    // cards, for instance 20 after 21.
    play.Then("the popup closes and a face-down card moves", [before] {
        return Top<GameBlockedPopup>() == nullptr && FaceDownCards() < *before;
    }, 240);
    play.Settle();
    play.Shot("after_magic.png");
    ASSERT_EQ(play.Run(), 0) << play.Failure();
    EXPECT_TRUE(play.Failure().empty()) << play.Failure();
}

// ---- The table's picture ------------------------------------------------------------------------------

TEST(TableBackgroundTest, SwitchingTheBoardThemeChangesTheTable)
{
    PlaySession play("backgrounds", PlaySetup{});
    play.Settle();
    for (int theme = 0; theme < 5; ++theme) {
        // The theme is captured by value because the loop has finished by the time Run() carries
        // out the steps; a reference would be dangling.
        play.Then("board theme " + std::to_string(theme), [theme] {
            SettingsController::Instance().SettingsData().SetBoardThemeID(theme);
            return true;
        });
        play.Frames(2);
        play.Shot("table_" + std::to_string(theme) + ".png");
    }
    // The pictures exist only after this, so they are loaded in a second loop.
    ASSERT_EQ(play.Run(), 0) << play.Failure();
    // A point of bare table between the HUD and the piles' cards, low on the screen.
    std::vector<engine::Color> seen;
    for (int theme = 0; theme < 5; ++theme) {
        const std::optional<engine::Texture> shot = play.LoadShot("table_" + std::to_string(theme) + ".png");
        ASSERT_TRUE(shot.has_value());
        // The same relative point in every picture: (80, 450) in one of 800 by 600.
        seen.push_back(shot->GetPixel(shot->Width() / 10, shot->Height() * 3 / 4));
    }
    for (int a = 0; a < 5; ++a) {
        for (int b = a + 1; b < 5; ++b) {
            // The distance is the largest difference in one channel. Colours (0.10, 0.40, 0.20)
            // and (0.12, 0.30, 0.20) are 0.10 apart and count as different tables; each of the ten
            // pairs must exceed 0.05.
            const float d = std::max({std::abs(seen[a].r - seen[b].r), std::abs(seen[a].g - seen[b].g), std::abs(seen[a].b - seen[b].b)});
            EXPECT_GT(d, 0.05f) << "themes " << a << " and " << b << " show the same table";
        }
    }
}

// The last argument makes the tour's name the test's suffix, which must be unique and free of
// characters such as the dots and hyphens of the locales.
INSTANTIATE_TEST_SUITE_P(Screens, ScreensTourTest,
                         ::testing::Values(Tour{"landscape_en", false, "en_US.UTF-8"}, Tour{"portrait_en", true, "en_US.UTF-8"},
                                           Tour{"landscape_ja", false, "ja_JP.UTF-8"}, Tour{"portrait_ja", true, "ja_JP.UTF-8"},
                                           Tour{"landscape_fi", false, "fi_FI.UTF-8"}, Tour{"portrait_de", true, "de_DE.UTF-8"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace solitaire::e2e
