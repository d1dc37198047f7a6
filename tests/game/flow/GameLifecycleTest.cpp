/*
 * Runs the controller through whole games: the first start, new deals, replays, wins, saves and
 * restores. Tests put the player's settings, statistics or table in place through the shared
 * singletons, call the controller, then check the model, the memory storage and the entries of the
 * recording doubles. Where a test needs proof that something was saved, it empties the storage
 * first or restores the game through another controller. The deal lists remember what they served,
 * which tells a listed deal from a random one.
 */
#include "game/logic/controller/GameController.h"

#include "game/logic/save/SaveLoadManager.h"
#include "game/logic/settings/SettingsController.h"
#include "game/logic/statistics/StatisticsController.h"
#include "game/logic/deals/WinningDealsManager.h"
#include "tests/game/flow/FlowFakes.h"
#include "tests/game/support/FittingHistory.h"
#include "korvet/core/threads/ApplicationCallbackProvider.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace solitaire {
namespace {

class Lifecycle : public testing::FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        // The base SetUp installs a loader that finds no lists, so this one has to come after it.
        WinningDealsManager::Instance().SetListLoader(lists.Loader());
        UseBoard();
    }
    GameController& Game() { return GameController::Instance(); }
    SettingsModel& Player() { return SettingsController::Instance().SettingsData(); }
    // One draw from the stock is the cheapest way to give a game a move, which decides whether
    // leaving it counts as a loss.
    void Draw() { Game().Commands().DoCommand(std::make_unique<MoveBuyToDiscardCommand>()); }

    testing::DealLists lists;
};

TEST_F(Lifecycle, TheDealComesFromTheListAndMinimumTheSituationCallsFor)
{
    struct Case {
        const char* name;
        bool winningDeals;
        bool playerDraw3, playerVegas;  // the player's rules for the next game
        bool endedDraw3;                // the draw mode of the game that ends
        int loseStreakOfEndedMode;
        int loseStreakOfOtherMode;
        bool givenDeal;
        const char* list;               // nullptr: a random deal
        float minimum;
    };
    // The rows separate the two modes on purpose. In the second, losses in draw one lead to
    // "Vegas1", so the list follows the player's next rules while the streak is that of the ended
    // mode. The fifth has four losses only in the other mode and must stay random. The last has
    // both winning deals and a streak of five, and the given deal still wins.
    const Case cases[] = {
        {"winning deals: the player's rules, 50 or more", true, true, true, false, 0, 0, false, "Vegas3", 50.0f},
        {"two losses in the ended game's mode: 70 or more", false, false, true, false, 2, 0, false, "Vegas1", 70.0f},
        {"two losses, draw three", false, true, false, true, 3, 0, false, "Normal3", 70.0f},
        {"one loss: a random deal", false, false, false, false, 1, 0, false, nullptr, 0.0f},
        {"losses in the other mode only: a random deal", false, false, false, false, 0, 4, false, nullptr, 0.0f},
        {"a given deal is dealt unchanged", true, false, false, false, 5, 0, true, nullptr, 0.0f},
    };
    // The lists hold deals on both sides of every minimum (49/50, 69/70, 90/91): over enough games
    // the lowest rate dealt is the minimum itself, never the one below it.
    constexpr int Games = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts above every listed rate, so the first deal replaces it. If the pick is even among
        // the five deals of 50 or more, 40 games miss the 50 about once in 7500 runs.
        float lowest = 1000.0f;
        for (int game = 0; game < Games; ++game) {
            // This makes the game that is about to end, with its own draw mode. It has no moves,
            // so leaving it adds no loss and the streaks set below reach the choice unchanged.
            Game().InitializeGameData(std::nullopt, std::nullopt, GameSettingsModel(c.endedDraw3, false));
            StatisticsModel& statistics = StatisticsController::Instance().StatisticsData();
            statistics.Of(c.endedDraw3).CurrentLoseStreak = c.loseStreakOfEndedMode;
            statistics.Of(!c.endedDraw3).CurrentLoseStreak = c.loseStreakOfOtherMode;
            Player().SetWinningDeals(c.winningDeals);
            Player().GameSettings().SetDraw3(c.playerDraw3);
            Player().GameSettings().SetVegasScore(c.playerVegas);
            const CardDistribution given = CardDistribution::Random();

            Game().StartDefaultGame(c.givenDeal ? std::optional<CardDistribution>(given) : std::nullopt);

            const GameModel& dealt = *Game().GameData();
            ASSERT_EQ(dealt.gameSettings, GameSettingsModel(c.playerDraw3, c.playerVegas));
            // A deal that no list served has no origin, which is how the random and given cases
            // are recognised.
            const std::optional<testing::DealLists::Origin> origin = lists.Of(dealt);
            if (c.list) {
                ASSERT_TRUE(origin.has_value());
                EXPECT_EQ(origin->list, c.list);
                lowest = std::min(lowest, origin->completion);
            } else {
                ASSERT_FALSE(origin.has_value());
                if (c.givenDeal) {
                    // Having no origin would also fit a random deal, so the given one is compared
                    // card for card.
                    EXPECT_EQ(dealt.Distribution, given);
                }
            }
        }
        if (c.list) {
            EXPECT_EQ(lowest, c.minimum);
        }
    }
}

