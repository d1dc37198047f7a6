#pragma once

#include "game/logic/statistics/StatisticsModel.h"
#include "engine/core/Event.h"
#include "korvet/core/modules/Singleton.h"

#include <optional>

namespace solitaire {

class GameSettingsModel;

// Keeps the player's statistics across runs: counts every finished game, answers the losing
// streak that decides pre-solved deals, and clears them on request. The model is loaded when the
// controller is made; with nothing stored a fresh model is made and, where the older native app
// left statistics (the legacy preference slot), they are carried over. Saved after every counted
// game and every clear. Main thread only.
class StatisticsController : public korvet::Singleton<StatisticsController> {
public:
    StatisticsModel& StatisticsData();
    void SetStatisticsData(const StatisticsModel& model) { statisticsData = model; }

    // Counts a finished game (won or lost) and saves.
    void AddGameToStatistics(const GameModel& gameData, const ScoreModel& scoreData, const TimeModel& timeData,
                             const MoveModel& moveData);
    int LoseStreak(const GameSettingsModel& gameSettings);
    // Asks the player (native question) and clears on yes.
    void OnClearStatisticsButtonClicked();
    void ResetStatistics(); // a fresh model (no import), saved; then StatisticsResetEventHandler
    void Save();

    // Overwrites the counters the older native app stored (iOS only; nothing without a legacy store).
    static void ConvertFromNative(StatisticsModel& model);

    engine::Event<> StatisticsResetEventHandler;

private:
    friend class korvet::Singleton<StatisticsController>;
    StatisticsController(); // loads the statistics at once

    std::optional<StatisticsModel> statisticsData;
};

} // namespace solitaire
