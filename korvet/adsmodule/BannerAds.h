#pragma once

// The two banner placements over the mediation's banner units: the footer banner at the screen's
// edge and the 300 x 250 medium rectangle beside popups. Each adds the game's wish to have the
// banner shown and a set of visibility bans: a banner is on screen only while it is wished for and
// no ban is held; lifting the last ban shows it again when it is still wished for. A wrapper does
// not own its unit (the mediation does). Main thread only.

#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "korvet/ads/AdUnits.h"
#include "korvet/adsmodule/AdVisibilityBan.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class RectTransform;
}

namespace korvet {

// What every placement offers: its unit id and its shown and hidden notifications.
class IAdWrapper {
public:
    virtual ~IAdWrapper() = default;
    virtual std::string AdUnitId() const = 0;
    engine::Event<> OnAdShown;
    engine::Event<> OnAdHidden;
};

class ABannerAd : public IAdWrapper {
public:
    explicit ABannerAd(std::shared_ptr<ITimerBasedAdUnit> timers) : UnitBasedTimerBasedAdUnit(std::move(timers)) {}

    virtual bool Show() = 0;
    virtual void SoftHide() = 0;

    bool IsAdUnitAllowedToBeShown() const { return _visibilityBans.empty(); }
    // Adding a held ban changes nothing in the set; the timers pause and the banner hides anyway.
    void AddVisibilityBan(const AdVisibilityBan& ban);
    // When the set becomes (or stays) empty the banner shows again if wished and the timers resume.
    void RemoveVisibilityBan(const AdVisibilityBan& ban);
    void RemoveAllVisibilityBans();
    void ShowAdUnitIfItWantsToBeShown();
    bool HoldsBan(const AdVisibilityBan& ban) const;
    const std::vector<const AdVisibilityBan*>& VisibilityBans() const { return _visibilityBans; }

    std::shared_ptr<ITimerBasedAdUnit> UnitBasedTimerBasedAdUnit;
    bool UnitWantsToBeShown = false;

protected:
    std::vector<const AdVisibilityBan*> _visibilityBans;   // by identity, in the order added
};

class FooterAd : public ABannerAd {
public:
    explicit FooterAd(std::shared_ptr<IBannerUnit> bannerUnit);

    bool Show() override;
    void Hide();
    void SoftHide() override;
    void SetPositionOnTop();
    void SetPositionOnBottom();
    bool IsAvailable() const;
    std::string AdUnitId() const override;
    engine::Vector2 SizeInPixels() const;
    engine::Vector2 SizeInDp() const;
    const std::shared_ptr<IBannerUnit>& Unit() const { return _bannerUnit; }

private:
    std::shared_ptr<IBannerUnit> _bannerUnit;
};

class MrecAd : public ABannerAd {
public:
    explicit MrecAd(std::shared_ptr<IMrecUnit> mrecUnit);

    bool Show() override;
    // y counts from the bottom of the screen in pixels; the unit takes it from the top.
    bool Show(int x, int y, bool shouldTransposePivotToTopLeft);
    // At the placeholder's screen position (through the main camera unless it is an overlay canvas).
    bool Show(const engine::RectTransform& placeholder, bool isCanvasOverlay);
    bool Show(engine::Vector2 offset, bool pivotOnTopLeft);   // rounded, halves to even
    void Hide();
    void SoftHide() override;
    bool IsAvailable() const;
    std::string AdUnitId() const override;
    engine::Vector2 SizeInPixels() const;
    engine::Vector2 SizeInDp() const;
    const std::shared_ptr<IMrecUnit>& Unit() const { return _mrecUnit; }

private:
    std::shared_ptr<IMrecUnit> _mrecUnit;
};

} // namespace korvet
