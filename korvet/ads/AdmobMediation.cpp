/*
 * Starts the ads SDK with its adapters and makes the ad units, keeping both in step with consent
 * and with later requests. Initialize sends consent first, then starts Amazon and the Android
 * plugin, and the SDK last; consent events later send the signals again. Units are made by a
 * routine that waits for the end of a frame between steps, and a shared run counter tells it after
 * each wait whether it is still the current one. Steps that may throw are mostly wrapped in
 * RunGuarded, so one failing adapter does not hold back the next.
 */
#include "korvet/ads/AdmobMediation.h"

#include "korvet/ads/AdmobInterstitial.h"
#include "korvet/ads/AdmobRewarded.h"
#include "korvet/ads/AdmobViewUnits.h"
#include "korvet/ads/AdsBuildSettings.h"
#include "korvet/ads/AndroidAdClients.h"
#include "korvet/ads/EmptyUnits.h"
#include "korvet/ads/MediationUnits.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/native/Native.h"
#include "korvet/privacy/ConsentManager.h"
#include "korvet/privacy/ConsentUtilities.h"
#include "sdk/ads/Amazon.h"
#include "sdk/ads/AndroidClasses.h"
#include "sdk/ads/MobileAds.h"

namespace korvet {

// The step runs before this returns, so callers may capture locals by reference. Exceptions not
// derived from std::exception are logged too, without a message.
void RunGuarded(const char* what, const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        Logger::LogError(std::string("Ads mediation: ") + what + " failed: " + e.what());
    } catch (...) {
        Logger::LogError(std::string("Ads mediation: ") + what + " failed");
    }
}

bool CurrentConsent()
{
    const ConsentManager* manager = ConsentManager::Instance();
    return manager && manager->IsConsentGiven();
}

namespace {

// The Android branch runs on an Android device, and on the desktop, which stands in for one.
bool RunsOnAndroidDevice() { return Native::IsRunOnAndroid() || Native::IsDesktop(); }

} // namespace

std::string AmazonIds::AmazonBannerIdBasedOnDevice() const
{
    return Native::IsTablet() ? AmazonBannerIDTablet : AmazonBannerIDPhone;
}

// ---- Plugin bridge -----------------------------------------------------------------------------

void KVMediationHelper::Initialize(bool isEuropeanUser, bool isCcpaOptOut, const std::string& smaatoPublisherId)
{
    sdk::ads::AndroidClasses::CallStatic(JavaClassName, "initialize", {isEuropeanUser, isCcpaOptOut, smaatoPublisherId});
}

void KVMediationHelper::FinishMediationInitialization()
{
    sdk::ads::AndroidClasses::CallStatic(JavaClassName, "finishInitialization", {});
}

void KVMediationHelper::EnableTestDevices() { sdk::ads::AndroidClasses::CallStatic(JavaClassName, "enableTestDevice", {}); }

// ---- Life ----------------------------------------------------------------------------------------

AdmobMediation::AdmobMediation(std::shared_ptr<AdsConfig> config) : _config(config ? std::move(config) : std::make_shared<AdsConfig>())
{
    ConsentManager* manager = ConsentManager::Instance();
    if (!manager) return;
    consent = manager;
    // Both handlers capture the raw this pointer, so the tokens must be removed before the object
    // goes; the destructor does that. Given and withdrawn share one handler because it reads the
    // consent flag afresh.
    withdrawnToken = manager->OnConsentWithdrawn.Add([this](ConsentType type) { OnConsentChanged(type); });
    givenToken = manager->OnConsentGiven.Add([this](ConsentType type) { OnConsentChanged(type); });
}

AdmobMediation::~AdmobMediation()
{
    // Stops a creation that is waiting for a frame. The counter is held by shared pointer, so the
    // waiting routine can still read it after this object is gone.
    ++*creationRun;
    Unsubscribe();
}

std::string AdmobMediation::MediationName() const { return "AdMobMediation v6.0.0 + AmazonSDK v1.3.0"; }

void AdmobMediation::Initialize()
{
    // Read once and kept, since later consent changes reuse this value.
    european = ConsentUtilities::IsEuropeanUser();
    sdk::ads::Simulator::SetPixelsPerDp(Native::ConvertDPToPixels(1.0f));
    PassGdprConsentToAdapters(european, CurrentConsent());
    RunGuarded("adapter start", [&] { InitializeAdapters(european); });
    RunGuarded("SDK start", [&] { PlatformInitialize(); });
}

