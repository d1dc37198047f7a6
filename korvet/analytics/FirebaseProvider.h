#pragma once

// Passes events and user properties straight to the analytics SDK. The SDK's collection switch and
// its user id follow the player's consent at start and at every change: with consent collection is
// on and the device id is the user id; without it the user id is cleared and collection is off.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "korvet/analytics/IProvider.h"

#include <atomic>

namespace korvet {
class ConsentManager;
}

namespace korvet::analytics {

class FirebaseProvider : public IProvider {
public:
    ~FirebaseProvider() override;

    void Initialize(const std::string& userId, const AnalyticsConfig& config) override;   // throws on an SDK failure (status Error)
    ModuleStatus Status() const override { return status.load(); }
    void SetUserProperty(const std::string& id, const std::string& value) override;
    // A parameter without any value throws std::invalid_argument "Can't convert param <name>".
    void SendEvent(const std::string& group, const std::string& eventName, const std::vector<Parameter>& parameters) override;
    int EventsSentCount() const override { return eventsSentCount.load(); }
    std::string ClassName() const override { return "FirebaseProvider"; }

    static constexpr const char* SignUpMethodProperty = "sign_up_method";

private:
    void FollowConsent(bool given);
    void Unsubscribe();

    std::atomic<ModuleStatus> status{ModuleStatus::WaitingInitialization};
    AnalyticsConfig config;
    std::string userId;
    std::atomic<int> eventsSentCount{0};
    engine::EventToken consentGiven = 0, consentWithdrawn = 0;
    engine::Handle<ConsentManager> subscribedTo;   // null once that consent module is gone
};

} // namespace korvet::analytics
