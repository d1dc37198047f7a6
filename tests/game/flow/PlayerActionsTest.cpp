/*
 * Plays the player's actions (tap, drag, stock click, hint, undo, magic move) through the shared
 * GameController and checks the table, score, clock and popups that follow. Table() deals a layout
 * written as text, Id() finds a card in it, and Describe() writes the table back in the same
 * notation. In that notation the last card of a pile is its top, a star marks a face-down card,
 * and empty piles are left out. The fakes for board, screens, adverts and popups record calls and
 * supply the answers a test needs; time passes through RunFrames() and RunSeconds().
 */
#include "game/logic/controller/GameController.h"

#include "game/logic/rules/AvailableMoveUtility.h"
#include "game/logic/settings/SettingsController.h"
#include "game/logic/statistics/StatisticsController.h"
#include "tests/game/flow/FlowFakes.h"
#include "korvet/core/events/EventManager.h"

#include <gtest/gtest.h>

namespace solitaire {
namespace {

class PlayerActions : public testing::FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        // The fake board goes in before Initialize(), so the controller has it from the start.
        UseBoard();
        Game().Initialize();
    }
    GameController& Game() { return GameController::Instance(); }
    void Table(std::string_view layout, testing::TableOptions options = {}) { testing::LayOut(Game(), layout, options); }
    // Looks the card up in the current deal, so call it only after Table().
    int Id(std::string_view token) { return testing::CardOf(*Game().GameData(), token).Id; }
    std::string Describe() { return testing::Describe(*Game().GameData()); }
    int Moves() { return Game().Commands().MoveData().MoveCount(); }
    int Score() { return Game().Score().ScoreData().Value(); }
    // Only the result of the search matters here; the card and target it finds are dropped.
    bool Blocked()
    {
        CardModel* card = nullptr;
        std::optional<StackType> target;
        return !AvailableMoveUtility::CheckAvailableMove(*Game().GameData(), card, target);
    }
};

