#pragma once

// Current time for the modules that need it: the online time when a time service has answered,
// else the device's UTC clock. Stored dates use the 64-bit form of ToLong: ticks in bits 0 to 61,
// the kind in bits 62 (UTC) and 63 (local).

#include "korvet/core/time/DateTime.h"

#include <cstdint>
#include <optional>

namespace korvet {

class IOnlineTime;

class ITimeProvider {
public:
    virtual ~ITimeProvider() = default;
    virtual DateTime Now() const = 0;                       // NowOnline when known, else NowLocal
    virtual std::optional<DateTime> NowOnline() const = 0;
    virtual DateTime NowLocal() const = 0;                  // the device's UTC clock
    virtual DateTime FromLong(std::int64_t time) const = 0;
    virtual std::int64_t ToLong(const DateTime& time) const = 0;
};

// The 64-bit date form shared by every provider.
class DateBinary {
public:
    static std::int64_t ToLong(const DateTime& time);   // a local date is stored as UTC ticks
    static DateTime FromLong(std::int64_t value);        // a local value comes back in the current zone
};

// The provider over the online time; one per user, all sharing the same online time.
class TimeProvider : public ITimeProvider {
public:
    explicit TimeProvider(const IOnlineTime* onlineTime) : onlineTime(onlineTime) {}
    DateTime Now() const override;
    std::optional<DateTime> NowOnline() const override;
    DateTime NowLocal() const override;
    DateTime FromLong(std::int64_t time) const override { return DateBinary::FromLong(time); }
    std::int64_t ToLong(const DateTime& time) const override { return DateBinary::ToLong(time); }

private:
    const IOnlineTime* onlineTime;   // not owned; outlives the provider (a persistent singleton), may be null
};

// A provider whose time is set by hand (tools and tests); NowOnline is always present.
class TimeProviderMock : public ITimeProvider {
public:
    TimeProviderMock() : NowLocalValue(DateTime::Now()) {}
    DateTime NowLocalValue;
    DateTime Now() const override { return NowLocalValue; }
    std::optional<DateTime> NowOnline() const override { return NowLocalValue; }
    DateTime NowLocal() const override { return NowLocalValue; }
    DateTime FromLong(std::int64_t time) const override { return DateBinary::FromLong(time); }
    std::int64_t ToLong(const DateTime& time) const override { return DateBinary::ToLong(time); }
};

} // namespace korvet
