/*
 * Feeds finished games to the statistics controller and checks the counters, records, rates and
 * stored text that result. Count builds the controller's models from a short Game description, and
 * Model gives the live counters, one set for draw one and one for draw three. The controller loads
 * its stored record when it is first used after ResetForTests, so a test that plants a record or
 * older values must do so before the first call of Count or Model.
 */
#include "game/logic/statistics/StatisticsController.h"

#include "game/logic/statistics/FilteredStatistics.h"
#include "game/logic/model/GameModel.h"
#include "game/logic/model/MoveModel.h"
#include "game/logic/model/ScoreModel.h"
#include "game/logic/statistics/StatisticsDataSaved.h"
#include "game/logic/model/TimeModel.h"
#include "tests/game/flow/FlowFakes.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/modules/ServiceLocator.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace solitaire {
namespace {

// One finished game as the controller reports it.
struct Game {
    // The defaults describe a won draw-one standard game, so a test names only what differs.
    // Designated initializers must follow the order of these fields.
    bool won = true;
    bool draw3 = false;
    bool vegas = false;
    float time = 60.0f;
    int moves = 100;
    int score = 500;
    bool undo = false;
    bool joker = false;
};

class Statistics : public testing::FlowTest {
protected:
    void Count(const Game& g)
    {
        GameModel model(std::nullopt, testing::OrderedDeck(), GameSettingsModel(g.draw3, g.vegas));
        model.IsWon = g.won;
        model.UsedJoker = g.joker;
        // The score model takes Vegas first and draw three second, the reverse of
        // GameSettingsModel above; two bools swapped by mistake would still compile.
        ScoreModel score(g.vegas, g.draw3);
        score.SetValue(g.score);
        TimeModel time;
        time.SetGameTime(g.time);
        MoveModel moves;
        moves.SetMoveCount(g.moves);
        moves.UsedUndo = g.undo;
        StatisticsController::Instance().AddGameToStatistics(model, score, time, moves);
    }
    // Returns a reference to the controller's own data, so a test can set counters directly; take
    // a copy to compare across ResetForTests.
    StatisticsModel& Model() { return StatisticsController::Instance().StatisticsData(); }
};

TEST_F(Statistics, CountsFinishedGamesInTheirOwnDrawMode)
{
    // The largest int marks a record not set yet, so that the first real time or move count is
    // smaller and replaces it.
    constexpr int never = 2147483647;
    struct Case {
        const char* name;
        std::vector<Game> games;
        bool draw3; // the set checked
        StatisticsCounters expected;
    };
    // Seconds are cut to whole numbers: 100.6 is counted as 100, and wins of 100 and 51 average
    // 75.5, kept as 75. The expected values read games, wins, fastest, slowest and average time,
    // fewest and most moves, the two counts of wins without help, best standard and Vegas score,
    // current and longest winning streak, and losing streak.
    const Case cases[] = {
        {"a first win of 100.6 s and 85 moves",
         {{.time = 100.6f, .moves = 85, .score = 700}},
         false,
         {1, 1, 100, 100, 100, 85, 85, 1, 1, 700, 0, 1, 1, 0}},
        // The average is over won games: a loss before the win must not halve it.
        {"a draw-three win after a loss averages over the win alone",
         {{.won = false, .draw3 = true}, {.draw3 = true, .time = 90.4f, .moves = 120, .score = 300}},
         true,
         {2, 1, 90, 90, 90, 120, 120, 1, 1, 300, 0, 1, 1, 0}},
        {"two wins average their times; streaks and bests follow",
         {{.time = 100.0f, .moves = 90, .score = 400, .undo = true}, {.time = 51.0f, .moves = 70, .score = 900, .joker = true}},
         false,
         {2, 2, 51, 100, 75, 70, 90, 1, 1, 900, 0, 2, 2, 0}},
        {"a Vegas win below zero leaves the Vegas best at 0",
         {{.vegas = true, .time = 30.0f, .moves = 60, .score = -20}},
         false,
         {1, 1, 30, 30, 30, 60, 60, 1, 1, 0, 0, 1, 1, 0}},
        {"losses count, break the winning streak and build the losing one",
         {{.time = 40.0f, .moves = 50, .score = 100}, {.won = false}, {.won = false}},
         false,
         {3, 1, 40, 40, 40, 50, 50, 1, 1, 100, 0, 0, 1, 2}},
        {"games of the other draw mode leave the set alone",
         {{.draw3 = true}, {.won = false, .draw3 = true}},
         false,
         {0, 0, never, 0, 0, never, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both steps are needed: a new controller alone would load the record that the previous
        // case stored.
        StatisticsController::ResetForTests();
        storage->data.clear();
        for (const Game& g : c.games) Count(g);
        EXPECT_EQ(Model().Of(c.draw3), c.expected);
    }
}

// Counters a stored record brought to the maximum stay there, and a clock beyond an integer's
// seconds gives the longest time instead of an undefined conversion.
TEST_F(Statistics, CountersAtTheMaximumStayThere)
{
    StatisticsCounters& set = Model().Draw1;
    set.TotalGames = set.WonGames = set.WinsWithoutUndo = set.WinsWithoutJoker = INT32_MAX;
    set.CurrentWinningStreak = set.LongestWinningStreak = INT32_MAX;
    Count(Game{.time = 5.0e9f});
    EXPECT_EQ(set.TotalGames, INT32_MAX);
    EXPECT_EQ(set.WonGames, INT32_MAX);
    EXPECT_EQ(set.WinsWithoutUndo, INT32_MAX);
    EXPECT_EQ(set.WinsWithoutJoker, INT32_MAX);
    EXPECT_EQ(set.CurrentWinningStreak, INT32_MAX);
    EXPECT_EQ(set.SlowestTime, INT32_MAX);
    // Set only now because a win puts the losing streak back to 0, as the win counted above did.
    set.CurrentLoseStreak = INT32_MAX;
    Count(Game{.won = false});
    EXPECT_EQ(set.CurrentLoseStreak, INT32_MAX);
}

TEST_F(Statistics, TheLosingStreakIsPerDrawMode)
{
    Count({.won = false});
    Count({.won = false});
    // The Vegas flag plays no part: the two standard losses are found with Vegas settings as well.
    EXPECT_EQ(StatisticsController::Instance().LoseStreak(GameSettingsModel(false, true)), 2);
    EXPECT_EQ(StatisticsController::Instance().LoseStreak(GameSettingsModel(true, false)), 0);
}

TEST_F(Statistics, RecordsNeverSetReadAsZeroAndAGameThatSetOneIsReported)
{
    const GameSettingsModel drawOne(false, false);
    EXPECT_EQ(Model().GetBestTime(false), 0);
    EXPECT_EQ(Model().GetBestMoves(false), 0);
    // Arguments are score, time and moves. A score of 0 equals the untouched best and counts as a
    // record, while a time or move count needs an earlier one to be compared with.
    const auto untouched = Model().CheckNewRecord(drawOne, 0, 10, 10);
    EXPECT_TRUE(untouched.bestScore);
    EXPECT_FALSE(untouched.bestTime);
    EXPECT_FALSE(untouched.bestMoves);

    Count({.time = 80.0f, .moves = 95, .score = 650});
    // The game has already been counted, so its own values are the records; equal values must
    // count as a new record, and 649, 81 and 96 just miss.
    const auto record = Model().CheckNewRecord(drawOne, 650, 80, 95);
    EXPECT_TRUE(record.bestScore && record.bestTime && record.bestMoves);
    const auto worse = Model().CheckNewRecord(drawOne, 649, 81, 96);
    EXPECT_FALSE(worse.bestScore || worse.bestTime || worse.bestMoves);
    // A stored value at or above half the maximum is treated as never set.
    Model().Draw1.FastestTime = StatisticsModel::NeverSetThreshold;
    EXPECT_EQ(Model().GetBestTime(drawOne), 0);
}

TEST_F(Statistics, RatesAreZeroWithoutGamesOrWins)
{
    const FilteredStatistics empty(false);
    EXPECT_EQ(empty.winningRate, 0.0f);
    EXPECT_EQ(empty.winRateWithoutUndo, 0.0f);
    EXPECT_EQ(empty.bestTime, 0);

    // One game without a win: the rates without undo and joker divide by wins, which are still 0.
    Count({.won = false, .draw3 = true});
    EXPECT_EQ(FilteredStatistics(true).winRateWithoutJoker, 0.0f);

    Count({.time = 61.0f, .undo = true});
    Count({.time = 59.0f, .joker = true});
    Count({.won = false});
    // Three games with two wins give 2/3; one of the two wins used undo and the other the joker,
    // so each of those rates is 1/2. The draw-three loss above is left out, and the times average
    // (61 + 59) / 2 = 60.
    const FilteredStatistics drawOne(false);
    EXPECT_EQ(drawOne.gamePlayed, 3);
    EXPECT_FLOAT_EQ(drawOne.winningRate, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(drawOne.winRateWithoutUndo, 0.5f);
    EXPECT_FLOAT_EQ(drawOne.winRateWithoutJoker, 0.5f);
    EXPECT_EQ(drawOne.bestTime, 59);
    EXPECT_EQ(drawOne.worstTime, 61);
    EXPECT_FLOAT_EQ(drawOne.averageTime, 60.0f);
}

TEST_F(Statistics, AreStoredUnderTheirCounterNamesAndReadBack)
{
    Count({.draw3 = true, .time = 42.0f, .moves = 77});
    const nlohmann::json stored = nlohmann::json::parse(Stored("Statistics"));
    // 14 counters for each of the two draw modes.
    EXPECT_EQ(stored.size(), 28u);
    EXPECT_EQ(stored.at("TotalGamesDraw3"), 1);
    EXPECT_EQ(stored.at("FewestMovesDraw3"), 77);
    EXPECT_EQ(stored.at("FastestTimeDraw1"), 2147483647);
    const StatisticsModel counted = Model();

    StatisticsController::ResetForTests();
    EXPECT_EQ(Model(), counted);
}

TEST_F(Statistics, AnUnreadableRecordIsKeptAsideAndStartsAfresh)
{
    // Well-formed base64 and JSON, but the counter holds text instead of a number.
    const std::string damaged = korvet::DataCache::EncodeBase64(R"({"TotalGamesDraw1":"many"})");
    storage->data["Statistics"] = damaged;
    // This first read finds the damage and writes the backup, so it must come before the backup is
    // checked.
    EXPECT_EQ(Model(), StatisticsModel());
    EXPECT_EQ(storage->data.at("Statistics.bak"), damaged);

    // A record from an older version with fewer counters keeps the missing ones at their start.
    StatisticsController::ResetForTests();
    storage->data["Statistics"] = korvet::DataCache::EncodeBase64(R"({"TotalGamesDraw1":6,"WonGamesDraw1":4})");
    EXPECT_EQ(Model().Draw1.WonGames, 4);
    EXPECT_EQ(Model().Draw1.FewestMoves, 2147483647);
}

TEST_F(Statistics, TheOlderAppsCountersAreTakenOnceWhenNothingIsStored)
{
    testing::FakeLegacyPreferences legacy;
    legacy.values = {{"STAT_1_CARD_TOTAL_GAMES", 12}, {"STAT_1_CARD_GAMES_WON", 5},
                     {"STAT_3_CARD_FASTEST_TIME", 99}, {"STAT_3_CARD_LONGEST_WINNING_STREAK", 3},
                     {"STAT_1_CARD_CURRENT_LOSE_STREAK", 7}};
    korvet::ServiceLocator<ILegacyPreferences>::SetInstance(&legacy);
    EXPECT_EQ(Model().Draw1.TotalGames, 12);
    EXPECT_EQ(Model().Draw1.WonGames, 5);
    EXPECT_EQ(Model().Draw3.FastestTime, 99);
    EXPECT_EQ(Model().Draw3.LongestWinningStreak, 3);
    EXPECT_EQ(Model().Draw1.CurrentLoseStreak, 0); // never imported

    // Clearing keeps nothing and imports nothing again.
    StatisticsController::Instance().ResetStatistics();
    EXPECT_EQ(Model(), StatisticsModel());

    // Once a record is stored, the older app's values are not read again.
    StatisticsController::ResetForTests();
    EXPECT_EQ(Model(), StatisticsModel());
}

TEST_F(Statistics, ClearingAsksFirstAndOnlyYesClears)
{
    Count({});
    int resets = 0;
    StatisticsController::Instance().StatisticsResetEventHandler.Add([&] { ++resets; });
    // The click only opens a dialog; the counters change when its answer arrives.
    StatisticsController::Instance().OnClearStatisticsButtonClicked();
    ASSERT_EQ(popups.dialogs.size(), 1u);
    EXPECT_EQ(popups.dialogs[0].title, "Clear");
    popups.PressOther();
    EXPECT_EQ(Model().Draw1.TotalGames, 1);
    EXPECT_EQ(resets, 0);

    StatisticsController::Instance().OnClearStatisticsButtonClicked();
    popups.PressPreferred();
    EXPECT_EQ(Model().Draw1.TotalGames, 0);
    EXPECT_EQ(resets, 1);
    // The cleared counters are also written to storage, so a restart does not bring the old ones
    // back.
    EXPECT_EQ(nlohmann::json::parse(Stored("Statistics")).at("TotalGamesDraw1"), 0);
}

} // namespace
} // namespace solitaire
