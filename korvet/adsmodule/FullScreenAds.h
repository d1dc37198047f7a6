#pragma once

// The two full-screen placements. InterstitialAd decides by pacing gates (a probability, usage
// minimums, a minimum spacing) whether an interstitial may show at a pacing point and always ends
// with the caller's continuation, exactly once. RewardedAd shows a rewarded video, or, when none is
// loaded and a fast-rewarded unit is configured, requests one on demand behind a loading screen.
// Both raise OnAdShown and OnAdHidden, on which the ads module bans the banners. Main thread only.

#include "korvet/ads/AdUnits.h"
#include "korvet/ads/AdsConfig.h"
#include "korvet/adsmodule/BannerAds.h"
#include "korvet/adsmodule/CustomInterstitialShowEvents.h"

#include "engine/core/Handle.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class GameObject;
}

namespace korvet {

class ICustomEventLib;

class InterstitialAd : public IAdWrapper {
public:
    InterstitialAd(std::shared_ptr<IInterstitialUnit> interstitialAdUnit, const ICustomEventLib* customEvents,
                   std::shared_ptr<AdsConfig> adsConfig);

    bool Show(InterstitialShowEvent eventName, std::function<void()> onClose);
    bool Show(float probability, std::function<void()> onClose);
    bool Show(const std::string& eventName, std::function<void()> onClose);
    bool IsAllowedToShowInterstitial(float probability) const;
    bool ShowInterstitialInternal(std::function<void()> onClose);
    static bool IsBelowProbability(float probability);
    std::string AdUnitId() const override;
    const std::shared_ptr<IInterstitialUnit>& Unit() const { return _interstitialAdUnit; }
    CustomInterstitialShowEvents& EventCounters() { return _customInterstitialShowEvents; }

private:
    std::shared_ptr<IInterstitialUnit> _interstitialAdUnit;
    CustomInterstitialShowEvents _customInterstitialShowEvents;
    std::shared_ptr<AdsConfig> _adsConfig;
    const ICustomEventLib* _customEvents;
    // When the last interstitial started, on the monotonic clock (a clock set back changes nothing).
    double _interstitialLastShowTime;
};

// The fast-rewarded loading screen: an inactive copy of its template, shown while an on-demand
// rewarded advert loads.
class AdsUi {
public:
    explicit AdsUi(const std::string& templateName);
    ~AdsUi();
    AdsUi(const AdsUi&) = delete;
    AdsUi& operator=(const AdsUi&) = delete;
    void ShowLoadingScreen();
    void HideLoadingScreen();
    bool IsLoadingScreenShown() const;

private:
    engine::Handle<engine::GameObject> _loadingScreen;
};

class RewardedAd : public IAdWrapper {
public:
    struct RewardedActions {
        std::function<void()> OnRewardUser;
        std::function<void()> OnAdCancelled;
        std::function<void(bool isFast)> OnAdShown;
        std::function<void(bool isFast)> OnAdClosed;
        std::function<void()> OnFastAdFailed;
    };

    RewardedAd(std::shared_ptr<IRewardedUnit> rewardedUnit, std::shared_ptr<AdsUi> adsUi);

    bool Show(RewardedActions actions);
    bool IsAvailable() const;
    std::string AdUnitId() const override;
    const std::shared_ptr<IRewardedUnit>& Unit() const { return _rewardedUnit; }

private:
    std::shared_ptr<IRewardedUnit> _rewardedUnit;
    std::shared_ptr<AdsUi> _adsUi;
};

} // namespace korvet
