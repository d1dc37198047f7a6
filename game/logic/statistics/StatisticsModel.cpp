/*
 * Counts finished games into the set of their draw mode and answers the best values from it. A
 * lost game changes only the total and the streaks, so times, moves and scores describe won games
 * alone. The readers share ReadBest, which hides the never-set start value.
 */
#include "game/logic/statistics/StatisticsModel.h"

#include "game/logic/model/GameModel.h"
#include "game/logic/settings/GameSettingsModel.h"
#include "game/logic/model/MoveModel.h"
#include "game/logic/model/ScoreModel.h"
#include "game/logic/model/TimeModel.h"
#include "korvet/core/data/JsonNumbers.h"

#include <algorithm>

namespace solitaire {

void StatisticsModel::AddGame(const GameModel& gameData, const ScoreModel& scoreData, const TimeModel& timeData,
                              const MoveModel& moveData)
{
    StatisticsCounters& set = Of(gameData.gameSettings.Draw3());
    // Every count holds at the maximum instead of overflowing (a stored record may start there).
    set.TotalGames = korvet::SaturatingAdd(set.TotalGames, 1);
    if (!gameData.IsWon) {
        set.CurrentWinningStreak = 0;
        set.CurrentLoseStreak = korvet::SaturatingAdd(set.CurrentLoseStreak, 1);
        return;
    }
    // Raised before the average below, which divides by the new count and weights the old average
    // by one less.
    set.WonGames = korvet::SaturatingAdd(set.WonGames, 1);

    const float gameTime = timeData.GameTime();
    const std::int32_t seconds = korvet::SaturatingTruncate(gameTime);
    const std::int32_t moves = moveData.MoveCount();
    // The start value is the maximum, so the first win sets it.
    set.FastestTime = std::min(set.FastestTime, seconds);
    set.SlowestTime = std::max(set.SlowestTime, seconds);
    // A running mean over the won games only: lost games have no winning time to average.
    const float previousTotal = static_cast<float>(static_cast<std::int64_t>(set.AverageTime) * (set.WonGames - 1));
    // With an average of 100 over 3 wins, a fourth win of 141 seconds gives (141 + 300) / 4 =
    // 110.25, stored as 110. The old total is multiplied in 64 bits, as two large counters would
    // overflow 32.
    set.AverageTime = korvet::SaturatingTruncate((gameTime + previousTotal) / static_cast<float>(set.WonGames));
    set.FewestMoves = std::min(set.FewestMoves, moves);
    set.MostMoves = std::max(set.MostMoves, moves);
    if (!moveData.UsedUndo) set.WinsWithoutUndo = korvet::SaturatingAdd(set.WinsWithoutUndo, 1);
    if (!gameData.UsedJoker) set.WinsWithoutJoker = korvet::SaturatingAdd(set.WinsWithoutJoker, 1);
    // The two scorings keep separate bests. Both start at 0, so a negative score is never
    // recorded.
    if (gameData.gameSettings.VegasScore()) {
        set.HighScoreVegas = std::max(set.HighScoreVegas, scoreData.Value());
    } else {
        set.HighScoreStandard = std::max(set.HighScoreStandard, scoreData.Value());
    }
    set.CurrentWinningStreak = korvet::SaturatingAdd(set.CurrentWinningStreak, 1);
    set.CurrentLoseStreak = 0;
    // Compared after the current streak has grown, so this win counts.
    set.LongestWinningStreak = std::max(set.LongestWinningStreak, set.CurrentWinningStreak);
}

int StatisticsModel::GetBestScore(const GameSettingsModel& settings) const
{
    return GetBestScore(settings.Draw3(), settings.VegasScore());
}

int StatisticsModel::GetBestTime(const GameSettingsModel& settings) const { return GetBestTime(settings.Draw3()); }

int StatisticsModel::GetBestMoves(const GameSettingsModel& settings) const { return GetBestMoves(settings.Draw3()); }

int StatisticsModel::GetBestScore(bool draw3, bool vegasScore) const
{
    const StatisticsCounters& set = Of(draw3);
    return vegasScore ? set.HighScoreVegas : set.HighScoreStandard;
}

int StatisticsModel::GetBestTime(bool draw3) const { return ReadBest(Of(draw3).FastestTime); }

int StatisticsModel::GetBestMoves(bool draw3) const { return ReadBest(Of(draw3).FewestMoves); }

// Equality counts as a record: with a best time of 95, a game of 95 is reported and one of 96 is
// not. A best that was never set reads as 0, so asking before the game is counted would miss a
// first time or move record.
StatisticsModel::NewRecord StatisticsModel::CheckNewRecord(const GameSettingsModel& settings, int score, int time,
                                                           int moves) const
{
    NewRecord record;
    record.bestScore = score >= GetBestScore(settings);
    record.bestTime = GetBestTime(settings) >= time;
    record.bestMoves = GetBestMoves(settings) >= moves;
    return record;
}

} // namespace solitaire
