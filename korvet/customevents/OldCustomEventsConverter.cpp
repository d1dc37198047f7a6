/*
 * Turns the earlier engine's two map files and its date preferences into one current record.
 * ReadEvents and ReadConditions both go through ReadMap and answer a bad file with an empty
 * result, whereas DateFromPrefs throws on an unreadable date, which makes the whole conversion
 * yield nothing. The converter neither saves its result nor removes the old state by itself, so a
 * caller has to store the record before calling ClearObsoletData, which deletes the source.
 */
#include "korvet/customevents/OldCustomEventsConverter.h"

#include "korvet/core/data/JsonNumbers.h"

#include "engine/core/Application.h"
#include "engine/core/PreferenceStore.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/customevents/CustomEventLib.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace korvet::OldKVCustomEvents {

namespace {

// The preferences that ClearObsoletData deletes. The conversion reads just two of them, the
// installation date and the daily session date.
const char* PrefsKeys[] = {KVCustomPrefsPaths::PrefsTimeDayInstallationCustomEvents, KVCustomPrefsPaths::PrefsTotalTimePlayed,
                           KVCustomPrefsPaths::PrefsStartSessionTimeStamp, KVCustomPrefsPaths::PrefsDailySessionTimeStamp};

KVRule ReadRule(const nlohmann::json& json)
{
    if (!json.is_object()) throw std::invalid_argument("a rule is not an object");
    // Keys missing from the JSON keep the defaults of KVRule: metric 0 and both bounds -1.
    KVRule rule;
    if (const auto it = json.find("metric"); it != json.end()) rule.metric = JsonNumbers::ToInt32(*it, "metric");
    if (const auto it = json.find("minValue"); it != json.end()) rule.minValue = JsonNumbers::ToFloat(*it, "minValue");
    if (const auto it = json.find("maxValue"); it != json.end()) rule.maxValue = JsonNumbers::ToFloat(*it, "maxValue");
    return rule;
}

KVComposedRule ReadComposed(const nlohmann::json& json)
{
    if (!json.is_object()) throw std::invalid_argument("a composed rule is not an object");
    KVComposedRule rule;
    if (const auto it = json.find("name"); it != json.end() && it->is_string()) rule.name = it->get<std::string>();
    if (const auto it = json.find("limit"); it != json.end() && !it->is_null()) rule.limit = ReadRule(*it);
    if (const auto it = json.find("conditions"); it != json.end() && !it->is_null()) {
        // Both levels accept a bare array as well as the wrapped form. For example, {"values":
        // [{"values": [r1, r2]}, [r3]]} gives two lists, one with two rules and one with a single
        // rule.
        const nlohmann::json& lists = it->is_object() ? it->at("values") : *it;
        for (const auto& list : lists) {
            ListOfKVRule converted;
            const nlohmann::json& rules = list.is_object() ? list.at("values") : list;
            for (const auto& item : rules) converted.values.push_back(ReadRule(item));
            rule.conditions.push_back(std::move(converted));
        }
    }
    return rule;
}

// The two parallel lists of a stored map; throws when they differ in length.
std::pair<nlohmann::json, nlohmann::json> ReadMap(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("no file " + file.string());
    const nlohmann::json document = nlohmann::json::parse(in);
    const nlohmann::json& keys = document.at("keys");
    const nlohmann::json& values = document.at("values");
    // Callers use a key's index to read its value, so lists of unequal length must be refused
    // here.
    if (!keys.is_array() || !values.is_array() || keys.size() != values.size())
        throw std::runtime_error("the map in " + file.string() + " is malformed");
    return {keys, values};
}

// The stored numbers are translated case by case, so they do not rely on the current enum's
// values. An unknown number gives none, and ReadEvents skips that counter.
std::optional<CustomEventTrigger> CurrentTrigger(int earlier)
{
    switch (earlier) {
    case 0: return CustomEventTrigger::EndGame;
    case 1: return CustomEventTrigger::Interstitial;
    case 2: return CustomEventTrigger::StartSession;
    case 3: return CustomEventTrigger::DailySession;
    case 4: return CustomEventTrigger::SecondsPlayed;
    default: return std::nullopt;
    }
}

// The earlier counters; an unreadable file counts as absent.
std::map<CustomEventTrigger, std::int64_t> ReadEvents()
{
    std::map<CustomEventTrigger, std::int64_t> events;
    try {
        const auto [keys, values] = ReadMap(Converter::PathSerializationEvents());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (const auto trigger = CurrentTrigger(JsonNumbers::ToInt32(keys[i], "a counter's key"))) {
                // Keys [0, 4, 9] with values [12, 300, 5] give EndGame 12 and SecondsPlayed 300,
                // and 9 is skipped. If a key is repeated, the last value stands.
                events[*trigger] = JsonNumbers::ToInt64(values[i], "a counter");
            }
        }
    } catch (const std::exception& e) {
        Logger::LogFormat("OldKVCustomEvents: no readable counters ({0})", e.what());
        // One bad entry also discards the counters read before it, so the result is complete or
        // empty, not partial.
        events.clear();
    }
    return events;
}

