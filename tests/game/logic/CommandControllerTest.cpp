/*
 * Drives the command history of a small prepared game through draws, undos and a replaced move
 * model, and watches it through its events. The fixture subscribes after the game is built, so the
 * counters and the list hold only what the test itself causes. The move count event is static and
 * shared by all games, so its handler is taken off again after each test.
 */
#include "game/logic/rules/CommandController.h"

#include "game/logic/controller/GameController.h"
#include "tests/game/logic/Fakes.h"
#include "tests/game/logic/TableNotation.h"

#include <gtest/gtest.h>

namespace solitaire {
namespace {

class CommandHistory : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two stock cards are enough for the two single draws the longest test makes.
        game = testing::MakeGame("Buy: 9c 8c | S1: kh");
        game->SetSoundPlayer(&sound);
        commands().MoveDoneEventHandler->Add([this] { ++done; });
        commands().UndoDoneEventHandler.Add([this] { ++undone; });
        // The handler captures the fixture while the event outlives it. The token is kept for
        // TearDown, because a later count change would otherwise call into a destroyed object.
        token = MoveModel::MoveCountChangeEventHandler().Add([this](int count, bool any) { counts.emplace_back(count, any); });
    }
    void TearDown() override { MoveModel::MoveCountChangeEventHandler().Remove(token); }
    CommandController& commands() { return game->Commands(); }

    std::unique_ptr<GameController> game;
    testing::RecordingSoundPlayer sound;
    int done = 0, undone = 0;
    std::vector<std::pair<int, bool>> counts;
    engine::EventToken token = 0;
};

TEST_F(CommandHistory, UndoOnAnEmptyHistoryChangesNothing)
{
    EXPECT_FALSE(commands().UndoLastCommand());
    EXPECT_TRUE(sound.played.empty());
    EXPECT_TRUE(counts.empty());
    EXPECT_EQ(undone, 0);
    EXPECT_FALSE(commands().MoveData().UsedUndo);
}

TEST_F(CommandHistory, EveryCommandAndEveryUndoCountsOneMove)
{
    commands().DoCommand(std::make_unique<MoveBuyToDiscardCommand>());
    commands().DoCommand(std::make_unique<MoveBuyToDiscardCommand>());
    commands().UndoLastCommand();
    // The count never goes back: two draws and one undo make 3, not 1. The flag tells whether
    // anything is left to undo, so it turns false only with the second undo, at count 4.
    EXPECT_EQ(counts, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}, {3, true}}));
    EXPECT_EQ(done, 2);
    EXPECT_EQ(undone, 1);
    commands().UndoLastCommand();
    EXPECT_EQ(counts.back(), (std::pair<int, bool>{4, false}));
    EXPECT_FALSE(commands().CanUndoCommand());
}

// A stored move count may already stand at the maximum: it stays there instead of overflowing.
TEST_F(CommandHistory, AMoveCountAtTheMaximumStaysThere)
{
    MoveModel full;
    full.SetMoveCount(INT32_MAX);
    commands().SetMoveData(std::move(full));
    // Doing and undoing each add one, so both are tried at the limit, where a plain signed
    // increment would be undefined.
    ASSERT_TRUE(commands().DoCommand(std::make_unique<MoveBuyToDiscardCommand>()));
    EXPECT_EQ(commands().MoveData().MoveCount(), INT32_MAX);
    ASSERT_TRUE(commands().UndoLastCommand());
    EXPECT_EQ(commands().MoveData().MoveCount(), INT32_MAX);
}

TEST_F(CommandHistory, ANewMoveModelEmptiesTheHistory)
{
    commands().DoCommand(std::make_unique<MoveBuyToDiscardCommand>());
    commands().SetMoveData(MoveModel());
    EXPECT_FALSE(commands().CanUndoCommand());
    EXPECT_EQ(commands().MoveData().MoveCount(), 0);
    EXPECT_EQ(counts.back(), (std::pair<int, bool>{0, false}));
}

} // namespace
} // namespace solitaire
