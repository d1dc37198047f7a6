// The HUD of the real program driven by pointer taps: the settings popup and the statistics
// popup it opens, each closed again; the stock drawn to its end and recycled by a tap on the
// empty stock; the magic button's move; the new-game popup's Replay dealing the same deal again.

#include "tests/e2e/PlaySession.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/logic/model/CardModel.h"
#include "game/logic/model/GameModel.h"
#include "game/view/popups/SettingsPopup.h"
#include "game/view/popups/SmallPopups.h"
#include "game/view/popups/StatisticsPopup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/view/ui/HUDManager.h"
#include "game/view/ui/UIManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace solitaire::e2e {
namespace {

using engine::Vector2;

const StackModel& Stack(StackType type) { return PlaySession::Game()->GetStack(type); }

// Face-down cards over the seven tableau piles.
int FaceDownInPiles()
{
    int count = 0;
    for (StackType type : {StackType::S1, StackType::S2, StackType::S3, StackType::S4, StackType::S5, StackType::S6,
                           StackType::S7}) {
        for (const CardModel* card : Stack(type).Cards) count += card->IsFacedDown ? 1 : 0;
    }
    return count;
}

template <class T>
T* Top()
{
    UIManager* ui = PlaySession::Screens();
    return ui ? dynamic_cast<T*>(ui->TopPopup()) : nullptr;
}

// A row of the settings popup by the text it shows, the list scrolled to bring it into view.
std::function<Vector2()> SettingsRow(std::string label)
{
    return [label] {
        SettingsPopup* popup = Top<SettingsPopup>();
        if (!popup) return Vector2{-1.0f, -1.0f};
        auto* list = popup->GetGameObject().GetComponentInChildren<engine::ScrollRect>();
        auto* view = list ? dynamic_cast<engine::RectTransform*>(&list->GetTransform()) : nullptr;
        for (engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
            for (engine::Text* text : button->GetGameObject().GetComponentsInChildren<engine::Text>()) {
                if (text->text.find(label) == std::string::npos) continue;
                Vector2 at = PlaySession::ButtonOnScreen(*button);
                if (view && (at.y < view->ScreenBounds().y || at.y > view->ScreenBounds().YMax())) {
                    list->SetVerticalNormalizedPosition(at.y < view->ScreenBounds().y ? 0.0f : 1.0f);
                    at = PlaySession::ButtonOnScreen(*button);
                }
                return at;
            }
        }
        return Vector2{-1.0f, -1.0f};
    };
}

// Three short piles: the ace of hearts on S1 over the king of spades, the eight of hearts on S2
// over the queen of diamonds, the nine of clubs on S3 over the two of hearts (face down, for the
// magic move); four more piles with a card face up each over a stock of 24.
GameDataSaved HudRecord()
{
    return ShortPilesOverADealtRest({{StackType::S1, {{Suit::Spades, 13, true}, {Suit::Hearts, 1, false}}},
                                     {StackType::S2, {{Suit::Diamonds, 12, true}, {Suit::Hearts, 8, false}}},
                                     {StackType::S3, {{Suit::Hearts, 2, true}, {Suit::Clubs, 9, false}}}});
}

TEST(HudTest, SettingsStatisticsRecycleMagicAndReplay)
{
    PlaySetup setup;
    setup.savedGame = HudRecord();
    PlaySession play("hud", std::move(setup));
    play.Settle();
    auto deal = std::make_shared<std::string>();
    play.Then("the stored game is on the table", [deal] {
        EXPECT_EQ(Stack(StackType::S1).Count(), 2);
        EXPECT_EQ(PlaySession::CardsInPiles(), 52);
        *deal = PlaySession::Game()->Distribution.ToString();
        return PlaySession::Ribbon() != nullptr && PlaySession::Screens()->PopupCount() == 0;
    });

    // Settings, then statistics from its row, each closed by its own button.
    play.Tap(PlaySession::RibbonButton(&HUDButtonsNormal::settingsButton));
    play.Then("the settings popup is open", [] { return Top<SettingsPopup>() != nullptr; });
    play.Settle();
    play.Tap(SettingsRow("Statistics"));
    play.Then("the statistics popup is open over it", [] { return Top<StatisticsPopup>() != nullptr; });
    play.Settle();
    play.Shot("statistics.png");
    play.Tap([] {
        StatisticsPopup* popup = Top<StatisticsPopup>();
        return popup && popup->closeButton ? PlaySession::ButtonOnScreen(*popup->closeButton) : Vector2{-1.0f, -1.0f};
    });
    play.Then("the statistics popup closed", [] { return Top<StatisticsPopup>() == nullptr; });
    play.Settle();
    play.Then("settings or nothing is left", [] {
        return Top<SettingsPopup>() != nullptr || PlaySession::Screens()->PopupCount() == 0;
    });
    play.Tap([] {
        SettingsPopup* popup = Top<SettingsPopup>();
        return popup && popup->closeButton ? PlaySession::ButtonOnScreen(*popup->closeButton) : Vector2{-1.0f, -1.0f};
    });
    play.Then("no popup is left", [] { return PlaySession::Screens()->PopupCount() == 0; });
    play.Settle();

    // The stock drawn to its end, then recycled by a tap on the empty stock.
    auto stock = std::make_shared<int>();
    play.Then("note the stock", [stock] {
        *stock = Stack(StackType::Buy).Count();
        return *stock > 0;
    });
    for (int draw = 0; draw < 24; ++draw) {
        play.Tap([] { return PlaySession::StackOnScreen(StackType::Buy); });
        play.Settle();
    }
    play.Then("the stock is drawn out", [stock] {
        EXPECT_EQ(Stack(StackType::Buy).Count(), 0);
        EXPECT_EQ(Stack(StackType::Discard).Count(), *stock);
        return true;
    });
    play.Tap([] { return PlaySession::StackOnScreen(StackType::Buy); });
    play.Settle();
    play.Then("the waste is turned back into the stock", [stock] {
        EXPECT_EQ(Stack(StackType::Buy).Count(), *stock);
        EXPECT_EQ(Stack(StackType::Discard).Count(), 0);
        EXPECT_EQ(PlaySession::Game()->BuyRebuildCount(), 1);
        return true;
    });

    // The ace home by a tap (so the two of hearts could go home), then the magic button moves a
    // face-down card.
    play.Tap([] {
        for (CardModel& card : PlaySession::Game()->Cards()) {
            if (card.Suit == Suit::Hearts && card.Value == 1) return PlaySession::CardOnScreen(card.Id);
        }
        return Vector2{-1.0f, -1.0f};
    });
    play.Settle();
    auto faceDown = std::make_shared<int>();
    play.Then("the ace is home", [faceDown] {
        *faceDown = FaceDownInPiles();
        return Stack(StackType::Hearts).Count() == 1;
    });
    play.Tap(PlaySession::RibbonButton(&HUDButtonsNormal::jokerButton));
    play.Then("the magic move is made", [] { return PlaySession::Game()->UsedJoker; }, 900);
    play.Settle();
    play.Then("a face-down card came out", [faceDown] {
        EXPECT_EQ(FaceDownInPiles(), *faceDown - 1);
        EXPECT_EQ(PlaySession::CardsInPiles(), 52);
        return true;
    });

    // New game, then Replay: the same deal dealt afresh.
    play.Tap(PlaySession::RibbonButton(&HUDButtonsNormal::newGameButton));
    play.Then("the new-game popup is open", [] { return Top<NewGamePopup>() != nullptr; });
    play.Settle();
    play.Tap([] {
        NewGamePopup* popup = Top<NewGamePopup>();
        return popup && popup->restartButton ? PlaySession::ButtonOnScreen(*popup->restartButton) : Vector2{-1.0f, -1.0f};
    });
    play.Then("the same deal is dealt again", [deal] {
        GameModel* game = PlaySession::Game();
        return game && game->GetStack(StackType::S7).Count() == 7 && game->GetStack(StackType::Buy).Count() == 24
            && game->Distribution.ToString() == *deal && !game->UsedJoker;
    }, 900);
    play.Settle();
    play.Then("no popup is left and all cards are dealt", [] {
        EXPECT_EQ(PlaySession::Screens()->PopupCount(), 0);
        EXPECT_EQ(PlaySession::CardsInPiles(), 52);
        EXPECT_EQ(PlaySession::Game()->BuyRebuildCount(), 0);
        return true;
    });
    ASSERT_EQ(play.Run(), 0) << play.Failure();
    EXPECT_TRUE(play.Failure().empty()) << play.Failure();
    const std::optional<engine::Texture> shot = play.LoadShot("statistics.png");
    ASSERT_TRUE(shot.has_value());
    const float w = static_cast<float>(shot->Width()), h = static_cast<float>(shot->Height());
    EXPECT_GT(Coverage(*shot, {w * 0.45f, h * 0.45f}, {w * 0.55f, h * 0.55f}), 0.9f) << "a popup in the middle";
    EXPECT_TRUE(play.LogErrors().empty()) << play.LogErrors().front();
}

} // namespace
} // namespace solitaire::e2e
