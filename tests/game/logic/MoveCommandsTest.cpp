/*
 * Runs move commands through a game's command history and compares the whole table, written as
 * text, before and after each undo. Load builds the game from such a text and attaches fakes that
 * record board calls and sounds, so a test must call it before the other helpers, which go through
 * that game. Score, clock, sounds and board calls are then read as side effects of the same run. A
 * layout lists a pile's cards from bottom to top, and a star marks a card lying face down.
 */
#include "game/logic/rules/MoveCommands.h"

#include "game/logic/controller/GameController.h"
#include "tests/game/logic/Fakes.h"
#include "tests/game/logic/TableNotation.h"

#include <gtest/gtest.h>

namespace solitaire {
namespace {

using testing::CardOf;
using testing::Describe;
using testing::MakeGame;

// A game from a layout with a recording board and sound player attached.
class Commands : public ::testing::Test {
protected:
    // A second call replaces the game but goes on using the same two fakes, so nothing here
    // empties what they recorded for an earlier layout.
    void Load(std::string_view layout, testing::TableOptions options = {})
    {
        game = MakeGame(layout, options);
        game->SetBoardView(&board);
        game->SetSoundPlayer(&sound);
    }
    GameModel& Model() { return *game->GameData(); }
    StackModel& Pile(StackType type) { return Model().GetStack(type); }
    int Score() const { return game->Score().ScoreData().Value(); }
    // Returns the named card and all cards above it, bottom first, as a move command expects them.
    // The card must lie in a pile, because its stack pointer is followed. With "S1: 5c* 9h 8s 7h",
    // asking for 9h takes indices 1 up to but not including 4, so three cards.
    std::vector<CardModel*> RunFrom(std::string_view token)
    {
        CardModel& card = CardOf(Model(), token);
        return card.stack->GetRange(card.stack->IndexOf(card), card.stack->Count());
    }
    // Hands the command over to the history and passes on its answer, which is false when the
    // command was refused.
    bool Run(std::unique_ptr<BaseCommand> command) { return game->Commands().DoCommand(std::move(command)); }
    void Undo() { game->Commands().UndoLastCommand(); }

