#pragma once

// The mediation layer: the ads SDK, its adapters and Amazon header bidding behind IAdsMediation.
// AdmobMediation starts the SDK and the adapters with the player's consent turned into each
// adapter's privacy signals (taken from the consent module at start and after every change),
// starts Amazon, and creates, recreates and destroys the four ad units: real ones, or the null
// units while ads are not allowed.
//
// Failures of the SDK, an adapter or the Android plugin class are logged and the start goes on.
// One unit creation runs at a time: a recreate or a cleanup stops a creation under way. Destroyed
// units stay readable until replaced, and are inert. Main thread.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "korvet/ads/AdUnits.h"
#include "korvet/ads/AdsConfig.h"
#include "korvet/privacy/ConsentProviders.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace korvet {

class ConsentManager;

class IAdsMediation {
public:
    virtual ~IAdsMediation() = default;
    virtual void Initialize() = 0;                                  // once per mediation
    virtual engine::Routine CreateAdUnits(bool areAdsAllowed) = 0;  // across several frames
    virtual std::shared_ptr<IBannerUnit> FooterBanner() const = 0;  // null before the creation
    virtual std::shared_ptr<IMrecUnit> MediumRect() const = 0;
    virtual std::shared_ptr<IInterstitialUnit> Interstitial() const = 0;
    virtual std::shared_ptr<IRewardedUnit> RewardedVideo() const = 0;
    virtual std::string MediationName() const = 0;
    virtual engine::Routine RecreateAdUnits(bool areAdsAllowed) = 0;
    virtual void Cleanup() = 0;                                     // units destroyed, consent dropped
};

// Ad unit ids of one platform, as the test mediation builds them.
struct AmazonIds {
    std::string AmazonId, AmazonBannerIDPhone, AmazonBannerIDTablet, AmazonInterstitialID, AmazonIosContentUrl;
    std::string AmazonBannerIdBasedOnDevice() const;
};

struct AdUnitIds {
    std::string BannerAdUnit, MrecAdUnit, InterstitialAdUnit, RewardedAdUnit;
    AmazonIds Amazon;
};

// The static bridge to the Android-side plugin class.
class KVMediationHelper {
public:
    static constexpr const char* JavaClassName = "com.rozud.KVAdMobMediationInit";
    static void Initialize(bool isEuropeanUser, bool isCcpaOptOut, const std::string& smaatoPublisherId);
    static void FinishMediationInitialization();
    static void EnableTestDevices();
};

class AdmobMediation : public IAdsMediation {
public:
    explicit AdmobMediation(std::shared_ptr<AdsConfig> config);
    ~AdmobMediation() override;

    // ---- IAdsMediation ------------------------------------------------------------------------------
    std::string MediationName() const override;
    void Initialize() override;
    engine::Routine CreateAdUnits(bool areAdsAllowed) override;
    std::shared_ptr<IBannerUnit> FooterBanner() const override { return footerBanner; }
    std::shared_ptr<IMrecUnit> MediumRect() const override { return mediumRect; }
    std::shared_ptr<IInterstitialUnit> Interstitial() const override { return interstitial; }
    std::shared_ptr<IRewardedUnit> RewardedVideo() const override { return rewardedVideo; }
    engine::Routine RecreateAdUnits(bool areAdsAllowed) override;
    void Cleanup() override;

    // ---- Platform steps -----------------------------------------------------------------------------
    virtual void PlatformInitialize();
    virtual void OnFinishMediationInitialization();
    virtual void InitializeAdapters(bool isEuropeanUser);
    virtual void InitializeAmazon(bool isEuropeanUser);
    virtual void PlatformSpecificCcpaConsent(bool hasConsent);

    // The adapters' GDPR values for that user and consent, in their fixed order.
    static void PassGdprConsentToAdapters(bool isEuropeanUser, bool hasConsent);
    void UpdateCcpaConsentOnAdapters(bool hasConsent);

    const AdsConfig& Config() const { return *_config; }
    bool IsCreatingUnits() const { return creating; }

protected:
    // Amazon's consent status for a European user (the Android form; others set none).
    virtual void PassAmazonConsent(bool isEuropeanUser, bool hasConsent);
    void DestroyAdUnits();
    // A new creation; earlier ones stop at their next step. The check says whether `run` is current.
    std::uint64_t BeginCreation();
    std::function<bool()> CreationCheck(std::uint64_t run) const;
    // Makes a unit; a failure is logged and the null unit takes its place.
    template <class Unit, class Make, class Fallback>
    static std::shared_ptr<Unit> MakeUnit(const char* name, Make make, Fallback fallback);

    std::shared_ptr<AdsConfig> _config;
    std::shared_ptr<IBannerUnit> footerBanner;
    std::shared_ptr<IMrecUnit> mediumRect;
    std::shared_ptr<IInterstitialUnit> interstitial;
    std::shared_ptr<IRewardedUnit> rewardedVideo;
    std::shared_ptr<std::atomic<std::uint64_t>> creationRun = std::make_shared<std::atomic<std::uint64_t>>(0);
    bool creating = false;

private:
    void OnConsentChanged(ConsentType type);
    void Unsubscribe();
    engine::Handle<ConsentManager> consent;
    engine::EventToken givenToken = 0, withdrawnToken = 0;
    bool european = false;
};

// Runs `step`, logging a failure instead of letting it stop the caller.
void RunGuarded(const char* what, const std::function<void()>& step);
bool CurrentConsent();   // the consent module's consent flag, false without a module

template <class Unit, class Make, class Fallback>
std::shared_ptr<Unit> AdmobMediation::MakeUnit(const char* name, Make make, Fallback fallback)
{
    std::shared_ptr<Unit> unit;
    RunGuarded(name, [&] { unit = make(); });
    return unit ? unit : fallback();
}

} // namespace korvet
