/*
 * Records every advertisement event and revenue report in one process-wide store, then passes it
 * on. Both send methods work alike: under the mutex they append the record and copy the sink, and
 * after releasing it they call the copy. Without a sink an advertisement event stops at the
 * record, while a revenue report is sent to the analytics SDK. The setters, the getters and the
 * reset share the same store and lock.
 */
#include "korvet/ads/AdsReporting.h"

#include "engine/core/Application.h"
#include "korvet/core/events/EventManager.h"
#include "sdk/analytics/Analytics.h"

#include <nlohmann/json.hpp>

#include <mutex>

namespace korvet {

namespace {

struct Recorded {
    std::mutex mutex;
    AdsReporting::AdAnalyticsSink adSink;
    AdsReporting::LtvSink ltvSink;
    std::vector<AdsReporting::AdAnalyticsCall> adCalls;
    std::vector<LtvReport> ltv;
};

// Built on first use, so a call made during the start-up of other static objects still finds a
// constructed mutex and lists.
Recorded& R()
{
    static Recorded recorded;
    return recorded;
}

// The revenue event, straight to the analytics SDK (not through the analytics manager).
void SendAdRevenue(const LtvReport& report)
{
    // The hub may not exist, in which case "count" is 0. It is the sum over all kinds of advert,
    // while "count_type" carries the count the caller put in the report.
    const EventManager* hub = EventManager::Instance();
    // Each inner pair starts with a string, so nlohmann builds an object and not an array. An
    // adapter that is not known is sent as a JSON null, which keeps the key present.
    nlohmann::json parameters = {
        {"valuemicros", report.valueMicros},
        {"currency", report.currency},
        {"adunitid", report.adUnit},
        {"network", report.mediationAdapterClassName ? nlohmann::json(*report.mediationAdapterClassName) : nlohmann::json()},
        {"type", report.kvAdType},
        {"count", hub ? hub->SumOfAdsImpressions() : 0},
        {"count_type", report.countType},
        {"version", engine::Application::Version()},
    };
    sdk::Analytics::LogEvent("ad_revenue", parameters);
}

} // namespace

const char* ToString(AdvertType type)
{
    switch (type) {
    case AdvertType::Banner: return "banner";
    case AdvertType::Interstitial: return "interstitial";
    case AdvertType::MediumRect: return "medium_rect";
    case AdvertType::Rewarded: return "rewarded";
    case AdvertType::FastRewarded: return "fast_rewarded";
    }
    // Reached only by a value outside the enumeration, which is thus reported as a banner.
    return "banner";
}

const char* ToString(AdvertEvent event)
{
    switch (event) {
    case AdvertEvent::Click: return "click";
    case AdvertEvent::Show: return "show";
    case AdvertEvent::Close: return "close";
    }
    return "show";
}

void AdsReporting::SendAdAnalytics(AdvertType type, AdvertEvent event)
{
    // The sink is copied so that it can run after the lock is released. The mutex is not
    // recursive, so a sink that called back into AdsReporting under the lock would deadlock.
    AdAnalyticsSink sink;
    {
        std::lock_guard lock(R().mutex);
        R().adCalls.push_back({type, event});
        sink = R().adSink;
    }
    if (sink) sink(type, event);
}

void AdsReporting::SendLtvEvents(const LtvReport& report)
{
    LtvSink sink;
    {
        std::lock_guard lock(R().mutex);
        R().ltv.push_back(report);
        sink = R().ltvSink;
    }
    // An installed sink replaces the "ad_revenue" event rather than adding to it.
    if (sink) sink(report);
    else SendAdRevenue(report);
}

// Takes effect from the next event; calls already recorded are not replayed to the new sink. An
// empty function removes the current one.
void AdsReporting::SetAdAnalyticsSink(AdAnalyticsSink sink)
{
    std::lock_guard lock(R().mutex);
    R().adSink = std::move(sink);
}

void AdsReporting::SetLtvSink(LtvSink sink)
{
    std::lock_guard lock(R().mutex);
    R().ltvSink = std::move(sink);
}

// Returns a copy taken under the lock, so the caller's list does not change when later events
// arrive.
std::vector<AdsReporting::AdAnalyticsCall> AdsReporting::AdAnalyticsCalls()
{
    std::lock_guard lock(R().mutex);
    return R().adCalls;
}

std::vector<LtvReport> AdsReporting::LtvReports()
{
    std::lock_guard lock(R().mutex);
    return R().ltv;
}

// Also removes the sinks, so a revenue report sent after this goes to the analytics SDK again
// unless a new sink is set.
void AdsReporting::ResetForTests()
{
    std::lock_guard lock(R().mutex);
    R().adSink = nullptr;
    R().ltvSink = nullptr;
    R().adCalls.clear();
    R().ltv.clear();
}

} // namespace korvet
