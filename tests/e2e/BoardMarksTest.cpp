// The marks of the table's empty piles, seen in the real program's screenshots: the stock's
// recycle arrow, crossed out while the stock can no longer be recycled (Vegas, drawing one card),
// a foundation's suit, and the waste's mark under its top card. The screenshots stay in
// build/tests/e2e/e2e_play/board_*/ to be looked at.

#include "tests/e2e/PlaySession.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/logic/controller/GameController.h"
#include "game/logic/model/GameModel.h"
#include "game/logic/rules/StackUtility.h"
#include "game/view/board/CardManager.h"
#include "game/view/board/CardView3D.h"
#include "game/view/board/GameView.h"
#include "game/view/board/StackView.h"
#include "tests/game/support/FittingHistory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace solitaire::e2e {
namespace {

using engine::Vector2;

// A deal's tableau with the 24 cards of the stock all drawn onto the waste: the stock is empty.
GameDataSaved EmptyStockRecord(bool vegas)
{
    std::vector<PlacedCard> deck;
    for (Suit suit : {Suit::Hearts, Suit::Spades, Suit::Clubs, Suit::Diamonds}) {
        for (int v = 1; v <= 13; ++v) deck.push_back({suit, v, false});
    }
    std::vector<std::pair<StackType, std::vector<PlacedCard>>> piles;
    piles.push_back({StackType::Discard, std::vector<PlacedCard>(deck.begin(), deck.begin() + 24)});
    auto next = deck.begin() + 24;
    for (int k = 0; k < 7; ++k) {
        std::vector<PlacedCard> pile(next, next + k + 1);
        next += k + 1;
        for (std::size_t i = 0; i + 1 < pile.size(); ++i) pile[i].faceDown = true;
        piles.push_back({StackUtility::Piles[static_cast<std::size_t>(k)], pile});
    }
    GameDataSaved record = BuildRecord(piles);
    record.gameSettings = GameSettingsModel(false, vegas);
    testing::GiveFittingHistory(record);
    return record;
}

// The share of the pixels of a card-sized box around the point that are clearly red.
float RedShare(const engine::Texture& shot, Vector2 centre, Vector2 card)
{
    int red = 0, total = 0;
    for (int y = static_cast<int>(centre.y - card.y / 2); y < static_cast<int>(centre.y + card.y / 2); ++y) {
        for (int x = static_cast<int>(centre.x - card.x / 2); x < static_cast<int>(centre.x + card.x / 2); ++x) {
            const engine::Color c = shot.GetPixel(x, shot.Height() - 1 - y);
            ++total;
            if (c.r > 0.6f && c.g < 0.4f && c.b < 0.4f) ++red;
        }
    }
    return total == 0 ? 0.0f : static_cast<float>(red) / static_cast<float>(total);
}

struct StockCase {
    const char* name;
    bool vegas;
    bool portrait;
    bool crossedOut; // Vegas drawing one card never recycles
};

class StockMarkTest : public ::testing::TestWithParam<StockCase> {};

TEST_P(StockMarkTest, TheEmptyStockShowsWhetherItCanBeRecycled)
{
    const StockCase c = GetParam();
    PlaySetup setup;
    setup.portrait = c.portrait;
    setup.savedGame = EmptyStockRecord(c.vegas);
    PlaySession play(std::string("board_") + c.name, std::move(setup));
    auto stock = std::make_shared<Vector2>();
    auto foundation = std::make_shared<Vector2>();
    auto card = std::make_shared<Vector2>();
    play.Settle();
    play.Then("the piles on screen", [stock, foundation, card] {
        *stock = PlaySession::StackOnScreen(StackType::Buy);
        *foundation = PlaySession::StackOnScreen(StackType::Hearts);
        *card = PlaySession::CardSizeOnScreen();
        return card->x > 0.0f;
    });
    play.Shot("stock.png");
    ASSERT_EQ(play.Run(), 0) << play.Failure();
    const std::optional<engine::Texture> shot = play.LoadShot("stock.png");
    ASSERT_TRUE(shot.has_value());
    const float red = RedShare(*shot, *stock, *card);
    if (c.crossedOut) {
        EXPECT_GT(red, 0.05f) << "the no-recycle mark is missing";
    } else {
        EXPECT_LT(red, 0.005f) << "the stock is crossed out though it can be recycled";
    }
    // The recycle arrow and a foundation's suit stand out of the felt in the middle of their mark.
    const Vector2 half{card->x * 0.2f, card->y * 0.2f};
    EXPECT_GT(Coverage(*shot, *foundation - half, *foundation + half), 0.2f) << "no suit on the empty foundation";
    EXPECT_GT(Coverage(*shot, *stock - half, *stock + half), 0.05f) << "no mark on the empty stock";
}

INSTANTIATE_TEST_SUITE_P(Board, StockMarkTest,
                         ::testing::Values(StockCase{"vegas_draw1_landscape", true, false, true},
                                           StockCase{"vegas_draw1_portrait", true, true, true},
                                           StockCase{"standard_draw1_landscape", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Drawing one card: the drawn card lies on the waste's mark, in both hands.
class WasteMarkTest : public ::testing::TestWithParam<bool> {};

TEST_P(WasteMarkTest, TheDrawnCardLiesOnTheWastesMark)
{
    {
        const bool leftHanded = GetParam();
        PlaySetup setup;
        setup.leftHanded = leftHanded;
        PlaySession play(leftHanded ? "board_waste_left" : "board_waste_right", std::move(setup));
        auto gap = std::make_shared<float>(-1.0f);
        play.Settle();
        play.Tap([] { return PlaySession::StackOnScreen(StackType::Buy); });
        play.Settle();
        play.Then("the drawn card and the mark", [gap] {
            GameModel* game = PlaySession::Game();
            GameView* board = GameView::Instance();
            CardManager* cards = CardManager::Instance();
            if (!game || !board || !cards || game->GetStack(StackType::Discard).Count() != 1) return false;
            StackView* waste = board->stackViews[StackType::Discard].Get();
            engine::Transform* mark = waste ? waste->GetTransform().Find("EmptyMark") : nullptr;
            CardView3D* view = cards->GetView(cards->CardID(game->GetStack(StackType::Discard).Cards.back()));
            if (!mark || !view) return false;
            const engine::Vector3 a = mark->Position();
            const engine::Vector3 b = view->CurrentPosition();
            *gap = std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
            return true;
        });
        play.Shot("waste.png");
        ASSERT_EQ(play.Run(), 0) << play.Failure();
        EXPECT_LT(*gap, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Board, WasteMarkTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "left_handed" : "right_handed"); });

} // namespace
} // namespace solitaire::e2e
