/*
 * Keeps a UTC time taken from online services and carries it forward with clocks that the device's
 * date setting does not change. Start picks the services, and FetchUntilSuccess runs them in
 * passes until one has answered; FetchService stores the answer with the clock readings of that
 * moment. NowUtc adds the time elapsed since then, and gives the device clock while there is no
 * answer.
 */
#include "korvet/core/time/OnlineTime.h"

#include "engine/core/Time.h"
#include "korvet/core/web/NetworkReachability.h"

#include <algorithm>
#include <ctime>

namespace korvet {

namespace {
OnlineTime::ServiceFactory& Factory()
{
    static OnlineTime::ServiceFactory factory;
    return factory;
}

double Monotonic() { return engine::Time::RealtimeSinceStartup(); }

double Seconds(clockid_t clock)
{
    timespec now{};
    if (::clock_gettime(clock, &now) != 0) return 0.0;
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::function<double()>& SuspendedSource()
{
    static std::function<double()> source;
    return source;
}

// Only the boot clock goes on while the device sleeps: the gap between the two grows by exactly
// the time spent suspended.
double SuspendedSeconds()
{
    if (SuspendedSource()) return SuspendedSource()();
    return std::max(0.0, Seconds(CLOCK_BOOTTIME) - Seconds(CLOCK_MONOTONIC));
}
} // namespace

void OnlineTime::SetServiceFactory(ServiceFactory factory)
{
    Factory() = std::move(factory);
}

void OnlineTime::SetSuspendedSecondsSource(std::function<double()> source)
{
    SuspendedSource() = std::move(source);
}

DateTime OnlineTime::NowUtc() const
{
    if (!available) return DateTime::UtcNow();
    const double suspended = std::max(0.0, SuspendedSeconds() - originSuspended);
    // With the monotonic clock gone from 50 to 80 and the suspended total from 10 to 610, the
    // result is the origin plus 30 + 600 = 630 seconds.
    return originTime + TimeSpan::FromSeconds(Monotonic() - originMonotonic + suspended);
}

void OnlineTime::Start()
{
    services = Factory() ? Factory()() : std::vector<std::shared_ptr<OnlineTimeService>>{std::make_shared<JsonTimeService>()};
    servicesSet = true;
    FetchTime();
}

void OnlineTime::OnApplicationFocus(bool hasFocus)
{
    if (!hasFocus) return;
    backoff = FirstBackoffSeconds;
    // When a fetch is waiting out its backoff, FetchTime returns at once; this line is what makes
    // that wait due, so the retry comes on regaining focus.
    nextAttemptAt = Monotonic();
    FetchTime();
}

void OnlineTime::FetchTime()
{
    if (!servicesSet || isFetching) return;
    StartRoutine(FetchUntilSuccess());
}

engine::Routine OnlineTime::FetchUntilSuccess()
{
    isFetching = true;
    for (;;) {
        fetchedCount = 0;
        fetchUpdateOpen = true;
        for (const auto& service : services) StartRoutine(FetchService(service));
        co_await engine::NextFrame{};
        while (fetchedCount < services.size()) co_await engine::NextFrame{};
        if (!fetchUpdateOpen) backoff = FirstBackoffSeconds;   // a service answered in this pass
        // An earlier answer also ends the loop, so a refresh after regained focus makes one pass
        // and, if it fails, keeps the old origin.
        if (available) break;

        // No answer yet in this run: wait, then try again, waiting longer each time.
        nextAttemptAt = Monotonic() + backoff;
        backoff = std::min(backoff * 2.0, MaxBackoffSeconds);
        engine::WaitUntil due{[this] { return Monotonic() >= nextAttemptAt; }};
        co_await std::move(due);
    }
    isFetching = false;
}

engine::Routine OnlineTime::FetchService(std::shared_ptr<OnlineTimeService> service)
{
    bool downloaded = false;
    if (NetworkReachability::IsReachable()) {
        service->BeginDownload();
        // A named wait: g++ 12 destroys a temporary holding captures twice across the suspension.
        engine::WaitUntil finished{[service] { return service->PollDownload(); }};
        co_await std::move(finished);
        downloaded = true;
    }
    // Only the first service to answer in a pass sets the origin; the flag then turns later
    // answers away.
    if (downloaded && service->IsAvailable && fetchUpdateOpen) {
        available = true;
        originTime = service->NowUtc;
        originMonotonic = Monotonic();
        originSuspended = SuspendedSeconds();
        localTime = DateTime::UtcNow();
        fetchUpdateOpen = false;
    }
    // Reached without network too, because FetchUntilSuccess waits until the count matches the
    // number of services.
    ++fetchedCount;
}

} // namespace korvet
