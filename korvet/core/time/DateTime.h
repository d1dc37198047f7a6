#pragma once

// A date and time as 100-nanosecond ticks since 0001-01-01 00:00:00 with a kind (unspecified, UTC
// or local), and a duration in the same ticks. The device clock behind UtcNow() can be replaced by
// tests (the player may also change it at any time: never use it to measure elapsed time).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace korvet {

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct TimeSpan {
    std::int64_t Ticks = 0;

    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;

    static TimeSpan FromSeconds(double seconds);
    double TotalSeconds() const { return static_cast<double>(Ticks) / TicksPerSecond; }
    auto operator<=>(const TimeSpan&) const = default;
};

struct DateTime {
    std::int64_t Ticks = 0;
    DateTimeKind Kind = DateTimeKind::Unspecified;

    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;   // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000; // 1970-01-01 00:00:00

    // ---- Device clock ---------------------------------------------------------------------------
    static DateTime UtcNow();                                     // the device's UTC clock
    static DateTime Now();                                        // the same in the local time zone
    static void SetClockForTests(std::function<DateTime()> utcNow); // null restores the system clock

    // ---- Construction and conversion --------------------------------------------------------------
    static DateTime FromUnixSeconds(double seconds);               // UTC
    static DateTime Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    DateTime ToUniversalTime() const;                              // unspecified counts as local
    DateTime ToLocalTime() const;                                  // unspecified counts as UTC
    double ToUnixSeconds() const;                                  // of the UTC form

    // ISO 8601 with a time zone designator ("2024-05-01T12:30:00.123456+02:00" or "...Z"); UTC.
    static std::optional<DateTime> ParseIso8601(std::string_view text);
    std::string ToString() const;                                  // "yyyy-MM-dd HH:mm:ss"

    // ---- Fields of the calendar date (proleptic Gregorian) ------------------------------------------
    int Year() const;
    int Month() const;   // 1-12
    int Day() const;     // 1-31
    int DayOfWeek() const; // 0 Sunday ... 6 Saturday

    DateTime operator+(TimeSpan span) const { return {Ticks + span.Ticks, Kind}; }
    DateTime operator-(TimeSpan span) const { return {Ticks - span.Ticks, Kind}; }
    TimeSpan operator-(const DateTime& other) const { return {Ticks - other.Ticks}; }
    bool operator==(const DateTime& other) const { return Ticks == other.Ticks && Kind == other.Kind; }
};

// Unix-second conversions of stored dates.
class TimeHelper {
public:
    static DateTime ToDateTime(std::int64_t timestamp);   // UTC
    static std::int64_t ToUnixTime(const DateTime& date); // truncated toward zero; non-UTC counts as local
};

} // namespace korvet
