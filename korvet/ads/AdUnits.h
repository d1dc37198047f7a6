#pragma once

// The ad units as the ads module sees them: the footer banner, the medium rectangle, the
// interstitial and the rewarded unit, and the callbacks of a rewarded show. Units are shared
// objects (std::shared_ptr); a destroyed unit is inert: it reads an empty id and no adapter,
// shows nothing and reports nothing. Main thread unless a member says otherwise.

#include "engine/math/Vector2.h"

#include <functional>
#include <optional>
#include <string>

namespace korvet {

class IAdMediationUnit {
public:
    virtual ~IAdMediationUnit() = default;
    virtual std::string AdUnitId() const = 0;   // "" without a client
    virtual bool IsLoaded() const = 0;
    virtual void DestroyAdUnit() = 0;
};

class IAdTypeSizeInfo {
public:
    virtual ~IAdTypeSizeInfo() = default;
    virtual engine::Vector2 AdSizeInPixels() const = 0;   // x the width, y the height
    virtual engine::Vector2 AdSizeInDp() const = 0;
};

class ITimerBasedAdUnit {
public:
    virtual ~ITimerBasedAdUnit() = default;
    virtual void PauseTimers() = 0;
    virtual void ResumeTimers() = 0;
};

class IBannerUnit : public virtual IAdMediationUnit, public virtual IAdTypeSizeInfo, public virtual ITimerBasedAdUnit {
public:
    virtual bool CurrentlyVisible() const = 0;
    virtual std::optional<std::string> LatestAdResponseInfo() const = 0;   // none without a client
    virtual void SetPositionToTop() = 0;
    virtual void SetPositionToBottom() = 0;
    // True only when the visibility changed.
    virtual bool SetVisibility(bool setToVisible) = 0;
};

class IMrecUnit : public virtual IAdMediationUnit, public virtual IAdTypeSizeInfo, public virtual ITimerBasedAdUnit {
public:
    virtual bool CurrentlyVisible() const = 0;
    // Screen pixels from the top-left corner; transposed, the point is the advert's centre.
    virtual void SetPosition(int x, int y, bool shouldTransposePivotOnTopLeft) = 0;
    virtual void SetPositionBasedOnPercentage(float horizontalPercentageFromLeft, float verticalPercentageFromTop) = 0;
    virtual std::optional<std::string> LatestAdResponseInfo() const = 0;
    virtual bool SetVisibility(bool state) = 0;
};

class IInterstitialUnit : public virtual IAdMediationUnit {
public:
    virtual std::optional<std::string> LatestAdResponseInfo() const = 0;
    // True when the SDK was asked to show the advert; the action then runs exactly once, when it
    // closes or fails to show. On false the action is not kept and the caller ends on its own.
    virtual bool Show(std::function<void()> onCloseInterstitial) = 0;
};

// What a rewarded show reports; every field may be empty. All run on the main thread.
struct RewardedAdCallbacks {
    std::function<void(bool isFast)> OnAdShown;      // the advert opened
    std::function<void()> OnRewardUser;              // closed with the reward earned
    std::function<void()> OnAdCanceled;              // closed without it
    std::function<void(bool isFast)> OnAdClosed;     // closed (or failed to show); before the two above
    std::function<void()> OnFastAdFailed;            // a fast advert timed out, failed to load or to show
    std::function<void()> OnFastAdRequested;         // a fast request starts (inside Show)
};

class IRewardedUnit : public virtual IAdMediationUnit {
public:
    virtual std::optional<std::string> MediationAdapterClassName() const = 0;
    // True when a show (or a fast request) started; the callbacks are kept only then.
    virtual bool Show(RewardedAdCallbacks rewardedAdCallbacks) = 0;
};

} // namespace korvet
