#pragma once

// The analytics manager: holds the providers in registration order, gates every event by the
// remote ignore-group list and by the player's consent, lower-cases event names and property ids
// and hands them to every provider (a provider that throws is logged and passed over). User
// properties pass the consent gate too. After construction one worker polls the providers still
// starting every 100 ms; when none is, it publishes, once and under a lock, the providers that
// ended in Error and `Inited`. The worker is joined by StopWaiting and by the destructor.
// Main thread, except the worker.

#include "korvet/analytics/AnalyticsTypes.h"
#include "korvet/analytics/IProvider.h"
#include "korvet/core/modules/ModuleStatus.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvet::analytics {

class RemoteConfig;

class Manager : public IModuleStatus {
public:
    using ConsentReader = std::function<bool()>;

    // Registers each provider once, in order, and initializes them. `filter` may be null (nothing
    // ignored); `consentGiven` empty reads the consent module.
    Manager(std::string userId, AnalyticsConfig config, RemoteConfig* filter, std::vector<std::shared_ptr<IProvider>> providers,
            ConsentReader consentGiven = {});
    ~Manager() override;
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    void SendEvent(const std::string& group, const std::string& eventId, const std::vector<Parameter>& parameters = {});
    void SetUserProperty(const std::string& propertyId, const std::string& value);
    ModuleStatus Status() const override;

    const std::vector<std::shared_ptr<IProvider>>& GetProviders() const { return providers; }
    void RegisterProvider(std::shared_ptr<IProvider> provider);
    void ChangeUserId(std::string id) { UserId = std::move(id); }

    bool Inited() const;
    std::vector<std::shared_ptr<IProvider>> NotInitializedProviders() const;
    bool ConsentGiven() const;
    void StopWaiting();   // ends and joins the wait worker

    std::string UserId;
    AnalyticsConfig Config;

private:
    void InitializeProviders();
    void WaitForProviders(std::vector<std::shared_ptr<IProvider>> waited);

    RemoteConfig* remoteConfig;
    std::vector<std::shared_ptr<IProvider>> providers;
    ConsentReader consentGiven;

    mutable std::mutex mutex;
    std::condition_variable stopSignal;
    bool stopping = false;
    bool inited = false;
    std::vector<std::shared_ptr<IProvider>> notInitializedProviders;
    std::thread waiter;
};

std::string ToLowerInvariant(std::string text);

} // namespace korvet::analytics
