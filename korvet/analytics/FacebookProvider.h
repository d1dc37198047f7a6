#pragma once

// Queues events in the social SDK's manager, which passes them on once its SDK runs. Its status is
// the manager's, read from the pipeline's wait worker: the manager must outlive the pipeline.
// User properties do not reach the social SDK.

#include "korvet/analytics/IProvider.h"

#include <atomic>

namespace korvet {
class FacebookManager;
}

namespace korvet::analytics {

class FacebookProvider : public IProvider {
public:
    explicit FacebookProvider(FacebookManager* facebook) : facebook(facebook) {}

    void Initialize(const std::string& userId, const AnalyticsConfig& config) override;
    ModuleStatus Status() const override;
    void SetUserProperty(const std::string&, const std::string&) override {}
    // A parameter without a value is left out and reported; of a repeated name the first is kept.
    void SendEvent(const std::string& group, const std::string& eventName, const std::vector<Parameter>& parameters) override;
    int EventsSentCount() const override { return eventsSentCount.load(); }
    std::string ClassName() const override { return "FacebookProvider"; }

private:
    AnalyticsConfig config;
    FacebookManager* facebook;
    std::atomic<int> eventsSentCount{0};
};

} // namespace korvet::analytics
