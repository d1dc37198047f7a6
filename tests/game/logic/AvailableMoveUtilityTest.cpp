#include "game/logic/rules/AvailableMoveUtility.h"

#include "game/logic/model/CardModel.h"
#include "game/logic/model/GameModel.h"
#include "tests/game/logic/TableNotation.h"

#include <gtest/gtest.h>

namespace solitaire {
namespace {

using testing::CardOf;
using testing::MakeGame;
using testing::TableOptions;

struct HintCase {
    const char* name;
    const char* layout;
    TableOptions options;
    bool found;
    const char* card;                  // "" for no card
    std::optional<StackType> target;
};

class HintSearch : public ::testing::TestWithParam<HintCase> {};

TEST_P(HintSearch, FindsTheFirstMoveOfTheFirstStrategyThatHasOne)
{
    const HintCase& c = GetParam();
    auto game = MakeGame(c.layout, c.options);
    GameModel& model = *game->GameData();
    CardModel* card = &model.Cards()[0];
    std::optional<StackType> target = StackType::S7;
    EXPECT_EQ(AvailableMoveUtility::CheckAvailableMove(model, card, target), c.found);
    EXPECT_EQ(card, *c.card ? &CardOf(model, c.card) : nullptr);
    EXPECT_EQ(target, c.target);
}

INSTANTIATE_TEST_SUITE_P(
    AvailableMoveUtility, HintSearch,
    ::testing::Values(
        // 1: a king lying on face-down cards goes to an empty pile.
        HintCase{"KingFreesAHiddenCard", "S1: 5h* kc | S2: 9d | S3: 8d | S4: 7d | S5: 6d | S6: 4d | S7: ", {}, true, "kc", StackType::S7},
        // 2: a king at the bottom of a pile is not moved to empty another pile.
        HintCase{"KingAtTheBottomStays", "S1: kc | S2: 9d | S3: 8d | S4: 7d | S5: 6d | S6: 4d", {}, false, "", std::nullopt},
        HintCase{"EmptyAPile", "S1: 9d | S2: 8s | S3: 5h | S4: 3c | S5: 2c | S6: 4d | S7: 6c", {}, true, "8s", StackType::S1},
        // 3: the waste's top card, foundations first (reported as Hearts whatever the suit).
        HintCase{"WasteTopHome", "S1: 3s | Discard: 2c | Clubs: ac", {}, true, "2c", StackType::Hearts},
        HintCase{"WasteTopOntoAPile", "S1: 3s | Discard: 2h", {}, true, "2h", StackType::S1},
        // 4: a tableau top card home.
        HintCase{"HiddenCardFreedByGoingHome", "S1: 9h* 2d | S2: 3s | Diamonds: ad", {}, true, "2d", StackType::Hearts},
        HintCase{"TopCardHome", "S1: 4s 3d 2s | Spades: as", {}, true, "2s", StackType::Hearts},
        // 5: move a run so the card under it can go home.
        HintCase{"RunFreesTheNextCardHome", "S1: 9h* 2d 9s | S2: th | Diamonds: ad", {}, true, "9s", StackType::S2},
        // 6: a playable card in the stock means draw, however deep.
        HintCase{"DrawForADeepCard", "S1: 9c | Buy: 8d 4s 5s 6s 7s", {}, true, "", StackType::Discard},
        HintCase{"NothingAnywhere", "S1: 9c | S2: 9s | Hearts: ah", {}, false, "", std::nullopt},
        // An empty stock with a playable card deep in the waste: turn it over while the rules allow.
        HintCase{"StandardTurnsTheWasteOver", "S1: 9c | Discard: 8d 4s 5s", {}, true, "", StackType::Buy},
        HintCase{"VegasDrawOneIsBlocked", "S1: 9c | Discard: 8d 4s 5s", {.vegas = true}, false, "", std::nullopt},
        HintCase{"VegasDrawThreeAfterTwoRecyclesIsBlocked", "S1: 9c | Discard: 4s 5s 8d 6s", {.draw3 = true, .vegas = true, .rebuilds = 2}, false, "", std::nullopt},
        HintCase{"VegasDrawThreeMayRecycle", "S1: 9c | Discard: 4s 5s 8d 6s", {.draw3 = true, .vegas = true, .rebuilds = 1}, true, "", StackType::Buy},
        // Draw three: a waste card the next pass's draws skip over is out of reach.
        HintCase{"DrawThreeSkipsAWasteCard", "S1: 9c | Discard: 8d 4s 5s", {.draw3 = true}, false, "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AvailableMoveUtility, DrawThreeLooksAtEveryThirdStockCardThenTheLastShortDraw)
{
    // Seven stock cards, one of them the 8d that fits on the 9c: the draws turn up indices 4, 1, 0.
    const bool reachable[] = {true, true, false, false, true, false, false};
    for (int index = 0; index < 7; ++index) {
        SCOPED_TRACE(index);
        const char* spades[] = {"4s", "5s", "6s", "7s", "ts", "js"};
        std::string layout = "S1: 9c | Buy:";
        for (int i = 0, s = 0; i < 7; ++i) layout += std::string(" ") + (i == index ? "8d" : spades[s++]);
        auto game = MakeGame(layout, {.draw3 = true});
        CardModel* card = nullptr;
        std::optional<StackType> target;
        EXPECT_EQ(AvailableMoveUtility::CheckAvailableMove(*game->GameData(), card, target), reachable[index]);
    }
}

TEST(AvailableMoveUtility, TheNextPassCountsItsLastShortDraw)
{
    // Turned over, the waste is the stock 4s 6s 5s 8d read from the top: draws of three reach
    // index 1 and then the short draw's index 0, the 8d.
    auto game = MakeGame("S1: 9c | Discard: 4s 6s 5s 8d", {.draw3 = true});
    CardModel* card = nullptr;
    std::optional<StackType> target;
    EXPECT_TRUE(AvailableMoveUtility::CheckAvailableMoveToMoveFromAccessibleCardInDiscardAndBuyDraw(*game->GameData(), card, target));
    EXPECT_EQ(target, StackType::Buy);
    EXPECT_EQ(card, nullptr);
}

TEST(AvailableMoveUtility, CanMoveCardLooksIntoTheStockAndWasteAsAHint)
{
    auto game = MakeGame("Buy: 2h 9s | Discard: ac 5d | Hearts: ah | S1: 6c");
    GameModel& model = *game->GameData();
    EXPECT_EQ(AvailableMoveUtility::CanMoveCard(model, CardOf(model, "2h")), StackType::Hearts);
    EXPECT_EQ(AvailableMoveUtility::CanMoveCard(model, CardOf(model, "ac")), StackType::Hearts);
    EXPECT_EQ(AvailableMoveUtility::CanMoveCard(model, CardOf(model, "5d")), StackType::S1);
    EXPECT_EQ(AvailableMoveUtility::CanMoveCard(model, CardOf(model, "9s")), std::nullopt);
}

} // namespace
} // namespace solitaire
