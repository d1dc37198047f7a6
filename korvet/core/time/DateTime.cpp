/*
 * Converts between tick counts, calendar fields, Unix seconds and ISO 8601 text. Calendar work
 * goes through a day count from 1970-01-01, which DaysFromCivil and CivilFromDays turn from and
 * into a date. Calendar fields and local offsets split the ticks with FloorDiv, so instants before
 * 1970 fall on the right day and second. UtcNow reads the system clock or a replacement guarded by
 * clockMutex, and Now derives from it.
 */
#include "korvet/core/time/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace korvet {

namespace {

std::mutex clockMutex;
std::function<DateTime()> clockOverride;

constexpr std::int64_t TicksPerDay = 864'000'000'000;

// Days from 1970-01-01 to the given civil date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Counts the year from March, so the leap day comes last and January and February belong to
    // the year before. For 1970-01-01: y = 1969, era = 4, yoe = 369, doy = 306, doe = 135080, and
    // 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day)
{
    // The reverse of DaysFromCivil on the same March-based year. For z = 0: era = 4, doe = 135080,
    // yoe = 369, doy = 306 and mp = 10, which gives day 1, month 1 and, with one added for
    // January, year 1970.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    // C++ division rounds toward zero, so a negative inexact quotient is lowered by one: -1 /
    // 86400 gives 0, then -1, the day before the epoch.
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Offset of local time from UTC, in seconds, at the given UTC instant.
std::int64_t LocalOffsetSeconds(std::int64_t unixSeconds)
{
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

} // namespace

TimeSpan TimeSpan::FromSeconds(double seconds)
{
    return {static_cast<std::int64_t>(std::llround(seconds * TicksPerSecond))};
}

DateTime DateTime::UtcNow()
{
    {
        std::lock_guard lock(clockMutex);
        // The replacement runs while clockMutex is held, so it must not call UtcNow, Now or
        // SetClockForTests, which lock the same non-recursive mutex.
        if (clockOverride) return clockOverride();
    }
    using namespace std::chrono;
    const auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return {UnixEpochTicks + since / 100, DateTimeKind::Utc};
}

DateTime DateTime::Now()
{
    return UtcNow().ToLocalTime();
}

void DateTime::SetClockForTests(std::function<DateTime()> utcNow)
{
    std::lock_guard lock(clockMutex);
    clockOverride = std::move(utcNow);
}

DateTime DateTime::FromUnixSeconds(double seconds)
{
    // Rounded to whole ticks before the epoch is added as an integer: the epoch's 6.2e17 ticks are
    // beyond 2^53, up to which a double holds every integer.
    return {UnixEpochTicks + static_cast<std::int64_t>(std::llround(seconds * TimeSpan::TicksPerSecond)),
            DateTimeKind::Utc};
}

DateTime DateTime::Utc(int year, int month, int day, int hour, int minute, int second)
{
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // Nothing is range-checked here and excess carries over, so second 60, which ParseIso8601
    // accepts, becomes second 0 of the next minute.
    const std::int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second;
    return {UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc};
}

DateTime DateTime::ToUniversalTime() const
{
    if (Kind == DateTimeKind::Utc) return *this;
    // Local ticks: find the offset that maps back onto them (one refinement covers DST edges).
    const std::int64_t localSeconds = FloorDiv(Ticks - UnixEpochTicks, TimeSpan::TicksPerSecond);
    std::int64_t offset = LocalOffsetSeconds(localSeconds);
    // In a zone going from +1 to +2 hours at 01:00 UTC, local 01:30 is first read as 01:30 UTC and
    // gets +2; looked up again at 23:30 UTC it gets the right +1, so the result is 00:30 UTC.
    offset = LocalOffsetSeconds(localSeconds - offset);
    return {Ticks - offset * TimeSpan::TicksPerSecond, DateTimeKind::Utc};
}

DateTime DateTime::ToLocalTime() const
{
    if (Kind == DateTimeKind::Local) return *this;
    const std::int64_t seconds = FloorDiv(Ticks - UnixEpochTicks, TimeSpan::TicksPerSecond);
    return {Ticks + LocalOffsetSeconds(seconds) * TimeSpan::TicksPerSecond, DateTimeKind::Local};
}

double DateTime::ToUnixSeconds() const
{
    return static_cast<double>(ToUniversalTime().Ticks - UnixEpochTicks) / TimeSpan::TicksPerSecond;
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text)
{
    auto digits = [&](size_t at, size_t count, int& out) {
        if (at + count > text.size()) return false;
        int value = 0;
        for (size_t i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            value = value * 10 + (text[i] - '0');
        }
        out = value;
        return true;
    };
    int year, month, day, hour, minute, second;
    if (!digits(0, 4, year) || text.size() < 19 || text[4] != '-' || !digits(5, 2, month) ||
        text[7] != '-' || !digits(8, 2, day) || (text[10] != 'T' && text[10] != 't' && text[10] != ' ') ||
        !digits(11, 2, hour) || text[13] != ':' || !digits(14, 2, minute) || text[16] != ':' ||
        !digits(17, 2, second))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;

    size_t at = 19;
    std::int64_t fractionTicks = 0;
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
        ++at;
        std::int64_t scale = TimeSpan::TicksPerSecond;
        size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            // Each digit is worth a tenth of the one before: .123456 gives 1,234,560 ticks. From
            // the eighth digit on scale is 0, so finer digits are read but add nothing.
            scale /= 10;
            fractionTicks += (text[at] - '0') * scale;
            ++at;
        }
        if (at == start) return std::nullopt;
    }
    std::int64_t offsetSeconds = 0;
    if (at >= text.size()) return std::nullopt;   // a zone designator is required
    if (text[at] == 'Z' || text[at] == 'z') {
        ++at;
    } else if (text[at] == '+' || text[at] == '-') {
        const int sign = text[at] == '-' ? -1 : 1;
        int oh = 0, om = 0;
        if (!digits(at + 1, 2, oh)) return std::nullopt;
        size_t next = at + 3;
        if (next < text.size() && text[next] == ':') ++next;
        if (!digits(next, 2, om)) return std::nullopt;
        at = next + 2;
        offsetSeconds = sign * (oh * 3600 + om * 60);
    } else {
        return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;

    DateTime local = Utc(year, month, day, hour, minute, second);
    // The fields were read as if they were UTC, so the offset is taken off: 12:30 at +02:00 loses
    // 7200 seconds and becomes 10:30 UTC.
    local.Ticks += fractionTicks - offsetSeconds * TimeSpan::TicksPerSecond;
    return local;
}

std::string DateTime::ToString() const
{
    const std::int64_t totalSeconds = FloorDiv(Ticks - UnixEpochTicks, TimeSpan::TicksPerSecond);
    const std::int64_t days = FloorDiv(totalSeconds, 86400);
    // Floored days keep this within 0 to 86399: one tick before the epoch gives totalSeconds = -1,
    // days = -1 and 86399 here, printed as 1969-12-31 23:59:59.
    const std::int64_t secondOfDay = totalSeconds - days * 86400;
    int y, m, d;
    CivilFromDays(days, y, m, d);
    // Room for six ints of eleven characters each ("-2147483648"), five separators and the end.
    char buffer[6 * 11 + 5 + 1];
    std::snprintf(buffer, sizeof(buffer), "%04d-%02d-%02d %02d:%02d:%02d", y, m, d,
                  static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                  static_cast<int>(secondOfDay % 60));
    return buffer;
}

int DateTime::Year() const
{
    int y, m, d;
    CivilFromDays(FloorDiv(Ticks - UnixEpochTicks, TicksPerDay), y, m, d);
    return y;
}

int DateTime::Month() const
{
    int y, m, d;
    CivilFromDays(FloorDiv(Ticks - UnixEpochTicks, TicksPerDay), y, m, d);
    return m;
}

int DateTime::Day() const
{
    int y, m, d;
    CivilFromDays(FloorDiv(Ticks - UnixEpochTicks, TicksPerDay), y, m, d);
    return d;
}

int DateTime::DayOfWeek() const
{
    const std::int64_t days = FloorDiv(Ticks - UnixEpochTicks, TicksPerDay);
    // days % 7 lies between -6 and 6, so 7 is added to keep the sum positive. Day -1 gives (-1 + 7
    // + 4) % 7 = 3, a Wednesday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);   // 1970-01-01 was a Thursday
}

DateTime TimeHelper::ToDateTime(std::int64_t timestamp)
{
    return {DateTime::UnixEpochTicks + timestamp * TimeSpan::TicksPerSecond, DateTimeKind::Utc};
}

std::int64_t TimeHelper::ToUnixTime(const DateTime& date)
{
    const DateTime utc = date.Kind == DateTimeKind::Utc ? date : DateTime{date.Ticks, DateTimeKind::Local}.ToUniversalTime();
    return (utc.Ticks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;   // C++ division truncates
}

} // namespace korvet
