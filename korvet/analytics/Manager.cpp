/*
 * Fans events and user properties out to the registered providers after the group and consent
 * gates. The constructor registers and initializes the providers, then starts one worker that
 * waits for those still starting. The mutex guards the stop flag and the worker's results, which
 * Status, Inited and NotInitializedProviders read from other threads. StopWaiting must join the
 * worker before the members it uses are destroyed, which the destructor sees to.
 */
#include "korvet/analytics/Manager.h"

#include "korvet/analytics/RemoteConfig.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/privacy/ConsentManager.h"

#include <algorithm>
#include <chrono>

namespace korvet::analytics {

std::string ToLowerInvariant(std::string text)
{
    // Only ASCII letters change, whatever the locale: "Kv_App" becomes "kv_app", and the bytes of
    // a UTF-8 multi-byte character stay as they are.
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

Manager::Manager(std::string userId, AnalyticsConfig config, RemoteConfig* filter, std::vector<std::shared_ptr<IProvider>> given,
                 ConsentReader consent)
    : UserId(std::move(userId)), Config(config), remoteConfig(filter), consentGiven(std::move(consent))
{
    for (auto& provider : given) RegisterProvider(std::move(provider));
    InitializeProviders();
}

Manager::~Manager() { StopWaiting(); }

void Manager::RegisterProvider(std::shared_ptr<IProvider> provider)
{
    if (!provider) return;
    if (std::find(providers.begin(), providers.end(), provider) != providers.end()) return;
    providers.push_back(std::move(provider));
}

void Manager::InitializeProviders()
{
    std::vector<std::shared_ptr<IProvider>> waited;
    for (const auto& provider : providers) {
        try {
            provider->Initialize(UserId, Config);
            // Reached only when Initialize did not throw, so the worker never polls a provider
            // that failed by exception.
            waited.push_back(provider);
        } catch (const std::exception& e) {
            Logger::LogException(e);
        }
    }
    waiter = std::thread([this, waited = std::move(waited)]() mutable { WaitForProviders(std::move(waited)); });
}

void Manager::WaitForProviders(std::vector<std::shared_ptr<IProvider>> waited)
{
    // The lock is held while statuses are read and released during wait_for, which is when
    // StopWaiting and the readers get in. The wait ends early once stopping is set.
    std::unique_lock lock(mutex);
    while (!stopping) {
        const bool starting = std::any_of(waited.begin(), waited.end(),
                                          [](const auto& p) { return p->Status() == ModuleStatus::Initializing; });
        if (!starting) break;
        stopSignal.wait_for(lock, std::chrono::milliseconds(100), [this] { return stopping; });
    }
    if (stopping) return;
    // Goes over the full list rather than the waited one, so a provider that threw and set its
    // status to Error is included.
    for (const auto& provider : providers) {
        if (provider->Status() == ModuleStatus::Error) notInitializedProviders.push_back(provider);
    }
    inited = true;
}

void Manager::StopWaiting()
{
    {
        // Setting the flag under the lock keeps the worker from missing the notification between
        // testing the flag and going to sleep.
        std::lock_guard lock(mutex);
        stopping = true;
    }
    stopSignal.notify_all();
    // A second call finds the thread no longer joinable, and the id check prevents a thread from
    // joining itself, which would throw.
    if (waiter.joinable() && waiter.get_id() != std::this_thread::get_id()) waiter.join();
}

bool Manager::Inited() const
{
    std::lock_guard lock(mutex);
    return inited;
}

std::vector<std::shared_ptr<IProvider>> Manager::NotInitializedProviders() const
{
    std::lock_guard lock(mutex);
    return notInitializedProviders;
}

bool Manager::ConsentGiven() const
{
    if (consentGiven) return consentGiven();
    const ConsentManager* consent = ConsentManager::Instance();
    return consent && consent->IsConsentGiven();
}

ModuleStatus Manager::Status() const
{
    bool done = false;
    {
        std::lock_guard lock(mutex);
        // A published failure outranks the other states. Otherwise the first provider still
        // starting decides, and if none is, Ready still waits for the worker to publish.
        if (!notInitializedProviders.empty()) return ModuleStatus::Error;
        done = inited;
    }
    for (const auto& provider : providers) {
        const ModuleStatus status = provider->Status();
        if (status == ModuleStatus::Initializing || status == ModuleStatus::WaitingInitialization) return status;
    }
    return done ? ModuleStatus::Ready : ModuleStatus::WaitingInitialization;
}

void Manager::SendEvent(const std::string& group, const std::string& eventId, const std::vector<Parameter>& parameters)
{
    // The group is compared exactly as given; only the event name is lower-cased.
    if (remoteConfig && remoteConfig->IsGroupIgnored(group)) return;
    if (!ConsentGiven()) return;
    const std::string name = ToLowerInvariant(eventId);
    for (const auto& provider : providers) {
        try {
            provider->SendEvent(group, name, parameters);
        } catch (const std::exception& e) {
            Logger::LogException(e);
        }
    }
}

void Manager::SetUserProperty(const std::string& propertyId, const std::string& value)
{
    // Properties have no group, so the remote ignore list does not hold them back.
    if (!ConsentGiven()) return;
    const std::string id = ToLowerInvariant(propertyId);
    for (const auto& provider : providers) {
        try {
            provider->SetUserProperty(id, value);
        } catch (const std::exception& e) {
            Logger::LogException(e);
        }
    }
}

} // namespace korvet::analytics
