/*
 * Chooses between online and device time, and packs dates into 64 bits. Now asks NowOnline first
 * and falls back to NowLocal, so callers get a time even with no online source. ToLong and
 * FromLong are inverses for UTC and unspecified dates, while a local date travels as UTC ticks and
 * is converted back on reading.
 */
#include "korvet/core/time/TimeProvider.h"

#include "korvet/core/time/OnlineTimeService.h"

namespace korvet {

namespace {
constexpr std::uint64_t TicksMask = (std::uint64_t{1} << 62) - 1;
constexpr std::uint64_t UtcBit = std::uint64_t{1} << 62;
constexpr std::uint64_t LocalBit = std::uint64_t{1} << 63;
} // namespace

std::int64_t DateBinary::ToLong(const DateTime& time)
{
    switch (time.Kind) {
    case DateTimeKind::Utc:
        // Ticks of 5 become 2^62 + 5; the mask keeps the ticks out of the kind bits.
        return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.Ticks) & TicksMask) | UtcBit);
    case DateTimeKind::Local: {
        const DateTime utc = time.ToUniversalTime();
        return static_cast<std::int64_t>((static_cast<std::uint64_t>(utc.Ticks) & TicksMask) | LocalBit);
    }
    case DateTimeKind::Unspecified: break;
    }
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(time.Ticks) & TicksMask);
}

DateTime DateBinary::FromLong(std::int64_t value)
{
    const std::uint64_t bits = static_cast<std::uint64_t>(value);
    const std::int64_t ticks = static_cast<std::int64_t>(bits & TicksMask);
    // The local bit is tested first, so a value with both kind bits set reads as local.
    if (bits & LocalBit) return DateTime{ticks, DateTimeKind::Utc}.ToLocalTime();
    if (bits & UtcBit) return {ticks, DateTimeKind::Utc};
    return {ticks, DateTimeKind::Unspecified};
}

DateTime TimeProvider::Now() const
{
    if (auto online = NowOnline()) return *online;
    return NowLocal();
}

std::optional<DateTime> TimeProvider::NowOnline() const
{
    // A null source counts as one that has not answered.
    if (onlineTime && onlineTime->IsAvailable()) return onlineTime->NowUtc();
    return std::nullopt;
}

DateTime TimeProvider::NowLocal() const
{
    return DateTime::UtcNow();
}

} // namespace korvet
