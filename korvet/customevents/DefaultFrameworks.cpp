/*
 * Fans one event name out to the analytics, social and attribution SDKs, and answers the engine's
 * questions about ad ratios and consent. The component sits on a persistent game object and takes
 * its readiness from the social manager given to Initialize. Ratios and consent are looked up at
 * each call, so a service that appears later is picked up.
 */
#include "korvet/customevents/DefaultFrameworks.h"

#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/customevents/FacebookManager.h"
#include "korvet/privacy/ConsentManager.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/attribution/Attribution.h"
#include "sdk/crashreporting/CrashReporting.h"

namespace korvet {

namespace {
engine::Handle<DefaultFrameworks> instance;
}

DefaultFrameworks* DefaultFrameworks::Instance() { return instance.Get(); }

DefaultFrameworks* DefaultFrameworks::CreateInstance()
{
    if (DefaultFrameworks* existing = Instance()) return existing;
    engine::GameObject& object = engine::GameObject::Create("CustomEventLib - DefaultFrameworks");
    DefaultFrameworks& created = object.AddComponent<DefaultFrameworks>();
    engine::DontDestroyOnLoad(&object);
    instance = engine::Handle<DefaultFrameworks>(&created);
    return &created;
}

void DefaultFrameworks::ResetForTests() { instance.Reset(); }

void DefaultFrameworks::Initialize(FacebookManager* manager)
{
    facebook = engine::Handle<FacebookManager>(manager);
    sdk::CrashReporting::Log("Dtf init");
}

ModuleStatus DefaultFrameworks::Status() const
{
    // Without a manager, as before Initialize, the bridge reports that it is still waiting rather
    // than failed.
    const FacebookManager* manager = facebook.Get();
    return manager ? manager->Status() : ModuleStatus::WaitingInitialization;
}

bool DefaultFrameworks::AreFrameworksReady() const { return Status() == ModuleStatus::Ready; }

bool DefaultFrameworks::SendEvent(const std::string& eventName)
{
    sdk::Analytics::LogEvent(eventName);
    // The manager only queues the event, so this works before the social SDK is ready; with no
    // manager, the other two SDKs still get it.
    if (FacebookManager* manager = facebook.Get()) manager->LogAppEvent(eventName);
    sdk::Attribution::SendEvent(eventName, {});
    return true;
}

float CustomEventsDataProvider::InterstitialRatio() const
{
    const IAdRatios* ratios = ServiceLocator<IAdRatios>::Instance();
    return ratios ? ratios->InterstitialRatio() : 0.0f;
}

float CustomEventsDataProvider::AllAdsRatio() const
{
    const IAdRatios* ratios = ServiceLocator<IAdRatios>::Instance();
    return ratios ? ratios->AllAdsRatio() : 0.0f;
}

bool CustomEventsDataProvider::IsConsentGiven() const
{
    const ConsentManager* consent = ConsentManager::Instance();
    // A missing consent manager counts as consent not given.
    return consent && consent->IsConsentGiven();
}

} // namespace korvet