TEST_F(Lifecycle, TheFirstGameIsAStandardDrawOneDealOfNinetyOneOrMoreWithThePlayersRules)
{
    Player().SetWinningDeals(true);
    // Draw three is chosen so that the "Normal1" list expected below cannot come from the player's
    // rules.
    Player().GameSettings().SetDraw3(true);
    Game().Initialize();
    const GameModel& first = *Game().GameData();
    const std::optional<testing::DealLists::Origin> origin = lists.Of(first);
    ASSERT_TRUE(origin.has_value());
    EXPECT_EQ(origin->list, "Normal1");
    // Of the served rates only 91 passes; the 90 beside it would show a minimum set one too low.
    EXPECT_GE(origin->completion, 91.0f);
    EXPECT_TRUE(first.gameSettings.Draw3()); // the deal's list, the player's rules
    EXPECT_FALSE(Game().Time().IsRunning());
    // The whole list is compared, so an extra or repeated board call fails as well as a wrong
    // order.
    EXPECT_EQ(board.calls, (std::vector<std::string>{"initialize board", "new game"}));
    EXPECT_EQ(analytics.calls, (std::vector<std::string>{"mode", "theme board", "theme back", "theme front"}));
}

TEST_F(Lifecycle, ASavedWonGameFoundAtStartIsReplacedByASavedNewGame)
{
    testing::LayOut(Game(), testing::WonTable);
    Game().GameData()->IsWon = true;
    // The table was laid out by hand and not reached by moves, so it needs a history that fits it
    // before it is saved.
    testing::GiveFittingHistory(Game());
    // A copy, because the controller holding the original is dropped two lines down.
    const CardDistribution won = Game().GameData()->Distribution;
    Game().Save();
    // With the controller gone, Initialize can learn of the won game only from storage. The new
    // controller has no views until UseBoard runs again.
    GameController::ResetForTests();
    UseBoard();

    Game().Initialize();
    EXPECT_FALSE(Game().GameData()->IsWon);
    EXPECT_NE(Game().GameData()->Distribution, won);
    std::optional<GameDataSaved> stored = SaveLoadManager::Instance().LoadGame(std::nullopt);
    ASSERT_TRUE(stored.has_value());
    // Equal deals show that the replacement was stored, not just the old record removed.
    EXPECT_EQ(stored->distribution, Game().GameData()->Distribution);
}