    std::unique_ptr<GameController> game;
    testing::RecordingBoardView board;
    testing::RecordingSoundPlayer sound;
};

TEST_F(Commands, ARunMoveTurnsUpTheNewTopCardAndItsUndoTurnsItBack)
{
    Load("S1: 5c* 9h 8s 7h | S2: ts");
    Run(std::make_unique<MoveAllCardFromCommand>(RunFrom("9h"), Pile(StackType::S2)));
    EXPECT_EQ(Describe(Model()), "S1: 5c | S2: ts 9h 8s 7h");
    // A move between piles scores 5 only because it turned up the 5c; without a turned card it
    // would score 0.
    EXPECT_EQ(Score(), 5);
    EXPECT_EQ(sound.played, std::vector<SoundType>{SoundType::CARD_MOVE});
    Undo();
    EXPECT_EQ(Describe(Model()), "S1: 5c* 9h 8s 7h | S2: ts");
    // Undoing this move is worth -7, so 5 would become -2, and a standard score stops at zero.
    EXPECT_EQ(Score(), 0);
    EXPECT_EQ(sound.played.back(), SoundType::UNDO);
}

TEST_F(Commands, AFoundationTargetBecomesTheCardsOwnFoundation)
{
    Load("S1: 2s | Spades: as");
    // Hearts is asked for on purpose: the constructor itself swaps in the foundation of the card's
    // suit. The command is built as a local first so that its target can be read before a copy is
    // run.
    MoveAllCardFromCommand command(RunFrom("2s"), Pile(StackType::Hearts));
    EXPECT_EQ(command.targetStackType, StackType::Spades);
    Run(std::make_unique<MoveAllCardFromCommand>(command));
    EXPECT_EQ(Describe(Model()), "Spades: as 2s");
    EXPECT_EQ(Score(), 10);
    EXPECT_EQ(sound.played, std::vector<SoundType>{SoundType::CARD_TO_FONDATION});
    // An empty run has no card to move, so the constructor throws and no such command can reach
    // the history.
    EXPECT_THROW(MoveAllCardFromCommand({}, Pile(StackType::S1)), std::invalid_argument);
}

TEST_F(Commands, ADrawTurnsOverAPacketAndItsUndoRestoresTheStock)
{
    struct Case {
        const char* name;
        bool draw3;
        const char* stock;
        const char* after;
    };
    // Cards leave the stock one at a time from the top, so a packet ends up reversed. From "ah 9c
    // 8c 7c" the 7c goes first and the 9c last, which leaves the 9c on top of the waste. A stock
    // shorter than three gives what it has.
    const Case cases[] = {
        {"draw three, two left", true, "Buy: 9c 8c", "Discard: 8c 9c"},
        {"draw three", true, "Buy: ah 9c 8c 7c", "Buy: ah | Discard: 7c 8c 9c"},
        {"draw one", false, "Buy: 9c 8c", "Buy: 9c | Discard: 8c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.stock, {.draw3 = c.draw3});
        Run(std::make_unique<MoveBuyToDiscardCommand>());
        EXPECT_EQ(Describe(Model()), c.after);
        Undo();
        EXPECT_EQ(Describe(Model()), c.stock);
        // The undo counts as a move of its own, so one draw and one undo make 2. Each case loads a
        // new game, so the count does not build up over the loop.
        EXPECT_EQ(game->Commands().MoveData().MoveCount(), 2);
        EXPECT_TRUE(game->Commands().MoveData().UsedUndo);
    }
}

TEST_F(Commands, ARecycleTurnsTheWasteOverSoItsFirstDrawnCardIsOnTop)
{
    Load("Discard: ah 2h 3h", {.draw3 = true, .vegas = true});
    Run(std::make_unique<MoveDiscardToBuyCommand>());
    // The top of the waste, 3h, goes to the bottom of the stock, and the ah, which was drawn
    // first, is on top to be drawn first again.
    EXPECT_EQ(Describe(Model()), "Buy: 3h 2h ah");
    EXPECT_EQ(Model().BuyRebuildCount(), 1);
    Undo();
    EXPECT_EQ(Describe(Model()), "Discard: ah 2h 3h");
    EXPECT_EQ(Model().BuyRebuildCount(), 1); // the count keeps its increase
}

TEST_F(Commands, ARecycleOverAStockThatStillHoldsCardsIsNotRun)
{
    Load("Buy: 9c 8c | Discard: ah 2h");
    // This draw puts one command into the history and leaves the 9c in the stock, so the recycle
    // that follows meets a stock that is not empty.
    Run(std::make_unique<MoveBuyToDiscardCommand>());
    EXPECT_FALSE(Run(std::make_unique<MoveDiscardToBuyCommand>()));
    EXPECT_EQ(Describe(Model()), "Buy: 9c | Discard: ah 2h 8c");
    EXPECT_EQ(Model().BuyRebuildCount(), 0);
    // A refused command must leave no trace: the one move and the one history entry both belong to
    // the draw. If the recycle were recorded, the next undo would take back something that never
    // happened.
    EXPECT_EQ(game->Commands().MoveData().MoveCount(), 1);
    EXPECT_EQ(game->Commands().MoveData().CommandStack.size(), 1u);
    // The draw before it still undoes cleanly.
    Undo();
    EXPECT_EQ(Describe(Model()), "Buy: 9c 8c | Discard: ah 2h");
}

TEST_F(Commands, TheMagicMoveCostsAndItsUndoPutsTheCardBackUnderTheOthers)
{
    Load("S1: 5s* 8c* 4d* 2s | S2: 9h");
    // A standard score cannot fall below zero, so it starts high enough for the full cost to show:
    // 500 - 200 = 300, and the undo takes 2 more, giving 298.
    game->Score().ScoreData().SetValue(500);
    const float before = game->Time().TimeData().GameTime();
    Run(std::make_unique<MoveWizardCommand>(CardOf(Model(), "8c"), Pile(StackType::S2)));
    EXPECT_EQ(Describe(Model()), "S1: 5s* 4d* 2s | S2: 9h 8c");
    EXPECT_EQ(Score(), 300);
    EXPECT_FLOAT_EQ(game->Time().TimeData().GameTime(), before + 120.0f);
    EXPECT_EQ(sound.played, std::vector<SoundType>{SoundType::MAGIC});
    Undo();
    EXPECT_EQ(Describe(Model()), "S1: 5s* 8c* 4d* 2s | S2: 9h");
    EXPECT_EQ(Score(), 298);
    // The undo returns the card but neither the 200 points nor the 120 seconds.
    EXPECT_FLOAT_EQ(game->Time().TimeData().GameTime(), before + 120.0f);
}

TEST_F(Commands, AMagicMoveOntoItsOwnPileUndoesToItsFormerPlace)
{
    Load("S1: 6c* 8h* 7d");
    // Source and target are the same pile here, so the undo has to remember the old index 0 and
    // the face-down state; the pile alone would not tell it where the 6c came from.
    Run(std::make_unique<MoveWizardCommand>(CardOf(Model(), "6c"), Pile(StackType::S1)));
    EXPECT_EQ(Describe(Model()), "S1: 8h* 7d 6c");
    Undo();
    EXPECT_EQ(Describe(Model()), "S1: 6c* 8h* 7d");
}

TEST_F(Commands, TurningACardRevealsItOnTheBoard)
{
    Load("S1: 5c* 9h | S2: ts");
    // Starts from an empty list, so that the comparison below covers the calls of this move alone,
    // in their order: the card's face is revealed before it is rotated up.
    board.calls.clear();
    Run(std::make_unique<MoveAllCardFromCommand>(RunFrom("9h"), Pile(StackType::S2)));
    const int id = CardOf(Model(), "5c").Id;
    EXPECT_EQ(board.calls, (std::vector<std::string>{"reveal " + std::to_string(id), "rotate " + std::to_string(id) + " up"}));
    // Both piles were laid out again: the 9h now lies on S2's anchor, one step below the ten.
    ASSERT_FALSE(board.moves.empty());
    const auto& last = board.moves.back();
    EXPECT_EQ(last.id, CardOf(Model(), "9h").Id);
    // The expected x is the pile's enum value times ten, and y is one step of 0.4 downwards
    // because the 9h has index 1 in S2.
    EXPECT_FLOAT_EQ(last.position.x, static_cast<float>(StackType::S2) * 10.0f);
    EXPECT_FLOAT_EQ(last.position.y, -0.4f);
}

} // namespace
} // namespace solitaire
