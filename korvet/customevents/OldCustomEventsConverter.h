#pragma once

// The stored state of the earlier custom-events engine and its conversion into the current
// engine's record. The earlier engine never runs and nothing calls the converter at start-up; it is
// kept for installations that still hold the earlier files.
//
// Earlier state: "<data dir>/events.et" (counters) and "<data dir>/conditions.et" (rules with a
// "triggered" flag), maps written as {"keys": [...], "values": [...]} and lists as {"values": [...]};
// and four preference strings, the dates in local time.

#include "korvet/customevents/CustomEventLibData.h"
#include "korvet/customevents/CustomEventRules.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvet::OldKVCustomEvents {

enum class KVCustomEventTriggerType { ENDGAME = 0, INTERSTITIAL = 1, STARTSESSION = 2, DAILYSESSION = 3, SECONDSPLAYED = 4 };

struct KVRule {
    int metric = 0;   // KVMetric: LAUNCH_DAYS 0 ... DAYS_AFTER_INSTALL 6, the current metrics' order
    float minValue = -1;
    float maxValue = -1;
};

struct ListOfKVRule {
    std::vector<KVRule> values;
};

struct KVComposedRule {
    std::optional<std::string> name;
    std::vector<ListOfKVRule> conditions;
    std::optional<KVRule> limit;
};

struct KVCustomPrefsPaths {
    static constexpr const char* PrefsTimeDayInstallationCustomEvents = "PrefsTimeDayInstallationCustomEvents";
    static constexpr const char* PrefsTotalTimePlayed = "PrefsTotalTimePlayed";
    static constexpr const char* PrefsStartSessionTimeStamp = "PrefsStartSessionTimeStamp";
    static constexpr const char* PrefsDailySessionTimeStamp = "PrefsDailySessionTimeStamp";
};

class Converter {
public:
    static std::filesystem::path PathSerializationConditions();   // "<data dir>/conditions.et"
    static std::filesystem::path PathSerializationEvents();       // "<data dir>/events.et"

    static bool HasObsoleteData();
    static std::optional<int> GetVersion();
    static bool HasToBeConverted();
    static std::optional<CustomEventLibData> ConvertToTheLatestVersion();
    static void ClearObsoletData();
    // The earlier rules as current ones with their flags; same-name rules have their flags or-ed.
    static std::vector<std::pair<ComposedRule, bool>> ConvertConditions();
    static ComposedRule ConvertRule(const KVComposedRule& rule);

    // A date and time as the earlier engine wrote it (local time), in UTC; none when unreadable.
    static std::optional<DateTime> ParseLocalDate(const std::string& text);

private:
    static std::optional<CustomEventLibData> ConvertFromObsoletDataToLatest();
};

} // namespace korvet::OldKVCustomEvents