std::vector<std::pair<KVComposedRule, bool>> ReadConditions()
{
    std::vector<std::pair<KVComposedRule, bool>> rules;
    try {
        const auto [keys, values] = ReadMap(Converter::PathSerializationConditions());
        // In this map the key is the whole composed rule and the value is its triggered flag.
        for (std::size_t i = 0; i < keys.size(); ++i) rules.emplace_back(ReadComposed(keys[i]), values[i].get<bool>());
    } catch (const std::exception& e) {
        Logger::LogFormat("OldKVCustomEvents: no readable rules ({0})", e.what());
        rules.clear();
    }
    return rules;
}

DateTime DateFromPrefs(const char* key)
{
    engine::PreferenceStore& prefs = engine::PreferenceStore::Instance();
    // A missing date becomes the current time, but one that is present and unreadable throws, so a
    // damaged date is not silently replaced.
    if (!prefs.HasKey(key)) return DateTime::UtcNow();
    const std::string text = prefs.GetString(key);
    const std::optional<DateTime> date = Converter::ParseLocalDate(text);
    if (!date) throw std::invalid_argument(std::string(key) + " holds no date: '" + text + "'");
    return *date;
}

} // namespace

std::filesystem::path Converter::PathSerializationConditions() { return engine::Application::PersistentDataPath() / "conditions.et"; }
std::filesystem::path Converter::PathSerializationEvents() { return engine::Application::PersistentDataPath() / "events.et"; }

// The installation date alone marks the earlier state as present; the two files are not looked at.
// Deleting that key in ClearObsoletData therefore makes this false.
bool Converter::HasObsoleteData() { return engine::PreferenceStore::Instance().HasKey(KVCustomPrefsPaths::PrefsTimeDayInstallationCustomEvents); }

std::optional<int> Converter::GetVersion()
{
    // A version stored by the current engine takes precedence. Otherwise 0 stands for data of the
    // earlier engine, and none means that neither was found.
    if (const auto stored = CustomEventLib::GetStoredVersion()) return stored;
    if (HasObsoleteData()) return 0;
    return std::nullopt;
}

bool Converter::HasToBeConverted()
{
    const auto version = GetVersion();
    return version && *version <= 0;
}

std::optional<CustomEventLibData> Converter::ConvertToTheLatestVersion()
{
    // An empty optional also compares unequal to 0, so an installation with no data at all returns
    // here too.
    if (GetVersion() != 0) return std::nullopt;
    return ConvertFromObsoletDataToLatest();
}

void Converter::ClearObsoletData()
{
    // The error-code overloads of remove do not throw when a file cannot be deleted, so the
    // preferences below are still cleared.
    std::error_code error;
    std::filesystem::remove(PathSerializationConditions(), error);
    std::filesystem::remove(PathSerializationEvents(), error);
    for (const char* key : PrefsKeys) engine::PreferenceStore::Instance().DeleteKey(key);
}

