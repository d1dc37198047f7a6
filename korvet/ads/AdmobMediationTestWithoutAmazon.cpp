/*
 * Builds a mediation whose configuration names the SDK's sample ad units instead of real ones.
 * TestAdsConfig runs before the AdmobMediation base exists, so it and the id lookups it relies on
 * are static and can use no instance state. The ids come from the SDK on each call, picked by
 * platform; settings not assigned here keep the defaults of AdsConfig.
 */
#include "korvet/ads/AdmobMediationTestWithoutAmazon.h"

#include "korvet/native/Native.h"
#include "sdk/ads/MobileAds.h"

namespace korvet {

namespace {

AdUnitIds FromSamples(const sdk::ads::SampleAdUnits& samples)
{
    AdUnitIds ids;
    ids.BannerAdUnit = samples.banner;
    // The banner sample also serves the medium rectangle, so both ids are equal.
    ids.MrecAdUnit = samples.banner;
    ids.InterstitialAdUnit = samples.interstitial;
    ids.RewardedAdUnit = samples.rewarded;
    return ids;
}

} // namespace

AdmobMediationTestWithoutAmazon::AdmobMediationTestWithoutAmazon() : AdmobMediation(TestAdsConfig()) {}

AdUnitIds AdmobMediationTestWithoutAmazon::AndroidTestAdIds() { return FromSamples(sdk::ads::MobileAds::AndroidSamples()); }
AdUnitIds AdmobMediationTestWithoutAmazon::IosTestAdIds() { return FromSamples(sdk::ads::MobileAds::IosSamples()); }
AdUnitIds AdmobMediationTestWithoutAmazon::TestAdIds() { return Native::IsIos() ? IosTestAdIds() : AndroidTestAdIds(); }

std::shared_ptr<AdsConfig> AdmobMediationTestWithoutAmazon::TestAdsConfig()
{
    auto config = std::make_shared<AdsConfig>();
    const AdUnitIds ids = TestAdIds();
    config->IsRewardedVideoEnabled = true;
    config->SmaatoPublisherId = TestSmaatoPublisherId;
    config->BannerUnitId = ids.BannerAdUnit;
    config->MrecUnitId = ids.BannerAdUnit;
    config->InterstitialId = ids.InterstitialAdUnit;
    config->RewardedId = ids.RewardedAdUnit;
    config->IsAmazonTestModeEnabled = true;
    return config;
}

} // namespace korvet
