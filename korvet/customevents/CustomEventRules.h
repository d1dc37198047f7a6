#pragma once

// The rules of the one-shot marketing events, delivered by remote configuration under
// "custom_events_config": {"Conditions": [{"Name": ..., "Limit": {rule}, "Conditions": [[{rule}, ...], ...]}]}
// with rule = {"Metric": name or number, "MinValue": n, "MaxValue": n} (a missing bound is -1).
//
// A composed rule passes when its Limit passes and then any one of its lists passes; a list passes
// when every rule in it does. A rule left out of the text is tolerated: no Limit passes, no
// Conditions fails, and an absent rule fails its list.

#include "korvet/customevents/ICustomEventLib.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace korvet {

enum class Metric { LaunchDays = 0, MinutesPlayed = 1, Launches = 2, EndGameScreen = 3, InterstitialRatio = 4, AllAdsRatio = 5, DaysAfterInstall = 6 };

struct Rule {
    int Metric = 0;   // a Metric value; any other number reads -1
    float MinValue = -1;
    float MaxValue = -1;

    Rule() = default;
    Rule(korvet::Metric metric, float min, float max) : Metric(static_cast<int>(metric)), MinValue(min), MaxValue(max) {}

    static float Value(int metric, const ICustomEventLib& eventLib);
    bool Check(const ICustomEventLib& eventLib) const;
};

struct ListOfRule {
    std::vector<std::optional<Rule>> Rules;   // an absent rule (null in the text) fails the list
    bool Check(const ICustomEventLib& eventLib) const;
};

struct ComposedRule {
    std::string Name;
    std::optional<std::vector<ListOfRule>> Conditions;
    std::optional<Rule> Limit;

    bool Check(const ICustomEventLib& eventLib) const;
    // Equal when both names are empty, or both are non-empty and the same.
    bool operator==(const ComposedRule& other) const { return Name == other.Name; }
};

// The rule set; an absent entry (null in the text) is skipped.
struct CustomEventsRemoteConfig {
    std::vector<std::optional<ComposedRule>> Conditions;
};

const char* ToString(Metric metric);

void from_json(const nlohmann::json& json, Rule& rule);
void to_json(nlohmann::json& json, const Rule& rule);
void from_json(const nlohmann::json& json, ListOfRule& list);
void to_json(nlohmann::json& json, const ListOfRule& list);
void from_json(const nlohmann::json& json, ComposedRule& rule);
void to_json(nlohmann::json& json, const ComposedRule& rule);
void from_json(const nlohmann::json& json, CustomEventsRemoteConfig& config);
void to_json(nlohmann::json& json, const CustomEventsRemoteConfig& config);

} // namespace korvet
