#pragma once

// The advertising module: the single door through which the game reaches adverts. It resolves the
// ads configuration, waits for the VIP module (when given) and the tracking-permission gate to
// finish (in any status), has the mediation create the four ad units, wraps them in the placement
// wrappers (FooterAd, MrecAd, InterstitialAd, RewardedAd) with the default bans between them and
// publishes them through the static accessors. It owns the ad statistics.
//
// Adverts are switched off (the units rebuilt as empty ones, rewarded kept) while the inventory
// holds "item_no_ads" or VIP gives no ads, and switched on again when that ends. A rebuild runs
// only when that answer changes, one at a time, and waits until no full-screen advert is open;
// the game's wish to show the footer and the bans of popups and panels pass to the new wrappers.
// The GDPR ban follows the recorded consent answer whenever wrappers are built. A fatal set-up
// failure (no mediation for the platform) sets Error. Main thread only.

#include "korvet/ads/AdsConfig.h"
#include "korvet/adsmodule/AdVisibilityBan.h"
#include "korvet/adsmodule/AdsStats.h"
#include "korvet/adsmodule/BannerAds.h"
#include "korvet/adsmodule/FullScreenAds.h"
#include "korvet/core/config/KorvetConfig.h"
#include "korvet/core/modules/ModuleStatus.h"
#include "korvet/core/modules/PersistentSingleton.h"
#include "korvet/privacy/ConsentProviders.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvet {

class AppDeclinationAndroid;
class AppDeclinationIOS;
class AppDeclinationManager;
class IAdsMediation;
class ICustomEventLib;
class IInventory;
class IRemoteConfigSystem;
class IVipStatus;

// A service the module reads but does not own. When it is an engine object it may be destroyed
// first (at shut-down); then it reads null.
template <class T>
class Dependency {
public:
    Dependency() = default;
    Dependency(T* service) : service(service), object(const_cast<engine::Object*>(dynamic_cast<const engine::Object*>(service)))
    {
        isObject = object.Get() != nullptr;
    }
    T* Get() const { return !service || (isObject && !object.Get()) ? nullptr : service; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    T* service = nullptr;
    engine::Handle<engine::Object> object;
    bool isObject = false;
};

class Ads : public PersistentSingleton<Ads>, public IModuleStatus, public IModuleStatusSetter {
public:
    static constexpr const char* ItemNoAds = "item_no_ads";

    Ads();
    ~Ads() override;

    // ---- Static accessors: the wrappers of the single instance (created on first use); null
    //      until the module has built them. ---------------------------------------------------------
    static FooterAd* Footer();
    static MrecAd* Mrec();
    static InterstitialAd* Interstitial();
    static RewardedAd* Rewarded();

    // ---- Module ------------------------------------------------------------------------------------
    // The module's initialization action; returns at once, the rest runs on a routine.
    // The two app configurations must outlive the module (the start-up's, or a test's).
    void Initialize(const AppDeclinationAndroid& android, const AppDeclinationIOS& ios, IRemoteConfigSystem* remoteConfigSystem,
                    IVipStatus* vipStatus, IInventory* inventory, const ICustomEventLib* customEvents,
                    const IModuleStatus* attManager, std::optional<KorvetConfig> korvetConfig);
    ModuleStatus Status() const override { return status; }
    bool UseInternalStatus() const override { return true; }
    void SetStatusFromOutside(ModuleStatus) override;   // throws: the module keeps its own status

    // The resolved configuration: the platform's unit ids, the switches and the remote record
    // (its defaults when the record is absent or does not read).
    static std::shared_ptr<AdsConfig> FillConfig(const AppDeclinationManager& declinationManager,
                                                 const IRemoteConfigSystem* remoteConfigSystem);
    static std::shared_ptr<AdsConfig> FillConfig(const AppDeclinationAndroid& android, const AppDeclinationIOS& ios,
                                                 const IRemoteConfigSystem* remoteConfigSystem);

