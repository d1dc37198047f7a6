#pragma once

// A mediation for testers: the SDK's sample ad units of the platform, no Amazon bids and no
// fast-rewarded fallback. Only the ads debug page builds it.

#include "korvet/ads/AdmobMediation.h"

namespace korvet {

class AdmobMediationTestWithoutAmazon : public AdmobMediation {
public:
    static constexpr const char* TestSmaatoPublisherId = "1100042525";

    AdmobMediationTestWithoutAmazon();
    std::string MediationName() const override { return "AdMobMediation v6.0.0 test mediation WITHOUT Amazon"; }

    static AdUnitIds TestAdIds();   // the iOS samples on iOS, else the Android ones
    static AdUnitIds AndroidTestAdIds();
    static AdUnitIds IosTestAdIds();
    static std::shared_ptr<AdsConfig> TestAdsConfig();
};

} // namespace korvet
