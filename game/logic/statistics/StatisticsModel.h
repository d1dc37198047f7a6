#pragma once

#include <cstdint>
#include <limits>

namespace solitaire {

class GameModel;
class GameSettingsModel;
class MoveModel;
class ScoreModel;
class TimeModel;

// The fourteen counters of one draw mode. Times are whole seconds.
struct StatisticsCounters {
    std::int32_t TotalGames = 0;            // games counted, won or lost
    std::int32_t WonGames = 0;
    std::int32_t FastestTime = std::numeric_limits<std::int32_t>::max(); // never set
    std::int32_t SlowestTime = 0;
    std::int32_t AverageTime = 0;           // over the won games
    std::int32_t FewestMoves = std::numeric_limits<std::int32_t>::max(); // never set
    std::int32_t MostMoves = 0;
    std::int32_t WinsWithoutUndo = 0;
    std::int32_t WinsWithoutJoker = 0;
    std::int32_t HighScoreStandard = 0;
    std::int32_t HighScoreVegas = 0;
    std::int32_t CurrentWinningStreak = 0;
    std::int32_t LongestWinningStreak = 0;
    std::int32_t CurrentLoseStreak = 0;

    bool operator==(const StatisticsCounters&) const = default;
};

// The player's statistics: one set of counters per draw mode, counted from finished games.
// A best time or move count of NeverSetThreshold or more has never been set and reads as 0.
class StatisticsModel {
public:
    static constexpr std::int32_t NeverSetThreshold = 0x3FFFFFFF;

    // Which records a finished game equals or beats.
    struct NewRecord {
        bool bestScore = false;
        bool bestTime = false;
        bool bestMoves = false;
    };

    StatisticsCounters& Of(bool draw3) { return draw3 ? Draw3 : Draw1; }
    const StatisticsCounters& Of(bool draw3) const { return draw3 ? Draw3 : Draw1; }

    // Counts one finished game in the set of its own draw mode.
    void AddGame(const GameModel& gameData, const ScoreModel& scoreData, const TimeModel& timeData,
                 const MoveModel& moveData);

    int GetBestScore(const GameSettingsModel& settings) const;
    int GetBestTime(const GameSettingsModel& settings) const;
    int GetBestMoves(const GameSettingsModel& settings) const;
    int GetBestScore(bool draw3, bool vegasScore) const;
    int GetBestTime(bool draw3) const;  // 0 when never set
    int GetBestMoves(bool draw3) const; // 0 when never set
    // Asked after the game was counted, so a game that set a record equals it and is reported.
    NewRecord CheckNewRecord(const GameSettingsModel& settings, int score, int time, int moves) const;

    static int ReadBest(std::int32_t stored) { return stored >= NeverSetThreshold ? 0 : stored; }

    bool operator==(const StatisticsModel&) const = default;

    StatisticsCounters Draw1;
    StatisticsCounters Draw3;
};

} // namespace solitaire
