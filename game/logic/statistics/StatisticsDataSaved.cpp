/*
 * Turns the two counter sets into one flat JSON object and back. One table of names and member
 * pointers drives both writing and reading, so the two directions cannot disagree on a key.
 * Reading works on a temporary record, checks it and assigns it last, so a refused record leaves
 * the caller's value as it was.
 */
#include "game/logic/statistics/StatisticsDataSaved.h"

#include "korvet/core/data/JsonNumbers.h"

#include <nlohmann/json.hpp>

#include <array>
#include <stdexcept>
#include <string>

namespace solitaire {

namespace {

// The name is the key without its suffix; the member pointer picks the same counter in either set.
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

// The suffix keeps the two sets apart in one object: "WonGames" becomes "WonGamesDraw1" or
// "WonGamesDraw3".
void WriteSet(nlohmann::json& json, const StatisticsCounters& set, const char* suffix)
{
    for (const CounterField& field : counterFields) json[std::string(field.name) + suffix] = set.*field.member;
}

// The number of counters found.
int ReadSet(const nlohmann::json& json, StatisticsCounters& set, const char* suffix)
{
    int found = 0;
    for (const CounterField& field : counterFields) {
        const std::string name = std::string(field.name) + suffix;
        const auto it = json.find(name);
        if (it == json.end()) continue;
        set.*field.member = korvet::JsonNumbers::ToInt32(*it, name);
        ++found;
    }
    return found;
}

// Counts that play can never give: the popup would show rates beyond 100 % or below 0.
void CheckSet(const StatisticsCounters& set, const char* suffix)
{
    // Throws, so the first failed check ends the reading.
    const auto refuse = [suffix](const std::string& what) { throw std::invalid_argument(what + " in the " + suffix + " statistics"); };
    // Only counts and streaks are tested for a sign; times, moves and scores pass unchecked.
    if (set.TotalGames < 0 || set.WonGames < 0 || set.WinsWithoutUndo < 0 || set.WinsWithoutJoker < 0 ||
        set.CurrentWinningStreak < 0 || set.LongestWinningStreak < 0 || set.CurrentLoseStreak < 0) {
        refuse("a negative count");
    }
    // 5 wins in 4 games would show as a rate of 1.25.
    if (set.WonGames > set.TotalGames) refuse("more games won than played");
    if (set.WinsWithoutUndo > set.WonGames || set.WinsWithoutJoker > set.WonGames) refuse("more wins without undo or magic than wins");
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
    // Tested first because find on a non-object reports every key as missing, and null or an empty
    // array would then pass the next check as an empty record.
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "the statistics record is not an object", &json);
    StatisticsDataSaved read;
    const int found = ReadSet(json, read.Draw1, "Draw1") + ReadSet(json, read.Draw3, "Draw3");
    // An empty object is accepted and gives the start values. One known counter in either set is
    // enough; an object with only foreign keys is refused.
    if (found == 0 && !json.empty()) throw std::invalid_argument("the statistics record holds none of its counters");
    CheckSet(read.Draw1, "Draw1");
    CheckSet(read.Draw3, "Draw3");
    record = read;
}

} // namespace solitaire