TEST_F(Lifecycle, AReplayKeepsItsDealAndRulesAndIsNotSavedAtOnce)
{
    Game().InitializeGameData(std::nullopt, std::nullopt, GameSettingsModel(true, false));
    Draw();
    const CardDistribution deal = Game().GameData()->Distribution;
    // The settings now differ from the running game in both rules, so a replay that read them
    // would fail the comparison below.
    Player().GameSettings().SetDraw3(false);
    Player().GameSettings().SetVegasScore(true);
    // Emptied so that a record found afterwards could only come from the restart.
    storage->data.clear();

    Game().RestartGame(0.0f);
    EXPECT_EQ(Game().GameData()->Distribution, deal);
    EXPECT_EQ(Game().GameData()->gameSettings, GameSettingsModel(true, false));
    EXPECT_EQ(Game().Commands().MoveData().MoveCount(), 0);
    EXPECT_EQ(storage->data.count("Games_Normal"), 0u);
    // The draw above gave the abandoned game a move, so it counts as a loss, and under draw three,
    // the mode it was played in.
    EXPECT_EQ(StatisticsController::Instance().StatisticsData().Draw3.CurrentLoseStreak, 1);
}

TEST_F(Lifecycle, ANewGameCountsTheOldOneAsALossOnlyWhenItHadMoves)
{
    Game().InitializeGameData(std::nullopt, std::nullopt, std::nullopt);
    Game().StartDefaultGame(std::nullopt);
    // The game left here had no moves, so nothing is counted; the next one is left after a draw.
    EXPECT_EQ(StatisticsController::Instance().StatisticsData().Draw1.TotalGames, 0);
    Draw();
    Game().StartDefaultGame(std::nullopt);
    const StatisticsCounters& counted = StatisticsController::Instance().StatisticsData().Draw1;
    EXPECT_EQ(counted.TotalGames, 1);
    EXPECT_EQ(counted.CurrentLoseStreak, 1);
    EXPECT_EQ(storage->data.count("Games_Normal"), 1u); // saved after the deal
}

TEST_F(Lifecycle, ACumulativeVegasScoreIsCarriedIntoTheNextVegasGame)
{
    struct Case {
        bool cumulative;
        int expected;
    };
    // A Vegas game opens at -52. Carrying over the -30 gives -30 - 52 = -82; without the
    // cumulative option the old score is dropped and -52 remains.
    for (const Case c : {Case{true, -82}, Case{false, -52}}) {
        SCOPED_TRACE(c.cumulative);
        Player().SetVegasCumulative(c.cumulative);
        Player().GameSettings().SetVegasScore(true);
        Game().InitializeGameData(std::nullopt, std::nullopt, std::nullopt);
        Game().Score().ScoreData().SetValue(-30);
        Game().StartDefaultGame(std::nullopt);
        EXPECT_EQ(Game().Score().ScoreData().Value(), c.expected);
    }
}

TEST_F(Lifecycle, AWinIsAnnouncedBeforeItIsMarkedScoredCountedAndReported)
{
    Game().InitializeGameData(std::nullopt, std::nullopt, std::nullopt);
    Draw();
    Game().Time().TimeData().SetGameTime(100.0f);
    Game().Score().ScoreData().SetValue(500);
    std::vector<std::string> order;
    const std::size_t dealt = analytics.calls.size();   // the deal's own reports
    // The handler notes the state at the moment of the event, since after EndGame returns the
    // order of the steps can no longer be seen. It captures locals by reference, and the fixture
    // clears the event after the test.
    GameController::GameFinishedEventHandler().Add([&] {
        order.push_back("finished won=" + std::to_string(Game().GameData()->IsWon) +
                        " score=" + std::to_string(Game().Score().ScoreData().Value()) +
                        " counted=" + std::to_string(StatisticsController::Instance().StatisticsData().Draw1.TotalGames) +
                        " reported=" + std::to_string(analytics.calls.size() - dealt));
    });
    Game().EndGame(true);
    // A single entry also proves that the event fired once.
    EXPECT_EQ(order, std::vector<std::string>{"finished won=0 score=500 counted=0 reported=0"});
    EXPECT_TRUE(Game().GameData()->IsWon);
    EXPECT_EQ(Game().Score().ScoreData().Value(), 500 + 7000);
    EXPECT_EQ(StatisticsController::Instance().StatisticsData().Draw1.WonGames, 1);
    EXPECT_EQ(StatisticsController::Instance().StatisticsData().Draw1.HighScoreStandard, 7500);
    // The fields are score, moves and seconds: the 500 set above plus 7000, the one draw, and the
    // clock set to 100. The score reported is therefore the one after the bonus.
    EXPECT_EQ(analytics.calls.back(), "win 7500 1 100");
}

