/*
 * Converts the counter record to and from JSON. Reading is strict: a wrong type, an unknown
 * counter or a bad date throws, which sends CustomEventLib::LoadRecord to its repair step. It
 * starts from a default record and replaces the fields it finds. The partial record shares the
 * reader for lists and counters but ignores the dates, so a bad date cannot fail it.
 */
#include "korvet/customevents/CustomEventLibData.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <stdexcept>

namespace korvet {

namespace {

// The order must match the enum's values, since ToString and TriggerFromString use the value as
// the index; both also hold the count, 6.
constexpr const char* TriggerNames[] = {"StartGame", "EndGame", "Interstitial", "StartSession", "DailySession", "SecondsPlayed"};

std::map<CustomEventTrigger, std::int64_t> ReadEvents(const nlohmann::json& json)
{
    if (!json.is_object()) throw std::invalid_argument("Events is not an object");
    std::map<CustomEventTrigger, std::int64_t> events;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const auto trigger = TriggerFromString(it.key());
        if (!trigger) throw std::invalid_argument("unknown counter '" + it.key() + "'");
        // If a counter appears both by name and by number, the key visited later replaces the
        // earlier count; they are not added.
        events[*trigger] = it.value().get<std::int64_t>();
    }
    return events;
}

template <class Record> void ReadLists(const nlohmann::json& json, Record& data)
{
    if (!json.is_object()) throw std::invalid_argument("the custom-events record is not an object");
    // An absent or null field keeps what `data` already holds.
    if (const auto it = json.find("WaitingToBeSentEvents"); it != json.end() && !it->is_null())
        data.WaitingToBeSentEvents = it->get<std::vector<std::string>>();
    if (const auto it = json.find("TriggeredConditions"); it != json.end() && !it->is_null())
        data.TriggeredConditions = it->get<std::vector<std::string>>();
    if (const auto it = json.find("Events"); it != json.end() && !it->is_null()) data.Events = ReadEvents(*it);
}

DateTime ReadDate(const nlohmann::json& json, const char* name)
{
    // Unlike a null list, a null date is refused, as it is not a string.
    const std::optional<DateTime> date = json.is_string() ? FromRoundTripText(json.get<std::string>()) : std::nullopt;
    if (!date) throw std::invalid_argument(std::string(name) + " is not a date: " + json.dump());
    return *date;
}

} // namespace

const char* ToString(CustomEventTrigger trigger)
{
    const int index = static_cast<int>(trigger);
    return index >= 0 && index < 6 ? TriggerNames[index] : "Unknown";
}

std::optional<CustomEventTrigger> TriggerFromString(std::string_view text)
{
    // "3" and "StartSession" give the same trigger. The match is exact, so "03" gives none.
    for (int i = 0; i < 6; ++i)
        if (text == TriggerNames[i] || text == std::to_string(i)) return static_cast<CustomEventTrigger>(i);
    return std::nullopt;
}

// The stamp copies InstalationDate, which must therefore be declared before it in the class.
CustomEventLibData::CustomEventLibData()
    : InstalationDate(DateTime::UtcNow()), DailySessionTimeStamp(InstalationDate)
{
    InitializeDefaults();
}

void CustomEventLibData::InitializeDefaults()
{
    // The installation day is day 1: RegisterSession finds today's stamp in a new record and adds
    // no day itself.
    if (!Events.count(CustomEventTrigger::DailySession)) Events[CustomEventTrigger::DailySession] = 1;
}

std::int64_t CustomEventLibData::Get(CustomEventTrigger trigger) const
{
    const auto it = Events.find(trigger);
    return it == Events.end() ? 0 : it->second;
}

std::string ToRoundTripText(const DateTime& date)
{
    const DateTime utc = date.Kind == DateTimeKind::Utc ? date : date.ToUniversalTime();
    // The time of day comes from the ticks past midnight UTC: 3725 seconds give 01:02:05, and the
    // ticks left over become the seven-digit fraction.
    const std::int64_t inDay = utc.Ticks % (TimeSpan::TicksPerSecond * 86400);
    const std::int64_t seconds = inDay / TimeSpan::TicksPerSecond;
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07lldZ", utc.Year(), utc.Month(), utc.Day(),
                  static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60),
                  static_cast<long long>(inDay % TimeSpan::TicksPerSecond));
    return text;
}

std::optional<DateTime> FromRoundTripText(std::string_view text) { return DateTime::ParseIso8601(text); }

void to_json(nlohmann::json& json, const CustomEventLibData& data)
{
    nlohmann::json events = nlohmann::json::object();
    for (const auto& [trigger, count] : data.Events) events[ToString(trigger)] = count;
    json = nlohmann::json{{"WaitingToBeSentEvents", data.WaitingToBeSentEvents},
                          {"TriggeredConditions", data.TriggeredConditions},
                          {"Events", events},
                          {"InstalationDate", ToRoundTripText(data.InstalationDate)},
                          {"DailySessionTimeStamp", ToRoundTripText(data.DailySessionTimeStamp)}};
}

void from_json(const nlohmann::json& json, CustomEventLibData& data)
{
    // Resets first, so nothing of the old value survives; a date absent from the JSON stays at the
    // current time.
    data = CustomEventLibData();
    ReadLists(json, data);
    if (const auto it = json.find("InstalationDate"); it != json.end()) data.InstalationDate = ReadDate(*it, "InstalationDate");
    if (const auto it = json.find("DailySessionTimeStamp"); it != json.end())
        data.DailySessionTimeStamp = ReadDate(*it, "DailySessionTimeStamp");
}

void from_json(const nlohmann::json& json, CustomEventLibPartialData& data)
{
    data = CustomEventLibPartialData();
    ReadLists(json, data);
}

} // namespace korvet
