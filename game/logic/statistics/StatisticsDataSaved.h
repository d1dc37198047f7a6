#pragma once

#include "game/logic/statistics/StatisticsModel.h"

#include <nlohmann/json_fwd.hpp>

namespace solitaire {

// The stored form of the statistics: the 28 counters as one JSON object, named after the counter
// with the draw mode's suffix ("TotalGamesDraw1" ... "CurrentLoseStreakDraw3"), draw one first.
// A counter missing from a stored record keeps its start value; a counter that is not an integer
// makes the record unreadable.
struct StatisticsDataSaved {
    StatisticsDataSaved() = default;
    explicit StatisticsDataSaved(const StatisticsModel& model) : Draw1(model.Draw1), Draw3(model.Draw3) {}
    StatisticsModel ToModel() const;

    StatisticsCounters Draw1;
    StatisticsCounters Draw3;
};

void to_json(nlohmann::json& json, const StatisticsDataSaved& record);
void from_json(const nlohmann::json& json, StatisticsDataSaved& record);

} // namespace solitaire
