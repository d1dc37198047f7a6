/*
 * Keeps the last collection time as text in a cached record and converts it at the edges: the
 * setter normalises to UTC, formats and saves, and the getter parses on each call. Formatting and
 * parsing use the same fixed field order, so both must change together or stored dates stop
 * parsing.
 */
#include "korvet/playerdata/vip/VipStatusPrefs.h"

#include "korvet/core/data/DataCache.h"
#include "korvet/core/data/JsonMembers.h"

#include <cstdio>

namespace korvet {

void from_json(const nlohmann::json& json, VipStatusPrefs::Data& data)
{
    data = VipStatusPrefs::Data{};
    JsonMembers::Read(json, "DailyBonusCollectedDateTime", data.DailyBonusCollectedDateTime);
}

void to_json(nlohmann::json& json, const VipStatusPrefs::Data& data)
{
    json = nlohmann::json{{"DailyBonusCollectedDateTime", data.DailyBonusCollectedDateTime}};
}

void VipStatusPrefs::Load() { data = DataCache::LoadData<Data>(DataKey).value_or(Data{}); }

void VipStatusPrefs::Save() { DataCache::SaveData(DataKey, data, true); }

DateTime VipStatusPrefs::GetDailyBonusCollectedDateTime() const
{
    // A date far in the past makes a new player's bonus count as not collected today.
    if (data.DailyBonusCollectedDateTime.empty()) return DateTime::Utc(1970, 1, 1);
    return ParseInvariant(data.DailyBonusCollectedDateTime).value_or(DateTime{0, DateTimeKind::Utc});
}

void VipStatusPrefs::SetDailyBonusCollectedDateTime(const DateTime& time)
{
    data.DailyBonusCollectedDateTime = FormatInvariant(time.Kind == DateTimeKind::Utc ? time : time.ToUniversalTime());
    Save();
}

std::string VipStatusPrefs::FormatInvariant(const DateTime& utc)
{
    // Fractions of a second are dropped. For 00:29:32 this is 1772, which splits into 0 hours, 29
    // minutes and 32 seconds.
    const std::int64_t secondsOfDay = (utc.Ticks / TimeSpan::TicksPerSecond) % 86400;
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", utc.Month(), utc.Day(), utc.Year(),
                  static_cast<int>(secondsOfDay / 3600), static_cast<int>(secondsOfDay / 60 % 60),
                  static_cast<int>(secondsOfDay % 60));
    return text;
}

std::optional<DateTime> VipStatusPrefs::ParseInvariant(const std::string& text)
{
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, consumed = 0;
    // %n stores the characters read and is not part of the returned 6. Comparing it with the
    // length rejects trailing text: a 19-character date followed by "Z" has size 20 but consumed
    // 19.
    if (std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%n", &month, &day, &year, &hour, &minute, &second, &consumed) != 6 ||
        consumed != static_cast<int>(text.size()))
        return std::nullopt;
    // The lower bounds matter because %2d also accepts a sign, so "-1" reads as a number. The
    // day's upper limit depends on the month and is tested below.
    if (year < 1 || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59 || hour < 0 ||
        minute < 0 || second < 0)
        return std::nullopt;
    const DateTime date = DateTime::Utc(year, month, day, hour, minute, second);
    if (date.Day() != day) return std::nullopt;   // a day past the month's end
    return date;
}

} // namespace korvet
