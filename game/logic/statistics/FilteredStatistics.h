#pragma once

namespace solitaire {

class StatisticsModel;

// One draw mode's statistics as the statistics popup shows them, with the rates (0 to 1).
struct FilteredStatistics {
    explicit FilteredStatistics(bool draw3Games); // from the statistics in use
    FilteredStatistics(const StatisticsModel& model, bool draw3Games);

    int gamePlayed = 0;
    int bestMoveCount = 0;   // 0 when never set
    int worstMoveCount = 0;
    int highestStandardScore = 0;
    int highestVegasScore = 0;
    int currentWinningStreak = 0;
    int bestWinningStreak = 0;
    int bestTime = 0;        // 0 when never set
    int worstTime = 0;
    int winWithoutUndo = 0;
    int winWithoutJoker = 0;
    float averageTime = 0.0f;
    float winningRate = 0.0f;         // won / played, 0 without games
    float winRateWithoutUndo = 0.0f;  // of the won games, 0 without wins
    float winRateWithoutJoker = 0.0f;
};

} // namespace solitaire