TEST_F(Lifecycle, TheGameIsSavedWhenTheAppPausesOrQuitsAndWhenTheSettingsOpen)
{
    // The provider must exist before Initialize, which subscribes to its events.
    auto& callbacks = engine::GameObject::Create("Callbacks").AddComponent<korvet::ApplicationCallbackProvider>();
    Game().Initialize();
    int opened = 0;
    GameController::SettingsClickedEvent().Add([&] { ++opened; });
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"pause", [&] { callbacks.ApplicationPauseEventHandler.Invoke(true); }},
        {"resume", [&] { callbacks.ApplicationPauseEventHandler.Invoke(false); }},
        {"quit", [&] { callbacks.ApplicationQuitEventHandler.Invoke(); }},
        {"settings", [&] { Game().OpenSettings(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied before each action, so that each must write the record itself; resuming is
        // expected to save too.
        storage->data.clear();
        c.act();
        ASSERT_EQ(storage->data.count("Games_Normal"), 1u);
    }
    // Only the last action opens the settings, so one event is right for the whole loop.
    EXPECT_EQ(opened, 1);
}

// After the terms are declined and accepted again the controller initializes anew; each pile tap
// and each pause must still reach it once.
TEST_F(Lifecycle, InitializingAgainDoesNotSubscribeTwice)
{
    auto& callbacks = engine::GameObject::Create("Callbacks").AddComponent<korvet::ApplicationCallbackProvider>();
    Game().Initialize();
    Game().Reset();
    Game().Initialize();
    // The stock is empty and the discard pile holds two cards, so one tap turns both back as a
    // single move. A second subscription would handle the same tap again and upset the move count
    // or the pile.
    testing::LayOut(Game(), "S1: kh | Discard: 2c 3c");
    board.stackClicked.Invoke(StackType::Buy);
    EXPECT_EQ(Game().Commands().MoveData().MoveCount(), 1);
    EXPECT_EQ(Game().GameData()->GetStack(StackType::Buy).Count(), 2);
    EXPECT_EQ(callbacks.ApplicationPauseEventHandler.Count(), 1u);
}

// The program closed during the automatic finish: the restored game finishes by itself.
TEST_F(Lifecycle, AGameRestoredDuringItsAutomaticFinishGoesOnFinishing)
{
    // A separate controller, not the shared one, so the game can reach Game() only through
    // storage.
    GameController saved;
    // All 52 cards are placed: 39 in three finished suits, the ace of hearts on its pile, and the
    // other twelve hearts in order on S1, each ready to go up in turn.
    testing::LayOut(saved, "S1: kh qh jh th 9h 8h 7h 6h 5h 4h 3h 2h | Hearts: ah | "
                           "Spades: as 2s 3s 4s 5s 6s 7s 8s 9s ts js qs ks | Clubs: ac 2c 3c 4c 5c 6c 7c 8c 9c tc jc qc kc | "
                           "Diamonds: ad 2d 3d 4d 5d 6d 7d 8d 9d td jd qd kd");
    // Without this the later checks would say nothing about resuming an automatic finish.
    ASSERT_TRUE(saved.CanAutoCompleteGame());
    testing::GiveFittingHistory(saved);
    saved.Save();

    Game().Initialize();
    EXPECT_TRUE(Game().IsAutoCompleting());
    // Runs 120 frames with no player input, so the twelve remaining cards must move by themselves.
    RunSeconds(2.0);
    EXPECT_TRUE(Game().GameData()->IsWon);
    EXPECT_EQ(Game().GameData()->GetStack(StackType::Hearts).Count(), 13);
}

} // namespace
} // namespace solitaire
