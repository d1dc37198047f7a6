#pragma once

// The online time: asks the web time services for the current UTC time at its first frame and
// whenever the app regains focus, retries until one answers, and from then on extrapolates the
// answer with the monotonic clock, so changing the device clock does not move it. The time the
// device spent suspended is added (the boot clock counts it, the monotonic clock does not), so
// the answer does not fall behind across a suspend until the next focus gain fetches it anew.
//
// Until the first answer of the run a failed pass is retried after a back-off that starts at one
// second and doubles up to five minutes; a focus gain resets it and retries at once. After the
// first answer every later pass (one per focus gain) makes a single attempt, and a failure keeps the
// earlier answer. A process-wide component; main thread only.

#include "korvet/core/time/OnlineTimeService.h"
#include "korvet/core/modules/PersistentSingleton.h"

#include <functional>
#include <memory>
#include <vector>

namespace korvet {

class OnlineTime : public PersistentSingleton<OnlineTime>, public IOnlineTime {
public:
    using ServiceFactory = std::function<std::vector<std::shared_ptr<OnlineTimeService>>()>;

    static constexpr double FirstBackoffSeconds = 1.0;
    static constexpr double MaxBackoffSeconds = 300.0;

    DateTime NowUtc() const override;
    bool IsAvailable() const override { return available; }
    const std::vector<std::shared_ptr<OnlineTimeService>>& Services() const override { return services; }
    void FetchTime() override;

    bool IsFetching() const { return isFetching; }
    double BackoffSeconds() const { return backoff; }   // the wait after the next failed pass

    // Which services the instance asks (one JSON time service at its default address unless set);
    // read at the instance's first frame. Null restores the default.
    static void SetServiceFactory(ServiceFactory factory);
    // Seconds the device has spent suspended since boot; CLOCK_BOOTTIME - CLOCK_MONOTONIC unless
    // set (tests). Null restores it.
    static void SetSuspendedSecondsSource(std::function<double()> source);

protected:
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    engine::Routine FetchUntilSuccess();
    engine::Routine FetchService(std::shared_ptr<OnlineTimeService> service);

    std::vector<std::shared_ptr<OnlineTimeService>> services;
    bool servicesSet = false;
    bool available = false;
    DateTime originTime;            // the answer of the last successful pass
    DateTime localTime;             // the device's UTC clock when it arrived (shown on debug pages)
    double originMonotonic = 0.0;   // the monotonic clock when it arrived
    double originSuspended = 0.0;   // the suspended seconds when it arrived
    std::size_t fetchedCount = 0;
    bool fetchUpdateOpen = false;
    bool isFetching = false;
    double backoff = FirstBackoffSeconds;
    double nextAttemptAt = 0.0;     // monotonic seconds; a focus gain pulls it forward
};

} // namespace korvet
