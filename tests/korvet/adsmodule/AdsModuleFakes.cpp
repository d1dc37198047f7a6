/*
 * Fills an Android configuration with the ids that the ad tests script, so the module's units load
 * from the simulator.
 */
#include "tests/korvet/adsmodule/AdsModuleFakes.h"

#include "tests/korvet/ads/AdsTestSupport.h"

namespace korvet::testing {

AppDeclinationAndroid TestAndroidDeclination(bool fastRewarded, bool showFooter)
{
    AppDeclinationAndroid android;
    android.AndroidBannerAdUnit = BannerId;
    android.AndroidMediumRectAdUnit = MrecId;
    android.AndroidInterstitialAdUnit = InterstitialId;
    android.AndroidRewardedVideoAdUnit = RewardedId;
    // Otherwise the field keeps its default.
    if (fastRewarded) android.AndroidFastRewardedVideoAdUnit = FastRewardedId;
    android.IsRewardedVideoEnabled = true;
    android.ShowFooterOnAdModuleReady = showFooter;
    return android;
}

} // namespace korvet::testing
