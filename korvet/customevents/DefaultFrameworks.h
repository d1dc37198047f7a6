#pragma once

// The custom-events engine's bridge to the outside: a rule's event goes to the analytics SDK, the
// social SDK's queue and the attribution SDK; the bridge is ready while the social SDK is. Its
// status is the social manager's. Main thread only.

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "korvet/core/modules/ModuleStatus.h"
#include "korvet/customevents/ICustomEventLib.h"

namespace korvet {

class FacebookManager;

class DefaultFrameworks : public engine::Component, public ICustomEventLibFrameworks, public IModuleStatus {
public:
    static DefaultFrameworks* Instance();
    static DefaultFrameworks* CreateInstance();   // on "CustomEventLib - DefaultFrameworks"
    static void ResetForTests();

    void Initialize(FacebookManager* facebook);
    ModuleStatus Status() const override;
    bool AreFrameworksReady() const override;
    bool SendEvent(const std::string& eventName) override;

private:
    engine::Handle<FacebookManager> facebook;
};

// The ad ratios (from the ads statistics, when present) and the consent state.
class CustomEventsDataProvider : public ICustomEventLibDataProvider {
public:
    // The ads module's success-show statistics, once it exists; without it both ratios are 0.
    class IAdRatios {
    public:
        virtual ~IAdRatios() = default;
        virtual float InterstitialRatio() const = 0;
        virtual float AllAdsRatio() const = 0;
    };

    float InterstitialRatio() const override;
    float AllAdsRatio() const override;
    bool IsConsentGiven() const override;
};

} // namespace korvet
