#include "game/logic/statistics/StatisticsDataSaved.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>

namespace solitaire {

namespace {

struct CounterField {
    const char* name;
    std::int32_t StatisticsCounters::*member;
};

// In declaration order.
constexpr std::array<CounterField, 14> counterFields = {{
    {"TotalGames", &StatisticsCounters::TotalGames},
    {"WonGames", &StatisticsCounters::WonGames},
    {"FastestTime", &StatisticsCounters::FastestTime},
    {"SlowestTime", &StatisticsCounters::SlowestTime},
    {"AverageTime", &StatisticsCounters::AverageTime},
    {"FewestMoves", &StatisticsCounters::FewestMoves},
    {"MostMoves", &StatisticsCounters::MostMoves},
    {"WinsWithoutUndo", &StatisticsCounters::WinsWithoutUndo},
    {"WinsWithoutJoker", &StatisticsCounters::WinsWithoutJoker},
    {"HighScoreStandard", &StatisticsCounters::HighScoreStandard},
    {"HighScoreVegas", &StatisticsCounters::HighScoreVegas},
    {"CurrentWinningStreak", &StatisticsCounters::CurrentWinningStreak},
    {"LongestWinningStreak", &StatisticsCounters::LongestWinningStreak},
    {"CurrentLoseStreak", &StatisticsCounters::CurrentLoseStreak},
}};

void WriteSet(nlohmann::json& json, const StatisticsCounters& set, const char* suffix)
{
    for (const CounterField& field : counterFields) json[std::string(field.name) + suffix] = set.*field.member;
}

void ReadSet(const nlohmann::json& json, StatisticsCounters& set, const char* suffix)
{
    for (const CounterField& field : counterFields) {
        const auto it = json.find(std::string(field.name) + suffix);
        if (it != json.end()) set.*field.member = it->get<std::int32_t>();
    }
}

} // namespace

StatisticsModel StatisticsDataSaved::ToModel() const
{
    StatisticsModel model;
    model.Draw1 = Draw1;
    model.Draw3 = Draw3;
    return model;
}

void to_json(nlohmann::json& json, const StatisticsDataSaved& record)
{
    json = nlohmann::json::object();
    WriteSet(json, record.Draw1, "Draw1");
    WriteSet(json, record.Draw3, "Draw3");
}

void from_json(const nlohmann::json& json, StatisticsDataSaved& record)
{
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "the statistics record is not an object", &json);
    record = StatisticsDataSaved();
    ReadSet(json, record.Draw1, "Draw1");
    ReadSet(json, record.Draw3, "Draw3");
}

} // namespace solitaire
