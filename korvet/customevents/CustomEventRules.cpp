/*
 * Evaluates marketing-event rules against the engine's counters and converts the rules to and from
 * JSON. A check goes from a composed rule through its limit and lists down to single rules, each
 * of which reads one metric as a float and compares it with its bounds. The readers reset their
 * target before filling it, so omitted members take their defaults, and they throw on a value of
 * the wrong shape. Null entries are kept as empty optionals rather than dropped.
 */
#include "korvet/customevents/CustomEventRules.h"

#include "korvet/core/data/JsonNumbers.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace korvet {

namespace {
// Indexed by the Metric number, so the order must match the enum. The literal 7 in the range
// checks and the name search is this table's length and has to change with it.
constexpr const char* MetricNames[] = {"LaunchDays",        "MinutesPlayed", "Launches",        "EndGameScreen",
                                       "InterstitialRatio", "AllAdsRatio",   "DaysAfterInstall"};
}

const char* ToString(Metric metric)
{
    const int index = static_cast<int>(metric);
    return index >= 0 && index < 7 ? MetricNames[index] : "Unknown";
}

float Rule::Value(int metric, const ICustomEventLib& lib)
{
    // An unknown number reads -1, which still passes a rule whose bounds are both left at -1,
    // because the check then comes down to -1 >= -1.
    switch (metric) {
    case 0: return static_cast<float>(lib.TotalDailySessions());
    case 1: return static_cast<float>(lib.TotalMinutesPlayed());
    case 2: return static_cast<float>(lib.NumSessionsPlayedSinceInstallation());
    case 3: return static_cast<float>(lib.TotalEndGame());
    case 4: return lib.InterstitialRatio();
    case 5: return lib.AllAdsRatio();
    case 6: return static_cast<float>(lib.NumDaysSinceInstallation());
    default: return -1.0f;
    }
}

bool Rule::Check(const ICustomEventLib& lib) const
{
    const float value = Value(Metric, lib);
    // An upper bound counts only when it is above zero, and it is exclusive: 3 to 5 accepts 3 and
    // 4 but not 5. Without one, the lower bound alone decides, and its default of -1 lets any
    // count from 0 up pass.
    if (MaxValue > 0) return MinValue > 0 ? (MinValue <= value && value < MaxValue) : value < MaxValue;
    return value >= MinValue;
}

bool ListOfRule::Check(const ICustomEventLib& lib) const
{
    // An empty list passes, since no rule in it can fail.
    for (const auto& rule : Rules)
        if (!rule || !rule->Check(lib)) return false;
    return true;
}

bool ComposedRule::Check(const ICustomEventLib& lib) const
{
    if (Limit && !Limit->Check(lib)) return false;
    // Absent conditions and an empty array both end in false, whereas an array holding one empty
    // list passes once the limit does.
    if (!Conditions) return false;
    for (const ListOfRule& list : *Conditions)
        if (list.Check(lib)) return true;
    return false;
}

void from_json(const nlohmann::json& json, Rule& rule)
{
    if (!json.is_object()) throw std::invalid_argument("a rule is not an object: " + json.dump());
    rule = Rule();
    if (const auto it = json.find("Metric"); it != json.end()) {
        // Names must match the table exactly and an unknown one throws, while an unknown number is
        // stored as it is and left for Value to handle.
        if (it->is_string()) {
            const std::string name = it->get<std::string>();
            int found = -1;
            for (int i = 0; i < 7; ++i)
                if (name == MetricNames[i]) found = i;
            if (found < 0) throw std::invalid_argument("unknown metric '" + name + "'");
            rule.Metric = found;
        } else {
            rule.Metric = JsonNumbers::ToInt32(*it, "Metric");
        }
    }
    if (const auto it = json.find("MinValue"); it != json.end()) rule.MinValue = JsonNumbers::ToFloat(*it, "MinValue");
    if (const auto it = json.find("MaxValue"); it != json.end()) rule.MaxValue = JsonNumbers::ToFloat(*it, "MaxValue");
}

void to_json(nlohmann::json& json, const Rule& rule)
{
    json = nlohmann::json::object();
    // A number outside the table is written back as a number, because a made-up name would be
    // rejected on reading.
    if (rule.Metric >= 0 && rule.Metric < 7) json["Metric"] = MetricNames[rule.Metric];
    else json["Metric"] = rule.Metric;
    json["MinValue"] = rule.MinValue;
    json["MaxValue"] = rule.MaxValue;
}

void from_json(const nlohmann::json& json, ListOfRule& list)
{
    if (!json.is_array()) throw std::invalid_argument("a list of rules is not an array: " + json.dump());
    list.Rules.clear();
    for (const auto& item : json) {
        // Dropping the null instead would turn a list holding only null into an empty list, which
        // passes where this one must fail.
        if (item.is_null()) list.Rules.emplace_back(std::nullopt);
        else list.Rules.emplace_back(item.get<Rule>());
    }
}

void to_json(nlohmann::json& json, const ListOfRule& list)
{
    json = nlohmann::json::array();
    for (const auto& rule : list.Rules) json.push_back(rule ? nlohmann::json(*rule) : nlohmann::json());
}

void from_json(const nlohmann::json& json, ComposedRule& rule)
{
    if (!json.is_object()) throw std::invalid_argument("a composed rule is not an object: " + json.dump());
    rule = ComposedRule();
    if (const auto it = json.find("Name"); it != json.end() && !it->is_null()) rule.Name = it->get<std::string>();
    if (const auto it = json.find("Limit"); it != json.end() && !it->is_null()) rule.Limit = it->get<Rule>();
    if (const auto it = json.find("Conditions"); it != json.end() && !it->is_null())
        rule.Conditions = it->get<std::vector<ListOfRule>>();
}

void to_json(nlohmann::json& json, const ComposedRule& rule)
{
    json = nlohmann::json{{"Name", rule.Name}};
    // Absent parts are written as null, which the reader treats like a missing member, so the rule
    // survives a round trip.
    json["Limit"] = rule.Limit ? nlohmann::json(*rule.Limit) : nlohmann::json();
    json["Conditions"] = rule.Conditions ? nlohmann::json(*rule.Conditions) : nlohmann::json();
}

void from_json(const nlohmann::json& json, CustomEventsRemoteConfig& config)
{
    if (!json.is_object()) throw std::invalid_argument("custom_events_config is not an object: " + json.dump());
    config = CustomEventsRemoteConfig();
    if (const auto it = json.find("Conditions"); it != json.end() && !it->is_null()) {
        // Iterating a JSON object would visit its values without complaint, so the array type has
        // to be checked explicitly.
        if (!it->is_array()) throw std::invalid_argument("Conditions is not an array");
        for (const auto& item : *it) {
            if (item.is_null()) config.Conditions.emplace_back(std::nullopt);
            else config.Conditions.emplace_back(item.get<ComposedRule>());
        }
    }
}

void to_json(nlohmann::json& json, const CustomEventsRemoteConfig& config)
{
    nlohmann::json list = nlohmann::json::array();
    for (const auto& rule : config.Conditions) list.push_back(rule ? nlohmann::json(*rule) : nlohmann::json());
    json = nlohmann::json{{"Conditions", list}};
}

} // namespace korvet
