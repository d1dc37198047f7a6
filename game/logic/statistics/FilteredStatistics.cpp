/*
 * Copies one draw mode's counters out of the statistics model into a plain value and derives three
 * rates from them. The constructor without a model delegates to the other one with the
 * controller's model, so both follow the same path. The result is a snapshot: games counted later
 * do not change it.
 */
#include "game/logic/statistics/FilteredStatistics.h"

#include "game/logic/statistics/StatisticsController.h"
#include "game/logic/statistics/StatisticsModel.h"

namespace solitaire {

FilteredStatistics::FilteredStatistics(bool draw3Games)
    : FilteredStatistics(StatisticsController::Instance().StatisticsData(), draw3Games)
{
}

FilteredStatistics::FilteredStatistics(const StatisticsModel& model, bool draw3Games)
{
    const StatisticsCounters& set = model.Of(draw3Games);
    gamePlayed = set.TotalGames;
    // Read through the model, which turns the never-set start value into 0; the raw counter would
    // give 2147483647.
    bestTime = model.GetBestTime(draw3Games);
    worstTime = set.SlowestTime;
    averageTime = static_cast<float>(set.AverageTime);
    bestMoveCount = model.GetBestMoves(draw3Games);
    worstMoveCount = set.MostMoves;
    winWithoutUndo = set.WinsWithoutUndo;
    winWithoutJoker = set.WinsWithoutJoker;
    highestStandardScore = set.HighScoreStandard;
    highestVegasScore = set.HighScoreVegas;
    currentWinningStreak = set.CurrentWinningStreak;
    bestWinningStreak = set.LongestWinningStreak;
    // The casts come before the division, as 3 wins in 4 games would otherwise give 0 instead of
    // 0.75.
    if (set.TotalGames > 0) winningRate = static_cast<float>(set.WonGames) / static_cast<float>(set.TotalGames);
    if (set.WonGames > 0) {
        winRateWithoutUndo = static_cast<float>(set.WinsWithoutUndo) / static_cast<float>(set.WonGames);
        winRateWithoutJoker = static_cast<float>(set.WinsWithoutJoker) / static_cast<float>(set.WonGames);
    }
}

} // namespace solitaire
