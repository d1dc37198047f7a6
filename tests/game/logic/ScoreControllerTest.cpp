/*
 * Checks how moves, undos, recycles, hints and elapsed time change the score in standard and Vegas
 * games. The value of a move comes from static functions that need no game, and the controller
 * applies such values to the score it holds. ScoreEvents also listens to the score change event,
 * which shows the values raised on the way and not just the final one. SetScoreData decides the
 * rules in force, so the tests call it before they apply a change that depends on the mode.
 */
#include "game/logic/rules/ScoreController.h"

#include <gtest/gtest.h>

#include <vector>

namespace solitaire {
namespace {

TEST(ScoreController, MoveValuesFollowTheScoringTable)
{
    struct Case {
        MoveType type;
        bool turned;
        int standard, standardUndo, vegas, vegasUndo;
    };
    // In standard games, undoing a foundation move costs what the opposite move does and 2 more:
    // -15 - 2 = -17, and the other way round 10 - 2 = 8. A turned card gives 5, and its undo -5 -
    // 2 = -7. Vegas undos just reverse the 5. The wizard's 200 is not given back in either mode.
    const Case cases[] = {
        {MoveType::GAME_MOVE_PILE_TO_FOUNDATION, false, 10, -17, 5, -5},
        {MoveType::GAME_MOVE_PILE_TO_FOUNDATION, true, 10, -17, 5, -5}, // turning a card adds nothing here
        {MoveType::GAME_MOVE_DISCARD_TO_FOUNDATION, false, 10, -17, 5, -5},
        {MoveType::GAME_MOVE_PILE_TO_PILE, true, 5, -7, 0, 0},
        {MoveType::GAME_MOVE_PILE_TO_PILE, false, 0, -2, 0, 0},
        {MoveType::GAME_MOVE_DISCARD_TO_PILE, false, 5, -7, 0, 0},
        {MoveType::GAME_MOVE_FOUNDATION_TO_PILE, false, -15, 8, 0, 0},
        {MoveType::GAME_MOVE_WIZARD_TO_FOUNDATION, false, -200, -2, -200, 0},
        {MoveType::GAME_MOVE_WIZARD_TO_PILE, false, -200, -2, -200, 0},
        {MoveType::GAME_MOVE_DRAW, false, 0, -2, 0, 0},
        {MoveType::GAME_MOVE_LAYOUT_TO_PILE, false, 0, -2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(ScoreController::ScoreOfMove(c.type, false, c.turned), c.standard);
        EXPECT_EQ(ScoreController::ScoreOfMove(c.type, true, c.turned), c.standardUndo);
        EXPECT_EQ(ScoreController::VegasScoreForMove(c.type, false), c.vegas);
        EXPECT_EQ(ScoreController::VegasScoreForMove(c.type, true), c.vegasUndo);
    }
}

class ScoreEvents : public ::testing::Test {
protected:
    // The event belongs to ScoreModel as a whole, not to one score, and the callback captures this
    // fixture. It must be removed in TearDown, or it would outlive the object it writes to.
    void SetUp() override { token = ScoreModel::ScoreChangeEventHandler().Add([this](int v) { values.push_back(v); }); }
    void TearDown() override { ScoreModel::ScoreChangeEventHandler().Remove(token); }

    ScoreController score;
    std::vector<int> values;
    engine::EventToken token = 0;
};

TEST_F(ScoreEvents, AStandardScoreClampsAtZeroAfterRaisingTheNegativeValue)
{
    score.SetScoreData(ScoreModel(false, false));
    // Drops whatever was recorded during setup, so that only the events of the next call are
    // compared.
    values.clear();
    score.ApplyMoveScore(MoveType::GAME_MOVE_DRAW, true, false);
    // Listeners see the unclamped -2 first and the corrected 0 second, so a listener must cope
    // with a negative value even in a standard game.
    EXPECT_EQ(values, (std::vector<int>{-2, 0}));
    EXPECT_EQ(score.ScoreData().Value(), 0);
}

TEST_F(ScoreEvents, AVegasScoreStartsInDebtAndHasNoFloor)
{
    score.SetScoreData(ScoreModel(true, false));
    EXPECT_EQ(score.ScoreData().Value(), -52);
    score.ApplyMoveScore(MoveType::GAME_MOVE_WIZARD_TO_PILE, false, false);
    score.ApplyMoveScore(MoveType::GAME_MOVE_WIZARD_TO_PILE, true, false);
    // -52 - 200 = -252, and the undo adds 0. The hint below then takes 2 more, with no floor to
    // stop it.
    EXPECT_EQ(score.ScoreData().Value(), -252);
    score.ApplyPenaltyForHint();
    EXPECT_EQ(score.ScoreData().Value(), -254);
}

TEST(ScoreController, RecyclePenaltiesByDrawMode)
{
    struct Case {
        bool vegas, draw3;
        std::vector<int> totals; // after recycles 1, 2, ...
    };
    // Drawing three in a standard game gives three free recycles, then each costs 20: the fourth
    // makes 980 and the fifth 960. Drawing one costs 100 from the first recycle on. The Vegas row
    // pays nothing.
    const Case cases[] = {{false, true, {1000, 1000, 1000, 980, 960}},
                          {false, false, {900, 800}},
                          {true, true, {1000, 1000, 1000, 1000}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vegas) + std::to_string(c.draw3));
        ScoreController score;
        score.SetScoreData(ScoreModel(c.vegas, c.draw3));
        // Starts well above zero so that the floor of a standard score cannot hide a penalty.
        score.ScoreData().SetValue(1000);
        for (int count = 1; count <= static_cast<int>(c.totals.size()); ++count) {
            score.ApplyPenaltyForRebuildBuyStack(count);
            EXPECT_EQ(score.ScoreData().Value(), c.totals[count - 1]);
        }
    }
}

TEST(ScoreController, TheTimeBonusNeedsMoreThanTwentyFiveSeconds)
{
    struct Case {
        float seconds;
        int bonus;
    };
    // The bonus is 700000 divided by the whole seconds: 25.9 counts as 25 and gives 28000, 100.7
    // counts as 100 and gives 7000. The limit is tested on the unrounded time, so 25.9 passes
    // while exactly 25.0 gets nothing.
    for (const Case& c : {Case{25.0f, 0}, Case{25.9f, 28000}, Case{100.7f, 7000}, Case{3.0f, 0}}) {
        SCOPED_TRACE(c.seconds);
        ScoreController score;
        score.ApplyBonusForTimePassed(c.seconds);
        EXPECT_EQ(score.ScoreData().Value(), c.bonus);
    }
}

TEST(ScoreController, TheTenSecondPenaltyCostsStandardGamesOnly)
{
    ScoreController score;
    score.SetScoreData(ScoreModel(false, false));
    score.ScoreData().SetValue(10);
    score.ApplyPenaltyForTimePassed();
    EXPECT_EQ(score.ScoreData().Value(), 8);
    // Replacing the score data switches the same controller to Vegas and restarts it at -52, where
    // the penalty has no effect.
    score.SetScoreData(ScoreModel(true, false));
    score.ApplyPenaltyForTimePassed();
    EXPECT_EQ(score.ScoreData().Value(), -52);
}

} // namespace
} // namespace solitaire