// Press and release are separate calls with their own card ids. Releasing on a different card
// cancels the tap, except within the waste, where pressing 5s and releasing on 2d still plays the
// top card, 8h. In the second row the run 7d 6s leaves 8c* as the top of S1, and it is turned face
// up.
TEST_F(PlayerActions, APressAndAReleaseDecideWhatATapPlays)
{
    struct Case {
        const char* name;
        const char* layout;
        testing::TableOptions options;
        const char* pressed;
        const char* released;
        const char* after;  // the table afterwards
        bool clockRuns;
        bool shakes;
    };
    const Case cases[] = {
        {"a card that fits goes to its foundation", "S1: ah | S2: 5c", {}, "ah", "ah", "S2: 5c | Hearts: ah", true, false},
        {"a run goes with its card to the first pile that takes it", "S1: 8c* 7d 6s | S2: 8s", {}, "7d", "7d",
         "S1: 8c | S2: 8s 7d 6s", true, false},
        {"sliding across the fanned waste plays its top card", "S1: 9c | Discard: 2d 5s 8h", {.draw3 = true}, "5s", "2d",
         "S1: 9c 8h | Discard: 2d 5s", true, false},
        {"a release over another card does nothing", "S1: ah | S2: 2h", {}, "ah", "2h", "S1: ah | S2: 2h", false, false},
        {"a face-down card moves nothing but starts the clock", "S1: 3c* 5h", {}, "3c", "3c", "S1: 3c* 5h", true, false},
        {"a card that fits nowhere shakes", "S1: 5h | S2: 9c", {}, "5h", "5h", "S1: 5h | S2: 9c", true, true},
        {"a stock card draws", "S1: kh | Buy: 4c 7d", {}, "7d", "7d", "S1: kh | Buy: 4c | Discard: 7d", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs the new deal to stop the clock: the fourth row expects it stopped right
        // after a row that left it running.
        Table(c.layout, c.options);
        // Calls from the deal or an earlier row must not be searched for this row's shake.
        board.calls.clear();
        Game().OnCardClickedDown(Id(c.pressed));
        Game().OnCardClickedUp(Id(c.released));
        EXPECT_EQ(Describe(), c.after);
        EXPECT_EQ(Game().Time().IsRunning(), c.clockRuns);
        const bool shook = std::find(board.calls.begin(), board.calls.end(), "shake " + std::to_string(Id(c.pressed))) !=
                           board.calls.end();
        EXPECT_EQ(shook, c.shakes);
    }
}

TEST_F(PlayerActions, ADraggedRunFollowsThePointerAndDropsOntoAPileOrSlidesBack)
{
    Table("S1: 8c* 7d 6s | S2: 8s | S3: 9d");
    Game().OnCardDrag(Id("7d"), {250.0f, 300.0f});
    EXPECT_TRUE(Game().Time().IsRunning());
    // Dragging 7d takes along 6s, which lies on it, but not the hidden 8c below.
    ASSERT_EQ(board.dragged.size(), 2u);
    EXPECT_EQ(board.dragged[0].id, Id("7d"));
    // The pointer position is divided by 100 to give board units: 250 becomes 2.5 and 300 becomes
    // 3.0. The next card of the run hangs 0.3 lower and has a z smaller by 1.
    EXPECT_EQ(board.dragged[0].position, engine::Vector3(2.5f, 3.0f, 0.0f));
    EXPECT_EQ(board.dragged[1].position, engine::Vector3(2.5f, 2.7f, -1.0f));
    EXPECT_TRUE(board.dragged[1].front);

    // A pile that does not take the run: the cards slide back home, nothing counts.
    board.dropTarget = StackType::S3;
    // Clears the layouts recorded so far, so the count of 3 below covers just the source pile: 8c,
    // 7d and 6s.
    board.laidOut.clear();
    Game().OnCardDrop(Id("7d"), {0.0f, 0.0f});
    EXPECT_EQ(Moves(), 0);
    EXPECT_EQ(board.laidOut.size(), 3u); // the source pile laid out again

    // No pile under the pointer is treated like a pile that refuses the run.
    board.dropTarget = std::nullopt;
    Game().OnCardDrop(Id("7d"), {0.0f, 0.0f});
    EXPECT_EQ(Moves(), 0);

    board.dropTarget = StackType::S2;
    Game().OnCardDrop(Id("7d"), {0.0f, 0.0f});
    EXPECT_EQ(Describe(), "S1: 8c | S2: 8s 7d 6s | S3: 9d");
    // A run of two cards counts as one move, and the two refused drops before it added nothing.
    EXPECT_EQ(Moves(), 1);

    // A drop on any foundation means the card's own.
    Table("S1: 2h | Hearts: ah");
    // The board reports Clubs, yet 2h lands on Hearts because the suit of the card decides. S1 is
    // empty afterwards and so is missing from the description.
    board.dropTarget = StackType::Clubs;
    Game().OnCardDrop(Id("2h"), {0.0f, 0.0f});
    EXPECT_EQ(Describe(), "Hearts: ah 2h");
}

// Recycling turns the waste over: "2c 3c" becomes the stock "3c 2c", so 2c is on top and is drawn
// first again. The second row has one rebuild behind it and may still make another. The last row
// uses the rules of the third, but a won game recycles and shows no dialog.
TEST_F(PlayerActions, TappingTheStocksPlaceRecyclesOrExplainsVegasRules)
{
    struct Case {
        const char* name;
        testing::TableOptions options;
        bool won;
        const char* after;
        bool dialog;
    };
    const Case cases[] = {
        {"standard scoring recycles", {}, false, "S1: kh | Buy: 3c 2c", false},
        {"Vegas draw three may recycle twice", {.draw3 = true, .vegas = true, .rebuilds = 1}, false, "S1: kh | Buy: 3c 2c", false},
        {"Vegas draw one never recycles", {.vegas = true}, false, "S1: kh | Discard: 2c 3c", true},
        {"a won game explains nothing", {.vegas = true}, true, "S1: kh | Buy: 3c 2c", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table("S1: kh | Discard: 2c 3c", c.options);
        // Set after Table(), because this flag belongs to the game data of the current deal.
        Game().GameData()->IsWon = c.won;
        screens.calls.clear();
        board.stackClicked.Invoke(StackType::Buy);
        board.stackClicked.Invoke(StackType::S1); // only the stock's place reacts
        EXPECT_EQ(Describe(), c.after);
        EXPECT_EQ(screens.Count("vegas dialog"), c.dialog ? 1 : 0);
        // The clock starts only when cards were recycled, which the rows show by having a "Buy"
        // pile in the result.
        EXPECT_EQ(Game().Time().IsRunning(), std::string(c.after).find("Buy") != std::string::npos);
    }
}

TEST_F(PlayerActions, AHintCostsItsPenaltyAndNoHintOpensTheBlockedGamePopup)
{
    Table("S1: ah | S2: 5c", {.vegas = true});
    EXPECT_TRUE(Game().TryShowHintMove());
    EXPECT_EQ(board.calls.back(), "hint " + std::to_string(Id("ah")) + " to Hearts");
    // A Vegas game starts at -52 and the hint costs 2, which gives -54.
    EXPECT_EQ(Score(), -54);
    EXPECT_TRUE(Game().Time().IsRunning());

    Table("S1: 5h | S2: 9c", {.vegas = true});
    ASSERT_TRUE(Blocked());
    EXPECT_FALSE(Game().TryShowHintMove());
    // The new deal put the score back to -52, and a search that finds no hint costs nothing.
    EXPECT_EQ(Score(), -52);
    Game().ShowHintOrBlockedGame();
    EXPECT_EQ(screens.Count("popup 6"), 1);
    EXPECT_TRUE(Game().GameBlockedDisplayed());
}

TEST_F(PlayerActions, UndoStartsTheClockAndNeverRaisesTheRoundStart)
{
    korvet::EventManager& events = *korvet::EventManager::CreateInstance();
    int rounds = 0;
    events.GameRoundStarted().Add([&] { ++rounds; });
    Table("S1: ah | S2: 2c | Buy: 9s 8s");
    Game().OnCardClickedDown(Id("ah"));
    Game().OnCardClickedUp(Id("ah"));
    EXPECT_EQ(rounds, 1);
    // The tap started the clock; pausing it here makes sure that the undo is what starts it again.
    Game().Time().Pause();
    Game().UndoLastMove();
    EXPECT_TRUE(Game().Time().IsRunning());
    EXPECT_EQ(Describe(), "S1: ah | S2: 2c | Buy: 9s 8s");
    // The undo counts as a move itself: one for the tap and one for taking it back.
    EXPECT_EQ(Moves(), 2);
    // The table is back at its first position, yet this draw must not announce a second round for
    // the same deal.
    Game().OnCardClickedDown(Id("8s"));
    Game().OnCardClickedUp(Id("8s"));
    EXPECT_EQ(rounds, 1);
}

TEST_F(PlayerActions, TheMagicMoveWithoutAnAdvertTurnsAHiddenCardOntoAPileAndCharges)
{
    // 2d is face down under 8c and fits on 3c, so it is pulled out from below while 8c stays where
    // it is. The price is 200 points (-52 becomes -252) and 120 seconds on the clock.
    Table("S1: 2d* 8c | S2: 3c | S3: kd", {.vegas = true});
    Game().RequestWizardMove();
    EXPECT_EQ(Describe(), "S1: 8c | S2: 3c 2d | S3: kd");
    EXPECT_EQ(Score(), -252);
    EXPECT_FLOAT_EQ(Game().Time().TimeData().GameTime(), 120.0f);
    EXPECT_TRUE(Game().GameData()->UsedJoker);
    EXPECT_TRUE(ads.calls.empty());
}

TEST_F(PlayerActions, TheMagicMoveWaitsForTheRewardOfALoadedAdvert)
{
    ads.rewardedLoaded = true;
    Table("S1: 2d* 8c | S2: 3c", {.vegas = true});
    Game().RequestWizardMove();
    EXPECT_EQ(ads.calls, std::vector<std::string>{"rewarded"});
    // The request alone changes nothing; the move is made in the reward callback. Cancelling
    // leaves the table and the score as they were and shows a dialog.
    EXPECT_EQ(Describe(), "S1: 2d* 8c | S2: 3c");
    ads.cancel();
    EXPECT_EQ(Describe(), "S1: 2d* 8c | S2: 3c");
    ASSERT_EQ(popups.dialogs.size(), 1u);
    EXPECT_EQ(popups.dialogs[0].title, "Magic");
    EXPECT_EQ(Score(), -52);

    // A cancelled advert does not block a new request, and the price is charged once, for the move
    // that was made.
    Game().RequestWizardMove();
    ads.reward();
    EXPECT_EQ(Describe(), "S1: 8c | S2: 3c 2d");
    EXPECT_EQ(Score(), -252);
}

// Nobody should watch an advert for a move that cannot be made, and a refused advert must say so.
TEST_F(PlayerActions, TheMagicMoveAsksForNoAdvertWithoutATargetAndExplainsARefusedOne)
{
    // The hidden 9d would need a black ten, and the table has none. The target is searched for
    // before an advert is requested, so even a loaded advert is not shown and neither points nor
    // time are charged.
    ads.rewardedLoaded = true;
    Table("S1: 9d* 8c | S2: 3c", {.vegas = true});
    Game().RequestWizardMove();
    EXPECT_TRUE(ads.calls.empty());
    EXPECT_EQ(screens.Count("notification no joker"), 1);
    EXPECT_EQ(Score(), -52);
    EXPECT_FLOAT_EQ(Game().Time().TimeData().GameTime(), 0.0f);

    // The advert still counts as loaded but refuses to start. The call is recorded, no callback
    // follows, and the player gets a dialog.
    ads.rewardedAccepts = false;
    Table("S1: 2d* 8c | S2: 3c", {.vegas = true});
    Game().RequestWizardMove();
    EXPECT_EQ(ads.calls, std::vector<std::string>{"rewarded"});
    ASSERT_EQ(popups.dialogs.size(), 1u);
    EXPECT_EQ(popups.dialogs[0].message, "No video is available right now. Please try again in a moment.");
    EXPECT_EQ(Describe(), "S1: 2d* 8c | S2: 3c");
}

TEST_F(PlayerActions, TheAutomaticFinishPlaysACardEveryTenthOfASecondThenWins)
{
    // Every card face up and stock and waste empty: the next move starts the finish.
    Table("S1: kh qs jh ts 9h 8s 7h 6s 5h 4s 3h | S2: ks qh js th 9s 8h 7s 6h 5s 4h 3s | Hearts: ah 2h | "
          "Spades: as 2s | Clubs: ac 2c 3c 4c 5c 6c 7c 8c 9c tc jc qc kc | Diamonds: ad 2d 3d 4d 5d 6d 7d 8d 9d td jd qd kd");
    // The tap plays 3h and the finish adds its first card in the same call, hence 2 moves at once.
    // Each further card takes six frames. Of the 22 cards in S1 and S2, 18 remain after the fourth
    // move; at a tenth of a second each they need 1.8 seconds, well within the 3 seconds run
    // below.
    std::vector<std::string> order;
    // Stores the flag as it is while the event runs. The expected "won=0" fixes the order:
    // listeners hear of the finish before IsWon is set.
    GameController::GameFinishedEventHandler().Add([&] { order.push_back("finished won=" + std::to_string(Game().GameData()->IsWon)); });
    Game().OnCardClickedDown(Id("3h"));
    Game().OnCardClickedUp(Id("3h")); // to Hearts; the finish begins at once
    EXPECT_TRUE(Game().IsAutoCompleting());
    EXPECT_FALSE(screens.hudInteractable);
    EXPECT_TRUE(board.forceFullAnimation);
    const int before = Moves();
    EXPECT_EQ(before, 2); // the tap and the finish's first card
    RunFrames(6);
    EXPECT_EQ(Moves(), 3);
    RunFrames(6);
    EXPECT_EQ(Moves(), 4);
    RunSeconds(3.0);
    EXPECT_FALSE(Game().IsAutoCompleting());
    EXPECT_FALSE(board.forceFullAnimation);
    for (StackType foundation : {StackType::Hearts, StackType::Spades, StackType::Clubs, StackType::Diamonds}) {
        const StackModel& pile = Game().GameData()->GetStack(foundation);
        ASSERT_EQ(pile.Count(), 13);
        // Compares the numbers of two different enums, so the four suits and their foundations
        // must keep equal values.
        for (const CardModel* card : pile.Cards) EXPECT_EQ(static_cast<int>(card->Suit), static_cast<int>(foundation));
    }
    EXPECT_EQ(order, std::vector<std::string>{"finished won=0"});
    EXPECT_TRUE(Game().GameData()->IsWon);
    EXPECT_EQ(sounds.played.back(), SoundType::WIN);
    EXPECT_EQ(StatisticsController::Instance().StatisticsData().Draw1.WonGames, 1);
    // A result of 0 from rfind with position 0 means the text starts with "win ".
    EXPECT_EQ(analytics.calls.back().rfind("win ", 0), 0u);
}

// One check waits at a time; it looks again after its second, and a new deal cancels it.
TEST_F(PlayerActions, TheBlockedGameCheckShowsThePopupOnceASecondAfterTheLastMove)
{
    // Tapping 2h moves it onto 3c and leaves no move that the search accepts, although the stock
    // still has cards.
    const char* layout = "S1: 2h | S2: 3c | Buy: 9s 9d";
    Table(layout);
    Game().OnCardClickedDown(Id("2h"));
    Game().OnCardClickedUp(Id("2h"));
    ASSERT_TRUE(Blocked());
    // The HUD is locked while the check waits and is released when the popup appears.
    EXPECT_FALSE(screens.hudInteractable);
    RunSeconds(0.5);
    // A draw the search does not count as a way out starts no second check.
    Game().OnCardClickedDown(Id("9d"));
    Game().OnCardClickedUp(Id("9d"));
    // This makes 0.9 seconds since the first move. The step after it reaches 1.1, and the popup is
    // there, so the draw at 0.5 did not restart the wait.
    RunSeconds(0.4);
    EXPECT_EQ(screens.Count("popup 6"), 0);
    RunSeconds(0.2);
    EXPECT_EQ(screens.Count("popup 6"), 1);
    EXPECT_EQ(sounds.played.back(), SoundType::WARNING);
    EXPECT_TRUE(screens.hudInteractable);
    // Long enough for a second check to show up if the draw had started one.
    RunSeconds(2.0);
    EXPECT_EQ(screens.Count("popup 6"), 1);
    EXPECT_EQ(screens.Count("hud off"), 1);
    // Once shown, never again in this game.
    Game().OnCardClickedDown(Id("9s"));
    Game().OnCardClickedUp(Id("9s"));
    RunSeconds(2.0);
    EXPECT_EQ(screens.Count("popup 6"), 1);

    // Shown by the hint button while the check waits: the check does not show it again.
    Table(layout);
    // The new deal allows the popup again; clearing the calls lets the count start from zero.
    screens.calls.clear();
    Game().OnCardClickedDown(Id("2h"));
    Game().OnCardClickedUp(Id("2h"));
    Game().ShowHintOrBlockedGame();
    RunSeconds(1.5);
    EXPECT_EQ(screens.Count("popup 6"), 1);

    // A new deal cancels a waiting check.
    Table(layout);
    screens.calls.clear();
    Game().OnCardClickedDown(Id("2h"));
    Game().OnCardClickedUp(Id("2h"));
    Table("S1: ah | S2: 5c");
    RunSeconds(1.5);
    EXPECT_EQ(screens.Count("popup 6"), 0);
    // The lock set by the cancelled check must not outlive the old deal.
    EXPECT_TRUE(screens.hudInteractable);

    // With a move left there is no check at all.
    Table("S1: ah | S2: 5c | S3: 7d");
    Game().OnCardClickedDown(Id("ah"));
    Game().OnCardClickedUp(Id("ah"));
    RunSeconds(1.5);
    EXPECT_EQ(screens.Count("popup 6"), 0);
}

} // namespace
} // namespace solitaire
