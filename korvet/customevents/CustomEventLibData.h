#pragma once

// The custom-events engine's record: the install-lifetime counters and the names of the rule
// events waiting to be sent and already sent. Stored in the data cache under "custom_event_lib_data"
// as {"WaitingToBeSentEvents": [...], "TriggeredConditions": [...], "Events": {"StartGame": 3, ...},
// "InstalationDate": "<round-trip UTC date>", "DailySessionTimeStamp": "<date>"}; members left out
// keep a new record's values.

#include "korvet/core/time/DateTime.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvet {

enum class CustomEventTrigger { StartGame = 0, EndGame = 1, Interstitial = 2, StartSession = 3, DailySession = 4, SecondsPlayed = 5 };

const char* ToString(CustomEventTrigger trigger);
// A trigger from its name or its number as text; none for anything else.
std::optional<CustomEventTrigger> TriggerFromString(std::string_view text);
constexpr CustomEventTrigger AllTriggers[] = {CustomEventTrigger::StartGame,    CustomEventTrigger::EndGame,
                                              CustomEventTrigger::Interstitial, CustomEventTrigger::StartSession,
                                              CustomEventTrigger::DailySession, CustomEventTrigger::SecondsPlayed};

struct CustomEventLibData {
    std::vector<std::string> WaitingToBeSentEvents;
    std::vector<std::string> TriggeredConditions;
    std::map<CustomEventTrigger, std::int64_t> Events;
    DateTime InstalationDate;
    DateTime DailySessionTimeStamp;

    CustomEventLibData();                 // both dates now (UTC), DailySession 1
    void InitializeDefaults();            // DailySession 1 unless present
    std::int64_t Get(CustomEventTrigger trigger) const;   // 0 when absent
};

// The record without its dates, read when the dates of a stored record cannot be.
struct CustomEventLibPartialData {
    std::vector<std::string> WaitingToBeSentEvents;
    std::vector<std::string> TriggeredConditions;
    std::map<CustomEventTrigger, std::int64_t> Events;
};

// "yyyy-MM-ddTHH:mm:ss.fffffffZ" of the date's UTC form, and back (none when it does not parse).
std::string ToRoundTripText(const DateTime& date);
std::optional<DateTime> FromRoundTripText(std::string_view text);

void to_json(nlohmann::json& json, const CustomEventLibData& data);
void from_json(const nlohmann::json& json, CustomEventLibData& data);   // throws on a bad member
void from_json(const nlohmann::json& json, CustomEventLibPartialData& data);

} // namespace korvet
