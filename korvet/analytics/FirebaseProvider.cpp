/*
 * Forwards events and user properties to the analytics SDK and keeps the SDK's collection state in
 * step with the player's consent. Initialize applies the current consent, then subscribes to its
 * changes, and both paths go through FollowConsent. The subscriptions capture this, so the
 * destructor removes them.
 */
#include "korvet/analytics/FirebaseProvider.h"

#include "korvet/core/logging/Logger.h"
#include "korvet/privacy/ConsentManager.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/platform/AnalyticsCollection.h"

#include <stdexcept>

namespace korvet::analytics {

FirebaseProvider::~FirebaseProvider() { Unsubscribe(); }

void FirebaseProvider::Initialize(const std::string& id, const AnalyticsConfig& given)
{
    config = given;
    userId = id;
    status = ModuleStatus::Initializing;
    try {
        ConsentManager* consent = ConsentManager::Instance();
        FollowConsent(consent && consent->IsConsentGiven());
        sdk::Analytics::SetSessionTimeoutDuration(Config::SessionTimeoutDuration);
        // Initializing again with the same consent module keeps the existing subscriptions, so a
        // change is not handled twice. With a different module the old subscriptions go first.
        if (consent && subscribedTo.Get() != consent) {
            Unsubscribe();
            consentGiven = consent->OnConsentGiven.Add([this](ConsentType) { FollowConsent(true); });
            consentWithdrawn = consent->OnConsentWithdrawn.Add([this](ConsentType) { FollowConsent(false); });
            subscribedTo = engine::Handle<ConsentManager>(consent);
        }
    } catch (...) {
        // The rethrow lets the manager log the failure, while the Error status lets its worker
        // list this provider as not initialized.
        status = ModuleStatus::Error;
        throw;
    }
    status = ModuleStatus::Ready;
}

void FirebaseProvider::FollowConsent(bool given)
{
    // Collection is switched on before the property and id are set; on withdrawal the id is
    // cleared before collection goes off.
    if (given) {
        sdk::AnalyticsCollection::SetAnalyticsCollectionEnabled(true);
        sdk::Analytics::SetUserProperty(SignUpMethodProperty, "Google");
        sdk::Analytics::SetUserId(userId);
    } else {
        sdk::Analytics::SetUserId(std::nullopt);
        sdk::AnalyticsCollection::SetAnalyticsCollectionEnabled(false);
    }
}

void FirebaseProvider::Unsubscribe()
{
    // The handle is null when nothing was subscribed or the consent module is gone, so the tokens
    // are used only on the module that issued them.
    if (ConsentManager* consent = subscribedTo.Get()) {
        consent->OnConsentGiven.Remove(consentGiven);
        consent->OnConsentWithdrawn.Remove(consentWithdrawn);
    }
    subscribedTo = {};
}

void FirebaseProvider::SetUserProperty(const std::string& id, const std::string& value)
{
    if (!config.UseFirebaseProvider) return;
    sdk::Analytics::SetUserProperty(id, value);
}

void FirebaseProvider::SendEvent(const std::string&, const std::string& eventName, const std::vector<Parameter>& parameters)
{
    if (!config.UseFirebaseProvider) return;
    if (parameters.empty()) {
        sdk::Analytics::LogEvent(eventName);
    } else {
        // The whole list is converted before anything is logged, so a parameter without a value
        // throws with no partial event sent and the count unchanged.
        std::vector<sdk::Analytics::Parameter> converted;
        converted.reserve(parameters.size());
        for (const Parameter& parameter : parameters) {
            if (parameter.DoubleValue) converted.push_back({parameter.Id, *parameter.DoubleValue});
            else if (parameter.LongValue) converted.push_back({parameter.Id, *parameter.LongValue});
            else if (parameter.StringValue) converted.push_back({parameter.Id, *parameter.StringValue});
            else throw std::invalid_argument("Can't convert param " + parameter.Id);
        }
        sdk::Analytics::LogEventWithParameters(eventName, converted);
    }
    ++eventsSentCount;
}

} // namespace korvet::analytics
