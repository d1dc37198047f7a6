/*
 * Holds the one statistics model in memory and keeps its stored copy in step. StatisticsData() is
 * the way in for counting, reading and saving: its first call fills the model from the stored
 * record or, without one, from start values and the legacy preferences, and later calls return the
 * same model. Counting and resetting change it first and then write it out whole through the save
 * manager.
 */
#include "game/logic/statistics/StatisticsController.h"
#include "korvet/native/NativePopups.h"

#include "game/logic/model/GameModel.h"
#include "game/logic/settings/GameSettingsModel.h"
#include "game/logic/controller/GameTexts.h"
#include "game/logic/settings/ILegacyPreferences.h"
#include "game/logic/save/SaveLoadManager.h"
#include "game/logic/statistics/StatisticsDataSaved.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/native/INativePopups.h"

#include <array>
#include <string>

namespace solitaire {

namespace {

// Pairs a key's middle part with the counter it fills, so one loop serves both draw modes.
struct LegacyKey {
    const char* name; // between "STAT_{n}_CARD_" and the end
    std::int32_t StatisticsCounters::*member;
};

// In the order the older app's keys are read; the current losing streak was never kept there.
constexpr std::array<LegacyKey, 13> legacyKeys = {{
    {"TOTAL_GAMES", &StatisticsCounters::TotalGames},
    {"GAMES_WON", &StatisticsCounters::WonGames},
    {"FASTEST_TIME", &StatisticsCounters::FastestTime},
    {"SLOWEST_TIME", &StatisticsCounters::SlowestTime},
    {"AVERAGE_TIME", &StatisticsCounters::AverageTime},
    {"FEWEST_MOVES", &StatisticsCounters::FewestMoves},
    {"MOST_MOVES", &StatisticsCounters::MostMoves},
    {"WINS_WITHOUT_UNDO", &StatisticsCounters::WinsWithoutUndo},
    {"WINS_WITHOUT_JOKER", &StatisticsCounters::WinsWithoutJoker},
    {"HIGH_SCORE_STANDARD", &StatisticsCounters::HighScoreStandard},
    {"HIGH_SCORE_VEGAS", &StatisticsCounters::HighScoreVegas},
    {"CURRENT_WINNING_STREAK", &StatisticsCounters::CurrentWinningStreak},
    {"LONGEST_WINNING_STREAK", &StatisticsCounters::LongestWinningStreak},
}};

} // namespace

StatisticsController::StatisticsController()
{
    // Called for its effect: the first access loads the model.
    StatisticsData();
}

StatisticsModel& StatisticsController::StatisticsData()
{
    if (!statisticsData) {
        if (std::optional<StatisticsDataSaved> stored = SaveLoadManager::Instance().LoadStatistics<StatisticsDataSaved>()) {
            statisticsData = stored->ToModel();
        } else {
            statisticsData.emplace();
            ConvertFromNative(*statisticsData);
        }
    }
    return *statisticsData;
}

void StatisticsController::AddGameToStatistics(const GameModel& gameData, const ScoreModel& scoreData,
                                               const TimeModel& timeData, const MoveModel& moveData)
{
    StatisticsData().AddGame(gameData, scoreData, timeData, moveData);
    Save();
}

int StatisticsController::LoseStreak(const GameSettingsModel& gameSettings)
{
    // The streak belongs to the draw mode in the settings; losses in the other mode do not count
    // towards it.
    return StatisticsData().Of(gameSettings.Draw3()).CurrentLoseStreak;
}

void StatisticsController::OnClearStatisticsButtonClicked()
{
    // Clearing happens in the yes callback alone; the no answer has an empty callback and changes
    // nothing.
    korvet::NativePopups::Question(GameTexts::Get(korvet::StringIds::Clear), GameTexts::Get(korvet::StringIds::ClearStatistics),
                     GameTexts::Get(korvet::StringIds::Yes), [this] { ResetStatistics(); },
                     GameTexts::Get(korvet::StringIds::No), {});
}

void StatisticsController::ResetStatistics()
{
    // Both draw modes go back to their start values. The save comes before the event, so a handler
    // that reads the statistics finds them cleared and already stored.
    statisticsData.emplace();
    Save();
    StatisticsResetEventHandler.Invoke();
}

void StatisticsController::Save()
{
    SaveLoadManager::Instance().SaveStatistics(StatisticsDataSaved(StatisticsData()));
}

void StatisticsController::ConvertFromNative(StatisticsModel& model)
{
    const ILegacyPreferences* legacy = korvet::ServiceLocator<ILegacyPreferences>::Instance();
    if (!legacy) return;
    // Card count 1 fills the draw one set from keys such as "STAT_1_CARD_GAMES_WON", 3 the draw
    // three set.
    for (const int cards : {1, 3}) {
        StatisticsCounters& set = model.Of(cards == 3);
        const std::string prefix = "STAT_" + std::to_string(cards) + "_CARD_";
        for (const LegacyKey& key : legacyKeys) {
            const std::string name = prefix + key.name;
            // A missing key leaves its counter alone. Fastest time and fewest moves then keep
            // their maximum, which the first win replaces; a 0 there would beat every later game.
            if (legacy->HasPreferenceSavedDataForKey(name)) set.*key.member = legacy->GetPreferenceInt(name);
        }
    }
}

} // namespace solitaire
