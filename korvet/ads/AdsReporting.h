#pragma once

// Where the ad units report: the advertisement analytics event and the paid-impression revenue
// report. Every call is recorded here. The advertisement event goes to the sink the analytics layer
// installs (SetAdAnalyticsSink; none: recorded only). The revenue report goes to the ads module's
// sink when it installs one (SetLtvSink), else straight to the analytics SDK as "ad_revenue" with
// its eight parameters. Main thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvet {

enum class AdvertType { Banner = 0, Interstitial = 1, MediumRect = 2, Rewarded = 3, FastRewarded = 4 };
enum class AdvertEvent { Click = 0, Show = 1, Close = 2 };
const char* ToString(AdvertType type);    // "banner", "interstitial", "medium_rect", ...
const char* ToString(AdvertEvent event);  // "click", "show", "close"

struct LtvReport {
    std::int64_t valueMicros = 0;
    std::string currency;
    std::string kvAdType;                 // "banner", "medium_rect", "interstitial", "rewarded_video"
    std::string adUnit;
    std::optional<std::string> mediationAdapterClassName;
    int countType = 0;                    // the impressions of that kind counted in this run
};

class AdsReporting {
public:
    using AdAnalyticsSink = std::function<void(AdvertType, AdvertEvent)>;
    using LtvSink = std::function<void(const LtvReport&)>;

    static void SendAdAnalytics(AdvertType type, AdvertEvent event);
    static void SendLtvEvents(const LtvReport& report);

    static void SetAdAnalyticsSink(AdAnalyticsSink sink);   // none: record only
    static void SetLtvSink(LtvSink sink);                   // none: record and write "ad_revenue"

    struct AdAnalyticsCall {
        AdvertType type;
        AdvertEvent event;
        bool operator==(const AdAnalyticsCall&) const = default;
    };
    static std::vector<AdAnalyticsCall> AdAnalyticsCalls();
    static std::vector<LtvReport> LtvReports();
    static void ResetForTests();
};

} // namespace korvet