void AdmobMediation::PassGdprConsentToAdapters(bool isEuropeanUser, bool hasConsent)
{
    using sdk::ads::Adapters;
    RunGuarded("AppLovin consent", [&] { Adapters::AppLovinSetHasUserConsent(hasConsent); });
    // Each adapter has its own guard, so a throw here still lets those below receive their values.
    // For a European user without consent, Tapjoy gets true and "0", and InMobi gets "false" and
    // "1".
    RunGuarded("Tapjoy consent", [&] {
        Adapters::TapjoySetSubjectToGdpr(isEuropeanUser);
        Adapters::TapjoySetUserConsent(hasConsent ? "1" : "0");
    });
    RunGuarded("InMobi consent", [&] {
        Adapters::InMobiUpdateGdprConsent({{"gdpr_consent_available", hasConsent ? "true" : "false"},
                                           {"gdpr", isEuropeanUser ? "1" : "0"}});
    });
    RunGuarded("Unity Ads consent", [&] { Adapters::UnityAdsSetGdprConsentMetaData(hasConsent); });
    // Outside Europe the stored consent is cleared, not set to a refusal.
    RunGuarded("Fyber consent", [&] {
        if (isEuropeanUser) Adapters::FyberSetGdprConsent(hasConsent);
        else Adapters::FyberClearGdprConsentData();
    });
}

void AdmobMediation::InitializeAdapters(bool isEuropeanUser)
{
    // Guarded separately, so that a failure in Amazon does not keep the plugin from starting.
    RunGuarded("Amazon start", [&] { InitializeAmazon(isEuropeanUser); });
    // The plugin expects an opt-out, the reverse of consent: no consent, or no consent module, is
    // passed as true.
    KVMediationHelper::Initialize(isEuropeanUser, !CurrentConsent(), _config->SmaatoPublisherId);
}

void AdmobMediation::InitializeAmazon(bool isEuropeanUser)
{
    if (!RunsOnAndroidDevice()) return;
    // Test mode starts Amazon with the test key even when no AmazonId is configured; with an id,
    // the start below follows.
    if (_config->IsAmazonTestModeEnabled) sdk::ads::AmazonAds::Initialize(AdsBuildSettings::AmazonTestAppKey(), true);
    if (_config->AmazonId.empty()) return;
    sdk::ads::AmazonAds::Initialize(_config->AmazonId, false);
    sdk::ads::AmazonAds::EnableTesting(_config->IsAmazonTestModeEnabled);
    sdk::ads::AmazonAds::EnableLogging(_config->IsAmazonTestModeEnabled);
    PassAmazonConsent(isEuropeanUser, CurrentConsent());
}

void AdmobMediation::PassAmazonConsent(bool isEuropeanUser, bool hasConsent)
{
    // For users outside Europe no status is set at all, which differs from an explicit no.
    if (!isEuropeanUser || !RunsOnAndroidDevice() || _config->AmazonId.empty()) return;
    RunGuarded("Amazon consent", [&] {
        sdk::ads::AmazonAds::SetConsentStatus(hasConsent ? sdk::ads::AmazonConsentStatus::ExplicitYes
                                                         : sdk::ads::AmazonConsentStatus::ExplicitNo);
    });
}

void AdmobMediation::PlatformInitialize()
{
    // The completion arrives on the SDK's thread and touches nothing of this object.
    sdk::ads::MobileAds::Initialize([](const sdk::ads::AdapterStatusMap& adapters) {
        // The guard keeps an exception from escaping into the SDK's thread.
        RunGuarded("plugin finish", [] { KVMediationHelper::FinishMediationInitialization(); });
        int ready = 0;
        for (const auto& [name, state] : adapters) ready += state == sdk::ads::AdapterState::Ready ? 1 : 0;
        (void)ready;   // the adapters' states are walked but not reported
    });
}

void AdmobMediation::OnFinishMediationInitialization() { KVMediationHelper::FinishMediationInitialization(); }

// ---- Consent changes -------------------------------------------------------------------------

void AdmobMediation::OnConsentChanged(ConsentType type)
{
    const bool hasConsent = CurrentConsent();
    // A GDPR change refreshes the adapters and Amazon; other types take the CCPA path.
    if (type == ConsentType::Gdpr) {
        PassGdprConsentToAdapters(european, hasConsent);
        PassAmazonConsent(european, hasConsent);
        return;
    }
    UpdateCcpaConsentOnAdapters(hasConsent);
}

void AdmobMediation::UpdateCcpaConsentOnAdapters(bool hasConsent)
{
    using sdk::ads::Adapters;
    RunGuarded("AppLovin consent", [&] { Adapters::AppLovinSetHasUserConsent(hasConsent); });
    // An empty list lifts the restriction, while "LDU" turns on limited data use.
    RunGuarded("Audience Network options", [&] {
        if (hasConsent) Adapters::AudienceNetworkSetDataProcessingOptions({}, 0, 0);
        else Adapters::AudienceNetworkSetDataProcessingOptions({"LDU"}, 0, 0);
    });
    RunGuarded("plugin CCPA", [&] { PlatformSpecificCcpaConsent(hasConsent); });
}

