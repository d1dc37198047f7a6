#pragma once

// The iOS mediation: the Android mediation's units over the four iOS clients, and its start,
// Amazon set-up and CCPA updates through the iOS plugin. All units are made in one step.

#include "korvet/ads/AdmobMediation.h"

namespace korvet {

class IosMediation : public AdmobMediation {
public:
    explicit IosMediation(std::shared_ptr<AdsConfig> config);

    std::string MediationName() const override;
    engine::Routine CreateAdUnits(bool areAdsAllowed) override;
    void PlatformInitialize() override;
    void InitializeAdapters(bool isEuropeanUser) override;
    void InitializeAmazon(bool isEuropeanUser) override;
    void OnFinishMediationInitialization() override;
    void PlatformSpecificCcpaConsent(bool hasConsent) override;

protected:
    void PassAmazonConsent(bool, bool) override {}
};

} // namespace korvet
