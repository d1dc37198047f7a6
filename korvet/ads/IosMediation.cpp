/*
 * Fits the shared AdMob mediation to iOS. Start-up, Amazon set-up and CCPA updates go to the
 * plugin through IosAdmobClient, while CreateAdUnits wraps the iOS clients in the shared unit
 * classes. Where adverts are not allowed it fills the slots with empty units, so users of the
 * mediation need no separate case.
 */
#include "korvet/ads/IosMediation.h"

#include "korvet/ads/AdmobInterstitial.h"
#include "korvet/ads/AdmobRewarded.h"
#include "korvet/ads/AdmobViewUnits.h"
#include "korvet/ads/AdsBuildSettings.h"
#include "korvet/ads/EmptyUnits.h"
#include "korvet/ads/IosAdClients.h"
#include "korvet/ads/MediationUnits.h"
#include "korvet/native/Native.h"
#include "sdk/ads/Amazon.h"

namespace korvet {

IosMediation::IosMediation(std::shared_ptr<AdsConfig> config) : AdmobMediation(std::move(config)) {}

std::string IosMediation::MediationName() const
{
    return "IosMediation v" + IosAdmobClient::AdmobSdkVersion() + "_" + IosAdmobClient::ImplementationVersion() +
           " + AmazonSDK v1.3.0";
}

void IosMediation::PlatformInitialize() { OnFinishMediationInitialization(); }
void IosMediation::InitializeAdapters(bool isEuropeanUser) { InitializeAmazon(isEuropeanUser); }
void IosMediation::OnFinishMediationInitialization() { IosAdmobClient::FinishMediationInitialization(); }
// The plugin expects an opt-out, the opposite of consent: hasConsent true is sent as false.
void IosMediation::PlatformSpecificCcpaConsent(bool hasConsent) { IosAdmobClient::UpdateCCPA(!hasConsent); }

void IosMediation::InitializeAmazon(bool)
{
    if (!Native::IsRunOnIos()) return;
    const AdsConfig& config = Config();
    // In test mode the Amazon SDK is first initialized with the test key; the plugin's own set-up
    // follows in both modes.
    if (config.IsAmazonTestModeEnabled) sdk::ads::AmazonAds::Initialize(AdsBuildSettings::AmazonTestAppKey(), true);
    IosAdmobClient::InitializeAmazon(config.AmazonId, config.AmazonFooterId, config.AmazonInterstitialId, Native::IsPhone(),
                                     config.AmazonContentUrl, config.IsAmazonTestModeEnabled);
}

engine::Routine IosMediation::CreateAdUnits(bool areAdsAllowed)
{
    BeginCreation();
    const std::shared_ptr<AdsConfig> config = _config;
    if (areAdsAllowed) {
        footerBanner = MakeUnit<IBannerUnit>("banner", [&] {
            return AdmobBanner::Create(std::make_shared<IosBannerClient>(config->BannerUnitId), 0, 0);
        }, [] { return std::make_shared<EmptyBanner>(); });
        mediumRect = MakeUnit<IMrecUnit>("medium rectangle", [&] {
            return AdmobMrec::Create(std::make_shared<IosMrecClient>(config->MrecUnitId), 0, 0);
        }, [] { return std::make_shared<EmptyBanner>(); });
        // This unit receives a maker instead of a finished client. The maker holds the config by
        // value, so it stays usable after this routine has ended.
        interstitial = MakeUnit<IInterstitialUnit>("interstitial", [&] {
            return AdmobInterstitial::Create([config] { return std::make_shared<IosInterstitialClient>(config->InterstitialId); });
        }, [] { return std::make_shared<EmptyInterstitial>(); });
    } else {
        footerBanner = std::make_shared<EmptyBanner>();
        mediumRect = std::make_shared<EmptyBanner>();
        interstitial = std::make_shared<EmptyInterstitial>();
    }
    // Made outside the branch: a player without adverts can still watch a rewarded video, which
    // depends on its own switch in the config.
    rewardedVideo = MakeRewardedUnit<IosRewardedClient>(config);
    // The units are already set; the wait makes this function a coroutine, and its caller goes on
    // a frame later.
    co_await engine::NextFrame{};
}

} // namespace korvet
