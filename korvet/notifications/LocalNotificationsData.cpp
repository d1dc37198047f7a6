/*
 * Converts the reminders' record to and from JSON and rescues what it can of a damaged one. The
 * full and the partial record share ReadCommon for the plain fields; only the full one also reads
 * the scheduled list, the part FixData leaves out. Readers throw on malformed values instead of
 * guessing, and LocalNotifications::LoadData relies on that to move on to the repair. Times are
 * local in memory and UTC in the stored text.
 */
#include "korvet/notifications/LocalNotificationsData.h"

#include "korvet/core/data/DataCache.h"
#include "korvet/core/data/JsonNumbers.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace korvet {

namespace {

// Accepts null as an empty counter, a list of [hour, count] pairs, which is the form written here,
// or an object keyed by hour. Both forms go through `add`, so the same checks apply to each.
HourCounter ReadHourCounter(const nlohmann::json& json)
{
    HourCounter counter;
    auto add = [&](int hour, int count) {
        if (hour < 0 || hour > 23) throw std::invalid_argument("AppOpenedHourCounter: hour " + std::to_string(hour));
        // Hours must be unique because HourCount stops at the first match; a second entry for the
        // same hour would never be incremented.
        for (const auto& entry : counter)
            if (entry.first == hour) throw std::invalid_argument("AppOpenedHourCounter: hour repeated");
        counter.emplace_back(hour, count);
    };
    if (json.is_null()) return counter;
    if (json.is_array()) {
        for (const nlohmann::json& pair : json) {
            if (!pair.is_array() || pair.size() != 2) throw std::invalid_argument("AppOpenedHourCounter: not a pair");
            add(JsonNumbers::ToInt32(pair[0], "hour"), JsonNumbers::ToInt32(pair[1], "count"));
        }
        return counter;
    }
    // An object with the hours as member names (in name order).
    if (!json.is_object()) throw std::invalid_argument("AppOpenedHourCounter is neither a list nor an object");
    for (auto it = json.begin(); it != json.end(); ++it) {
        std::size_t used = 0;
        const int hour = std::stoi(it.key(), &used);
        // stoi stops at the first character that is not part of the number, so "7x" would pass as
        // 7; comparing the used length rejects it. Keys "7" and "07" both parse to 7, and the
        // second fails as a repeat.
        if (used != it.key().size()) throw std::invalid_argument("AppOpenedHourCounter: key " + it.key());
        add(hour, JsonNumbers::ToInt32(it.value(), "count"));
    }
    return counter;
}

// A missing member leaves the field at its value in `data`, so records without it still load. A
// member that is present with the wrong type throws; null is accepted only for the hour counter.
template <class Record> void ReadCommon(const nlohmann::json& json, Record& data)
{
    if (!json.is_object()) throw std::invalid_argument("the local-notifications record is not an object");
    if (const auto it = json.find("AppOpenedHourCounter"); it != json.end()) data.AppOpenedHourCounter = ReadHourCounter(*it);
    if (const auto it = json.find("targetMessageId"); it != json.end()) data.targetMessageId = JsonNumbers::ToInt32(*it, "targetMessageId");
    if (const auto it = json.find("roundsPlayed"); it != json.end()) data.roundsPlayed = JsonNumbers::ToInt32(*it, "roundsPlayed");
    if (const auto it = json.find("countOfOpenAppByNotification"); it != json.end())
        data.countOfOpenAppByNotification = JsonNumbers::ToInt32(*it, "countOfOpenAppByNotification");
    if (const auto it = json.find("wasConfirmationAsked"); it != json.end()) data.wasConfirmationAsked = it->get<bool>();
}

} // namespace

// Adds the hour with count 0 when it is new. Use the reference at once: a later call may append an
// entry and invalidate it.
int& LocalNotificationsData::HourCount(int hour)
{
    for (auto& entry : AppOpenedHourCounter)
        if (entry.first == hour) return entry.second;
    AppOpenedHourCounter.emplace_back(hour, 0);
    return AppOpenedHourCounter.back().second;
}