void AdmobMediation::PlatformSpecificCcpaConsent(bool hasConsent)
{
    sdk::ads::AndroidClasses::Construct(KVMediationHelper::JavaClassName);
    // Negated because the plugin takes an opt-out: consent true is sent as false.
    sdk::ads::AndroidClasses::CallStatic(KVMediationHelper::JavaClassName, "updateCCPA", {!hasConsent});
}

// ---- Units -----------------------------------------------------------------------------------

std::uint64_t AdmobMediation::BeginCreation() { return ++*creationRun; }

// The check copies the counter's shared pointer and not this, so it may outlive the mediation. Say
// a creation runs as number 1: a recreate raises the counter to 2, and its own CreateAdUnits to 3.
// The first routine then compares 3 with 1 and stops.
std::function<bool()> AdmobMediation::CreationCheck(std::uint64_t run) const
{
    return [counter = creationRun, run] { return counter->load() == run; };
}

engine::Routine AdmobMediation::CreateAdUnits(bool areAdsAllowed)
{
    const std::function<bool()> current = CreationCheck(BeginCreation());
    // A local copy, because the routine reads the configuration without relying on the member, and
    // the interstitial's creator keeps it for later loads.
    const std::shared_ptr<AdsConfig> config = _config;
    creating = true;
    if (areAdsAllowed) {
        footerBanner = MakeUnit<IBannerUnit>("banner", [&] {
            return AdmobBanner::Create(std::make_shared<AdmobBannerClient>(config->BannerUnitId, config->AmazonFooterId), 0, 0);
        }, [] { return std::make_shared<EmptyBanner>(); });
        co_await engine::EndOfFrame{};
        // During the wait the mediation may have been destroyed, or a newer creation may have
        // taken over the unit fields, so no member may be touched before this check. The same
        // holds after each wait below.
        if (!current()) co_return;
        mediumRect = MakeUnit<IMrecUnit>("medium rectangle", [&] {
            return AdmobMrec::Create(std::make_shared<AdmobMrecClient>(config->MrecUnitId), 0, 0);
        }, [] { return std::make_shared<EmptyBanner>(); });
        co_await engine::EndOfFrame{};
        if (!current()) co_return;
        interstitial = MakeUnit<IInterstitialUnit>("interstitial", [&] {
            // Captured by value, unlike the lambdas around it: the unit keeps this creator and
            // calls it again for each load, long after this routine has ended.
            return AdmobInterstitial::Create([config] {
                return std::make_shared<AdmobInterstitialClient>(config->InterstitialId, config->AmazonInterstitialId);
            });
        }, [] { return std::make_shared<EmptyInterstitial>(); });
    } else {
        footerBanner = std::make_shared<EmptyBanner>();
        mediumRect = std::make_shared<EmptyBanner>();
        interstitial = std::make_shared<EmptyInterstitial>();
    }
    // The rewarded unit is made on both branches, whatever areAdsAllowed says; the setting tested
    // here decides whether a frame is waited for first.
    if (config->IsRewardedVideoEnabled) {
        co_await engine::EndOfFrame{};
        if (!current()) co_return;
    }
    rewardedVideo = MakeRewardedUnit<AdmobRewardedClient>(config);
    // Reached when the routine ran to its end. A stopped one leaves the flag alone, since it may
    // belong to a newer creation.
    creating = false;
}

engine::Routine AdmobMediation::RecreateAdUnits(bool areAdsAllowed)
{
    BeginCreation();   // a creation under way stops at its next step
    DestroyAdUnits();
    co_await CreateAdUnits(areAdsAllowed);
}

void AdmobMediation::DestroyAdUnits()
{
    // The unit pointers are kept, so the getters go on returning the destroyed units. A pointer is
    // null here when creation never got that far.
    creating = false;
    if (footerBanner) footerBanner->DestroyAdUnit();
    if (mediumRect) mediumRect->DestroyAdUnit();
    if (rewardedVideo) rewardedVideo->DestroyAdUnit();
    if (interstitial) interstitial->DestroyAdUnit();
}

void AdmobMediation::Cleanup()
{
    // Comes before the destruction, so that a waiting creation cannot add live units after the
    // cleanup.
    BeginCreation();
    DestroyAdUnits();
    Unsubscribe();
}

void AdmobMediation::Unsubscribe()
{
    if (ConsentManager* manager = consent.Get()) {
        manager->OnConsentWithdrawn.Remove(withdrawnToken);
        manager->OnConsentGiven.Remove(givenToken);
    }
    // Emptying the handle makes a second call harmless, as when the destructor follows a Cleanup.
    // The null check above covers a consent manager that is already gone.
    consent.Reset();
}

} // namespace korvet
