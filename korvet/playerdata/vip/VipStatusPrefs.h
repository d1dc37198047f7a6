#pragma once

// The local record of the daily bonus under "VipStatusPrefs" in the data cache: the UTC time of the
// last collection as "MM/dd/yyyy HH:mm:ss" text, written and read the same whatever the device's
// own date format. An unreadable record is kept aside by the data cache and read as new.

#include "korvet/core/time/DateTime.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace korvet {

class VipStatusPrefs {
public:
    static constexpr const char* DataKey = "VipStatusPrefs";

    struct Data {
        std::string DailyBonusCollectedDateTime;   // "" when new
    };

    VipStatusPrefs() { Load(); }
    void Load();   // the stored record, or a new one
    void Save();   // stores the record and enters its key in the key list

    // 1970-01-01 00:00:00 UTC for an empty text; 0001-01-01 00:00:00 for a text that does not parse.
    DateTime GetDailyBonusCollectedDateTime() const;
    void SetDailyBonusCollectedDateTime(const DateTime& time);   // written and stored at once
    const Data& Record() const { return data; }

    static std::string FormatInvariant(const DateTime& utc);                  // "12/18/2026 00:29:32"
    static std::optional<DateTime> ParseInvariant(const std::string& text);   // UTC; none when malformed

private:
    Data data;
};

void from_json(const nlohmann::json& json, VipStatusPrefs::Data& data);
void to_json(nlohmann::json& json, const VipStatusPrefs::Data& data);

} // namespace korvet
