/*
 * Checks the rule functions that classify moves and look for them, without running a command. Each
 * test builds a table from a text layout, asks one function about it and compares the answer with
 * the expected value listed beside the layout. Where a function may find nothing, an empty
 * optional stands for "no move". The functions take the game data by reference or pointer, so the
 * game that owns it has to live as long as a result that points into it.
 */
#include "game/logic/rules/MoveUtility.h"

#include "game/logic/model/CardModel.h"
#include "game/logic/model/GameModel.h"
#include "tests/game/logic/TableNotation.h"

#include <gtest/gtest.h>

namespace solitaire {
namespace {

using testing::CardOf;
using testing::MakeGame;

TEST(MoveUtility, ClassifiesMovesBySourceAndTarget)
{
    struct Case {
        StackType source, target;
        bool wizard;
        MoveType type;
    };
    // The wizard flag outranks the source: S3 to Hearts would otherwise be a pile to foundation
    // move. A move from one foundation to another is classed as foundation to pile, and traffic
    // between stock and waste is a draw in both directions.
    const Case cases[] = {
        {StackType::S3, StackType::Hearts, true, MoveType::GAME_MOVE_WIZARD_TO_FOUNDATION},
        {StackType::S3, StackType::S3, true, MoveType::GAME_MOVE_WIZARD_TO_PILE},
        {StackType::Clubs, StackType::S1, false, MoveType::GAME_MOVE_FOUNDATION_TO_PILE},
        {StackType::Clubs, StackType::Hearts, false, MoveType::GAME_MOVE_FOUNDATION_TO_PILE},
        {StackType::Discard, StackType::Spades, false, MoveType::GAME_MOVE_DISCARD_TO_FOUNDATION},
        {StackType::Discard, StackType::S7, false, MoveType::GAME_MOVE_DISCARD_TO_PILE},
        {StackType::Discard, StackType::Buy, false, MoveType::GAME_MOVE_DRAW},
        {StackType::S1, StackType::Diamonds, false, MoveType::GAME_MOVE_PILE_TO_FOUNDATION},
        {StackType::S1, StackType::S2, false, MoveType::GAME_MOVE_PILE_TO_PILE},
        {StackType::Buy, StackType::Discard, false, MoveType::GAME_MOVE_DRAW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(MoveUtility::MoveTypeForStacks(c.source, c.target, c.wizard), c.type);
    }
}

TEST(MoveUtility, RecyclingIsLimitedInVegasOnly)
{
    struct Case {
        bool draw3, vegas;
        int rebuilds;
        bool allowed;
    };
    // Standard games may recycle without limit, shown with 40 rebuilds. In Vegas, drawing one
    // allows no recycle at all, while drawing three allows it after 0 or 1 earlier rebuilds and
    // refuses it after 2.
    const Case cases[] = {{false, false, 40, true}, {true, false, 40, true}, {false, true, 0, false},
                          {true, true, 0, true},    {true, true, 1, true},   {true, true, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.draw3) + std::to_string(c.vegas) + std::to_string(c.rebuilds));
        auto game = MakeGame("Discard: ah", {c.draw3, c.vegas, c.rebuilds});
        EXPECT_EQ(MoveUtility::CanRebuildBuyStack(game->GameData()), c.allowed);
    }
    // Having no game data counts as allowed, so a caller gets no refusal from a null pointer.
    EXPECT_TRUE(MoveUtility::CanRebuildBuyStack(nullptr));
}

TEST(MoveUtility, ADrawTakesAtMostTheDrawSize)
{
    // The result is the smaller of the draw size and the cards left: min(3, 2) = 2 here, and 0 for
    // an empty stock. The temporary game lives until the end of the full expression, so the
    // reference into it stays valid during the call.
    EXPECT_EQ(MoveUtility::DrawCount(*MakeGame("Buy: ah 2h", {.draw3 = true})->GameData()), 2);
    EXPECT_EQ(MoveUtility::DrawCount(*MakeGame("Buy: ah 2h 3h 4h", {.draw3 = true})->GameData()), 3);
    EXPECT_EQ(MoveUtility::DrawCount(*MakeGame("Buy: ah 2h 3h 4h")->GameData()), 1);
    EXPECT_EQ(MoveUtility::DrawCount(*MakeGame("")->GameData()), 0);
}

TEST(MoveUtility, ATappedCardTriesTheFoundationsBeforeThePiles)
{
    struct Case {
        const char* layout;
        const char* card;
        std::optional<StackType> target;
    };
    // In the first row the 2s could also go onto the 3h, so the Spades answer shows that
    // foundations come first. In the last row every other pile is empty, yet the 5d gets no
    // target, since only a king may start an empty pile.
    const Case cases[] = {
        {"S1: 2s | S2: 3h | Spades: as", "2s", StackType::Spades},
        {"S1: kd | S3: qs*", "kd", StackType::S2},         // the first empty pile, even for a lone king
        {"S1: 2s 9h | Spades: as", "2s", std::nullopt},    // a card with cards above it never goes home
        {"S1: 2s 9h | S2: 3h | Spades: as", "2s", StackType::S2}, // but may take them onto a pile
        {"S1: 7h* 6c", "7h", std::nullopt},                // face down: cannot be picked up
        {"S1: 5d | S2: 6c", "5d", StackType::S2},
        {"S1: 5d", "5d", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        auto game = MakeGame(c.layout);
        EXPECT_EQ(MoveUtility::AutoPlayTarget(*game->GameData(), CardOf(*game->GameData(), c.card)), c.target);
    }
}

TEST(MoveUtility, TheMagicMoveTakesTheFirstFaceDownCardThatFitsAPile)
{
    struct Case {
        const char* layout;
        const char* card;
        StackType target;
    };
    // A fit means one rank lower and of the other colour, or a king on an empty pile. In the
    // second row the 6c lies at the bottom of S1 and fits the 7d on top of that same pile.
    const Case cases[] = {
        // S1's face-down 5s fits nowhere; S2's bottom card 8c fits on S3's 9h.
        {"S1: 5s* kh | S2: 8c* 4d* 2s | S3: 9h", "8c", StackType::S3},
        // A candidate may land on its own pile's top card.
        {"S1: 6c* 8h* 7d", "6c", StackType::S1},
        // A face-down king goes to an empty pile.
        {"S1: kc* 2d | S2: ", "kc", StackType::S2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // The game is kept in a local because the move found holds a pointer to one of its cards.
        auto game = MakeGame(c.layout);
        const auto move = MoveUtility::FindWizardMove(*game->GameData());
        ASSERT_TRUE(move.has_value());
        // Compares addresses, so the result must be the card object in this game and not merely
        // one of equal suit and rank.
        EXPECT_EQ(move->card, &CardOf(*game->GameData(), c.card));
        EXPECT_EQ(move->target, c.target);
    }
    // The face-down ace would need a black card of the next rank, and here only red would differ
    // from it in the wrong way; no pile offers a place.
    EXPECT_FALSE(MoveUtility::FindWizardMove(*MakeGame("S1: ah* 5s | S2: 9c")->GameData()).has_value());
    // The qs would fit on the kh and the kh could take the empty pile, but both lie face up, and
    // only face-down cards are candidates.
    EXPECT_FALSE(MoveUtility::FindWizardMove(*MakeGame("S1: kh | S2: qs | S3: ")->GameData()).has_value());
}

TEST(MoveUtility, TheAutomaticFinishWaitsForAnOpenTableAndEmptyStock)
{
    // Each refusal below breaks one condition alone: a face-down card, a card left in the stock,
    // or a card left in the waste. The waste counts as well as the stock.
    EXPECT_TRUE(MoveUtility::CanAutoCompleteGame(*MakeGame("S1: kh qs | Hearts: ah")->GameData()));
    EXPECT_FALSE(MoveUtility::CanAutoCompleteGame(*MakeGame("S1: kh* qs")->GameData()));
    EXPECT_FALSE(MoveUtility::CanAutoCompleteGame(*MakeGame("S1: kh | Buy: 2c")->GameData()));
    EXPECT_FALSE(MoveUtility::CanAutoCompleteGame(*MakeGame("S1: kh | Discard: 2c")->GameData()));
}

} // namespace
} // namespace solitaire