    AdsStats& Stats() { return *stats; }
    const std::shared_ptr<AdsConfig>& Config() const { return config; }
    bool AreAdsAllowed() const { return !AreAdsDisabledByItem() && !AreAdsDisabledByVip(); }
    bool AreAdsDisabledByItem() const;
    bool AreAdsDisabledByVip() const;
    std::string MediationName() const;   // "No Mediation" when the mediation names none
    bool IsFooterVisible() const;
    bool IsMrecVisible() const;
    float FooterHeightInPixels() const;
    IAdsMediation* Mediation() const { return mediation.get(); }
    bool IsFullScreenAdShowing() const { return fullScreenShows > 0; }
    bool IsRebuilding() const { return rebuilding; }

    void AddVisibilityBanOnAds(const AdVisibilityBan& ban);
    void RemoveVisibilityBanOnAds(const AdVisibilityBan& ban);
    void AddSettingsBanOnAds() { AddVisibilityBanOnAds(_settingsAdVisibilityBan); }
    void RemoveSettingsBanOnAds() { RemoveVisibilityBanOnAds(_settingsAdVisibilityBan); }

    // Raised when wrappers have been built: at Ready and after every rebuild (layouts that leave
    // room for the footer read its height again).
    engine::Event<> WrappersBuilt;

    // Replaces the mediation with another (the debug page's test mediation) without new wrappers.
    void ReplaceMediation(std::shared_ptr<IAdsMediation> replacement);

    const AdVisibilityBan& MrecBan() const { return _mRecAdVisibilityBan; }
    const AdVisibilityBan& FullscreenBan() const { return _fullscreenAdVisibilityBan; }
    const AdVisibilityBan& GdprBan() const { return _gdprAdVisibilityBan; }

protected:
    void OnSingletonReady() override;
    void OnDestruction() override;

private:
    void ApplyRemoteConfig();
    engine::Routine WaitAndSetup();
    engine::Routine SetupMediation();
    void SetupAds();
    void FinalizeModule();
    void SetDefaultAdBans();
    void ApplyConsentBan();
    void OnAdsAllowedMaybeChanged();
    engine::Routine ReinitializeAds();
    void OnConsentGiven(ConsentType type);
    void OnConsentWithdrawn(ConsentType type);
    bool IsOwnBan(const AdVisibilityBan* ban) const;

    std::unique_ptr<AdsStats> stats;
    ModuleStatus status = ModuleStatus::WaitingInitialization;
    AdVisibilityBan _mRecAdVisibilityBan{"MRec is shown."};
    AdVisibilityBan _settingsAdVisibilityBan{"App in settings."};
    AdVisibilityBan _gdprAdVisibilityBan{"GDPR not accepted."};
    AdVisibilityBan _fullscreenAdVisibilityBan{"Another fullscreen ad playing"};
    std::shared_ptr<IAdsMediation> mediation;
    Dependency<IVipStatus> _vipStatus;
    Dependency<IInventory> _inventory;
    const ICustomEventLib* _customEvents = nullptr;
    Dependency<const IModuleStatus> _attManager;
    std::optional<KorvetConfig> _korvetConfig;
    const AppDeclinationAndroid* androidDeclination = nullptr;
    const AppDeclinationIOS* iosDeclination = nullptr;
    Dependency<IRemoteConfigSystem> remote;
    std::shared_ptr<AdsConfig> config;
    std::unique_ptr<FooterAd> footerAd;
    std::unique_ptr<MrecAd> mrecAd;
    std::unique_ptr<InterstitialAd> interstitialAd;
    std::unique_ptr<RewardedAd> rewardedAd;
    bool _showFooterOnInitialize = false;
    bool builtWithAdsAllowed = true;
    bool rebuilding = false;
    int fullScreenShows = 0;   // full-screen adverts open now (interstitial, rewarded)
    engine::EventToken inventoryToken = 0, vipToken = 0, configToken = 0, givenToken = 0, withdrawnToken = 0;
};

} // namespace korvet
