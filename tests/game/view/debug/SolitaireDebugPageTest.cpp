/*
 * Drives the debug page's static actions against the real game controller and checks what they
 * leave behind in the model, the command history and the win statistics. A test lays out a small
 * table from text, triggers an action, then reads the same singletons the game itself uses. Auto
 * play is called one step at a time until it reports no move. The forced win must count exactly
 * once and step aside while the game is already finishing by itself.
 */
#include "game/view/debug/SolitaireDebugPage.h"

#include "game/logic/controller/GameController.h"
#include "game/logic/rules/AvailableMoveUtility.h"
#include "game/logic/statistics/StatisticsController.h"
#include "game/view/board/GameView.h"
#include "engine/core/GameObject.h"
#include "tests/game/flow/FlowFakes.h"

#include <gtest/gtest.h>

namespace solitaire {
namespace {

class SolitairePage : public testing::FlowTest {
protected:
    void SetUp() override
    {
        // The base set-up and the board come before Initialize, and a table is laid out only
        // afterwards, on the initialized game.
        FlowTest::SetUp();
        UseBoard();
        Game().Initialize();
    }
    GameController& Game() { return GameController::Instance(); }
    void Table(std::string_view layout) { testing::LayOut(Game(), layout); }
    std::string Describe() { return testing::Describe(*Game().GameData()); }
    int Won() { return StatisticsController::Instance().StatisticsData().Of(false).WonGames; }
};

TEST_F(SolitairePage, AutoPlayHeldPlaysUntilNoMoveIsLeft)
{
    // The three hearts lie in three different places, so ending with "ah 2h 3h" takes moves from
    // the columns as well as from the buy pile.
    Table("S1: 2h | S2: ah | Buy: 3h | Discard: 5c");
    int steps = 0;
    while (SolitaireDebugPage::AutoPlay()) {
        // Moves that undo each other would keep the loop alive forever; the bound turns that into
        // a failure at the 50th successful step.
        ASSERT_LT(++steps, 50) << "auto play keeps finding moves";
    }
    CardModel* card = nullptr;
    std::optional<StackType> target;
    EXPECT_FALSE(AvailableMoveUtility::CheckAvailableMove(*Game().GameData(), card, target)) << "stuck at the end";
    EXPECT_NE(Describe().find("Hearts: ah 2h 3h"), std::string::npos) << Describe();
    EXPECT_GT(Game().Commands().MoveData().MoveCount(), 0) << "the moves are the game's own, scored and undoable";
}

TEST_F(SolitairePage, WinFillsTheFoundationsInOrderAndCountsOnce)
{
    Table("S1: 9c* 5h | S2: kd | Buy: 2s 3s | Discard: 7c");
    // One real move first, so that the command stack has something to lose. Without it the
    // empty-stack and refused-undo checks below would pass even if the win cleared nothing.
    Game().Commands().DoCommand(std::make_unique<MoveBuyToDiscardCommand>());
    ASSERT_EQ(Game().Commands().MoveData().MoveCount(), 1);
    // The statistics may already hold wins, so the checks compare with this count instead of a
    // fixed number.
    const int before = Won();

    ASSERT_TRUE(SolitaireDebugPage::ForceWin());
    const GameModel& game = *Game().GameData();
    for (StackType foundation : {StackType::Hearts, StackType::Spades, StackType::Clubs, StackType::Diamonds}) {
        const StackModel& stack = game.GetStack(foundation);
        ASSERT_EQ(stack.Count(), 13);
        for (int i = 0; i < 13; ++i) {
            // Index 0 must hold value 1 and index 12 value 13, so a full stack in the wrong order
            // still fails.
            EXPECT_EQ(stack.Cards[static_cast<std::size_t>(i)]->Value, i + 1);
            EXPECT_FALSE(stack.Cards[static_cast<std::size_t>(i)]->IsFacedDown);
        }
    }
    EXPECT_TRUE(game.IsWon);
    EXPECT_EQ(Won(), before + 1);
    EXPECT_TRUE(Game().Commands().MoveData().CommandStack.empty()) << "no stale command left to undo";
    EXPECT_FALSE(Game().Commands().UndoLastCommand());
    EXPECT_FALSE(screens.hudInteractable);

    EXPECT_FALSE(SolitaireDebugPage::ForceWin()) << "a won game is not won again";
    EXPECT_EQ(Won(), before + 1) << "counted once";
}

TEST_F(SolitairePage, WinIsRefusedWhileTheGameFinishesByItself)
{
    Table("S1: 2h | S2: 3h | S3: ah");
    CardModel& ace = testing::CardOf(*Game().GameData(), "ah");
    // With the ace on its foundation, 2h and 3h can follow without the player, which is what
    // starts the automatic finish.
    Game().Commands().DoCommand(
        std::make_unique<MoveAllCardFromCommand>(std::vector<CardModel*>{&ace}, Game().GameData()->GetStack(StackType::Hearts)));
    // The finish begins on a frame, not inside the command; the assertion below makes sure the
    // refusal is tested while it is running.
    RunFrames(1);
    ASSERT_TRUE(Game().IsAutoCompleting());
    const int before = Won();
    EXPECT_FALSE(SolitaireDebugPage::ForceWin());
    RunSeconds(2.0);
    EXPECT_TRUE(Game().GameData()->IsWon);
    EXPECT_EQ(Won(), before + 1) << "the finish counts the win, the refused Win does not";
}

TEST_F(SolitairePage, TheAnimationChoiceSetsTheBoardsForcedFoundation)
{
    engine::GameObject& object = engine::GameObject::Create("GameView");
    GameView& view = object.AddComponent<GameView>();
    ASSERT_EQ(SolitaireDebugPage::AnimationOptions(), (std::vector<std::string>{"Auto", "Hearts", "Spades", "Clubs", "Diamonds"}));
    // The argument is an index into the options above: 3 is "Clubs", and 0 is "Auto", which drops
    // the forced foundation.
    SolitaireDebugPage::OnAnimationTypeChanged(3);
    EXPECT_TRUE(view.UseDebugAnimatedStack);
    EXPECT_EQ(view.DebugAnimatedStack, StackType::Clubs);
    SolitaireDebugPage::OnAnimationTypeChanged(0);
    EXPECT_FALSE(view.UseDebugAnimatedStack);
}

} // namespace
} // namespace solitaire
