#pragma once

// The null-object units: they stand in for the footer banner, the medium rectangle and the
// interstitial while ads are not allowed, and for the rewarded unit while rewarded video is off.
// Every operation answers at once and calls nothing; they show nothing and report nothing.

#include "korvet/ads/AdUnits.h"

namespace korvet {

class EmptyBanner : public IMrecUnit, public IBannerUnit {
public:
    std::string AdUnitId() const override { return "EmptyBanner"; }
    bool IsLoaded() const override { return false; }
    void DestroyAdUnit() override {}
    engine::Vector2 AdSizeInPixels() const override { return {0.0f, 0.0f}; }
    engine::Vector2 AdSizeInDp() const override { return {0.0f, 0.0f}; }
    void PauseTimers() override {}
    void ResumeTimers() override {}
    bool CurrentlyVisible() const override { return false; }
    std::optional<std::string> LatestAdResponseInfo() const override { return "EmptyBanner"; }
    void SetPositionToTop() override {}
    void SetPositionToBottom() override {}
    bool SetVisibility(bool) override { return false; }
    void SetPosition(int, int, bool) override {}
    void SetPositionBasedOnPercentage(float, float) override {}
};

class EmptyInterstitial : public IInterstitialUnit {
public:
    std::string AdUnitId() const override { return "EmptyInterstitial"; }
    bool IsLoaded() const override { return false; }
    void DestroyAdUnit() override {}
    std::optional<std::string> LatestAdResponseInfo() const override { return "EmptyInterstitial"; }
    bool Show(std::function<void()>) override { return false; }   // the close action is not called
};

class EmptyRewarded : public IRewardedUnit {
public:
    std::string AdUnitId() const override { return "EmptyRewarded"; }
    bool IsLoaded() const override { return false; }
    void DestroyAdUnit() override {}
    std::optional<std::string> MediationAdapterClassName() const override { return "EmptyRewarded"; }
    bool Show(RewardedAdCallbacks) override { return false; }      // no callback is raised
};

} // namespace korvet