ComposedRule Converter::ConvertRule(const KVComposedRule& rule)
{
    ComposedRule converted;
    converted.Name = CustomEventLib::ValidateConditionName(rule.name.value_or(""));
    // The metric number is cast directly, unlike the triggers, so the current Metric values must
    // keep the earlier order.
    if (rule.limit) converted.Limit = Rule(static_cast<Metric>(rule.limit->metric), rule.limit->minValue, rule.limit->maxValue);
    std::vector<ListOfRule> lists;
    for (const ListOfKVRule& list : rule.conditions) {
        ListOfRule current;
        for (const KVRule& r : list.values) current.Rules.emplace_back(Rule(static_cast<Metric>(r.metric), r.minValue, r.maxValue));
        lists.push_back(std::move(current));
    }
    converted.Conditions = std::move(lists);
    return converted;
}

std::vector<std::pair<ComposedRule, bool>> Converter::ConvertConditions()
{
    std::vector<std::pair<ComposedRule, bool>> converted;
    for (const auto& [rule, flag] : ReadConditions()) {
        ComposedRule current = ConvertRule(rule);
        const auto same = std::find_if(converted.begin(), converted.end(), [&](const auto& entry) { return entry.first == current; });
        // The first occurrence keeps its place and only its flag is merged: the same rule stored
        // with false and then true leaves one entry with true.
        if (same != converted.end()) same->second = same->second || flag;
        else converted.emplace_back(std::move(current), flag);
    }
    return converted;
}

std::optional<CustomEventLibData> Converter::ConvertFromObsoletDataToLatest()
{
    try {
        CustomEventLibData data;
        for (const auto& [rule, flag] : ReadConditions()) {
            // The new record holds only the names of triggered rules, so rules that have not fired
            // or have no name contribute nothing.
            if (!flag || !rule.name || rule.name->empty()) continue;
            const std::string name = CustomEventLib::ValidateConditionName(*rule.name);
            // Compared after validation, because two different stored names may validate to the
            // same text.
            if (std::find(data.TriggeredConditions.begin(), data.TriggeredConditions.end(), name) == data.TriggeredConditions.end())
                data.TriggeredConditions.push_back(name);
        }
        data.Events = ReadEvents();
        // A bad date in either of these two lines ends in the catch below and gives no record,
        // even if the counters and names were read.
        data.InstalationDate = DateFromPrefs(KVCustomPrefsPaths::PrefsTimeDayInstallationCustomEvents);
        data.DailySessionTimeStamp = DateFromPrefs(KVCustomPrefsPaths::PrefsDailySessionTimeStamp);
        return data;
    } catch (const std::exception& e) {
        Logger::LogException(e);
        return std::nullopt;
    }
}

std::optional<DateTime> Converter::ParseLocalDate(const std::string& text)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char meridiem[3] = {};
    // Receives the number of characters consumed, through %n. Each form must use up the whole
    // text, so trailing characters make it fail to match.
    int used = 0;
    bool parsed = false;
    // The device cultures' default forms: "M/d/yyyy h:mm:ss tt", "yyyy-MM-dd HH:mm:ss", "dd.MM.yyyy HH:mm:ss".
    if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d %2[APMapm]%n", &mo, &d, &y, &h, &mi, &s, meridiem, &used) == 7 &&
        used == static_cast<int>(text.size())) {
        const bool pm = meridiem[0] == 'P' || meridiem[0] == 'p';
        if (h < 1 || h > 12) return std::nullopt;
        // Converts to the 24-hour clock: 12 AM gives 0, 12 PM gives 12 and 3 PM gives 15.
        h = h % 12 + (pm ? 12 : 0);
        parsed = true;
    } else if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%n", &y, &mo, &d, &h, &mi, &s, &used) == 6 &&
               used == static_cast<int>(text.size())) {
        parsed = true;
    } else if (std::sscanf(text.c_str(), "%d.%d.%d %d:%d:%d%n", &d, &mo, &y, &h, &mi, &s, &used) == 6 &&
               used == static_cast<int>(text.size())) {
        parsed = true;
    }
    if (!parsed || y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return std::nullopt;
    // The fields are first built as UTC and then relabelled as local without shifting them, so
    // that ToUniversalTime applies the offset once. Where local time is two hours ahead of UTC,
    // 10:00 becomes 08:00.
    DateTime local = DateTime::Utc(y, mo, d, h, mi, s);
    local.Kind = DateTimeKind::Local;
    return local.ToUniversalTime();
}

} // namespace korvet::OldKVCustomEvents