std::string ToStoredTime(const DateTime& time)
{
    std::string text = time.ToUniversalTime().ToString();   // "yyyy-MM-dd HH:mm:ss"
    // Index 10 is the space between date and time; replacing it and adding Z gives ISO 8601, as in
    // 18:30:00 becoming T18:30:00Z. Whole seconds are enough, since the series is scheduled on
    // full minutes.
    if (text.size() > 10) text[10] = 'T';
    return text + "Z";
}

// The inverse of ToStoredTime, back in local time like the entries ScheduleSeries creates.
// Anything but a parseable string throws.
DateTime FromStoredTime(const nlohmann::json& json)
{
    const std::optional<DateTime> utc = json.is_string() ? DateTime::ParseIso8601(json.get<std::string>()) : std::nullopt;
    if (!utc) throw std::invalid_argument("not a stored time: " + json.dump());
    return utc->ToLocalTime();
}

void to_json(nlohmann::json& json, const NotificationRef& entry)
{
    json = {{"requestId", entry.requestId}, {"messageId", entry.messageId}, {"time", ToStoredTime(entry.time)}};
}

void from_json(const nlohmann::json& json, NotificationRef& entry)
{
    if (!json.is_object()) throw std::invalid_argument("a scheduled notification is not an object");
    entry.requestId = JsonNumbers::Int32At(json, "requestId");
    entry.messageId = JsonNumbers::Int32At(json, "messageId");
    entry.time = FromStoredTime(json.at("time"));
}

void to_json(nlohmann::json& json, const LocalNotificationsData& data)
{
    // Starts as an explicit array, so an empty counter is written as [] and not null. Pairs also
    // keep the order in which hours were first seen, which settles ties in UpdatePreferredHour; an
    // object would come back in name order, with "10" before "9".
    nlohmann::json hours = nlohmann::json::array();
    for (const auto& [hour, count] : data.AppOpenedHourCounter) hours.push_back({hour, count});
    json = {{"AppOpenedHourCounter", hours},
            {"scheduledNotifications", data.scheduledNotifications},
            {"targetMessageId", data.targetMessageId},
            {"roundsPlayed", data.roundsPlayed},
            {"countOfOpenAppByNotification", data.countOfOpenAppByNotification},
            {"wasConfirmationAsked", data.wasConfirmationAsked}};
}

void from_json(const nlohmann::json& json, LocalNotificationsData& data)
{
    ReadCommon(json, data);
    // Absent or null leaves the list untouched. A single bad entry makes the whole read throw,
    // which is the case the partial record is for.
    if (const auto it = json.find("scheduledNotifications"); it != json.end() && !it->is_null())
        data.scheduledNotifications = it->get<std::vector<NotificationRef>>();
}

void from_json(const nlohmann::json& json, LocalNotificationsPartialData& data) { ReadCommon(json, data); }

// Reads the record again without its scheduled list and copies the remaining fields over. The list
// stays empty, so UpdateRotationStart finds no passed entry and the rescued targetMessageId
// stands. Damage in one of the shared fields still throws, and the caller then falls back to the
// default.
LocalNotificationsData LocalNotificationsInvalidDataFixer::FixData(const std::string& dataKey)
{
    const std::optional<std::string> json = DataCache::LoadString(dataKey);
    if (!json) throw std::runtime_error("the record under '" + dataKey + "' cannot be decoded");
    const auto partial = DataCache::Deserialize<LocalNotificationsPartialData>(*json);
    LocalNotificationsData data;
    data.AppOpenedHourCounter = partial.AppOpenedHourCounter;
    data.targetMessageId = partial.targetMessageId;
    data.roundsPlayed = partial.roundsPlayed;
    data.countOfOpenAppByNotification = partial.countOfOpenAppByNotification;
    data.wasConfirmationAsked = partial.wasConfirmationAsked;
    return data;
}

} // namespace korvet
