/*
 * Decides when a banner unit is visible from two independent facts: the wish set by Show and
 * cleared by Hide, and the list of held bans. SoftHide takes the banner off screen without
 * touching the wish, which is how a ban can end and bring it back through Show. Shown and hidden
 * notifications go out only when the unit's SetVisibility returns true. A wrapper without a unit
 * answers with false, an empty id or zero sizes.
 */
#include "korvet/adsmodule/BannerAds.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "korvet/native/Native.h"

#include <algorithm>
#include <cmath>

namespace korvet {

// ---- ABannerAd ----------------------------------------------------------------------------------

bool ABannerAd::HoldsBan(const AdVisibilityBan& ban) const
{
    // Bans are compared by address, so an equal copy does not match. The caller has to pass the
    // same object to lift a ban and keep it alive while it is held.
    return std::find(_visibilityBans.begin(), _visibilityBans.end(), &ban) != _visibilityBans.end();
}

void ABannerAd::AddVisibilityBan(const AdVisibilityBan& ban)
{
    if (!HoldsBan(ban)) _visibilityBans.push_back(&ban);
    if (UnitBasedTimerBasedAdUnit) UnitBasedTimerBasedAdUnit->PauseTimers();
    // Hide would clear the wish, and the banner would not return when the ban is lifted.
    SoftHide();
}

void ABannerAd::RemoveVisibilityBan(const AdVisibilityBan& ban)
{
    std::erase(_visibilityBans, &ban);
    if (!_visibilityBans.empty()) return;   // the timers stay paused while any ban is held
    if (UnitWantsToBeShown) Show();
    if (UnitBasedTimerBasedAdUnit) UnitBasedTimerBasedAdUnit->ResumeTimers();
}

void ABannerAd::RemoveAllVisibilityBans()
{
    // Works on a copy because each call erases from the member list. With three bans held, the
    // first two calls return early and only the third can show the banner.
    const std::vector<const AdVisibilityBan*> held = _visibilityBans;
    for (const AdVisibilityBan* ban : held) RemoveVisibilityBan(*ban);
}

void ABannerAd::ShowAdUnitIfItWantsToBeShown()
{
    if (UnitWantsToBeShown) Show();
}

// ---- FooterAd -----------------------------------------------------------------------------------

FooterAd::FooterAd(std::shared_ptr<IBannerUnit> bannerUnit) : ABannerAd(bannerUnit), _bannerUnit(std::move(bannerUnit)) {}

bool FooterAd::Show()
{
    // Recorded before the ban check, so a request refused now is met when the last ban goes.
    UnitWantsToBeShown = true;
    if (!IsAdUnitAllowedToBeShown() || !_bannerUnit) return false;
    if (!_bannerUnit->SetVisibility(true)) return false;
    OnAdShown.Invoke();
    return true;
}

void FooterAd::Hide()
{
    UnitWantsToBeShown = false;
    SoftHide();
}

void FooterAd::SoftHide()
{
    if (_bannerUnit && _bannerUnit->SetVisibility(false)) OnAdHidden.Invoke();
}

void FooterAd::SetPositionOnTop()
{
    if (_bannerUnit) _bannerUnit->SetPositionToTop();
}

void FooterAd::SetPositionOnBottom()
{
    if (_bannerUnit) _bannerUnit->SetPositionToBottom();
}

bool FooterAd::IsAvailable() const { return _bannerUnit && _bannerUnit->IsLoaded(); }
std::string FooterAd::AdUnitId() const { return _bannerUnit ? _bannerUnit->AdUnitId() : std::string(); }
engine::Vector2 FooterAd::SizeInPixels() const { return _bannerUnit ? _bannerUnit->AdSizeInPixels() : engine::Vector2{}; }
engine::Vector2 FooterAd::SizeInDp() const { return _bannerUnit ? _bannerUnit->AdSizeInDp() : engine::Vector2{}; }

// ---- MrecAd -------------------------------------------------------------------------------------

MrecAd::MrecAd(std::shared_ptr<IMrecUnit> mrecUnit) : ABannerAd(mrecUnit), _mrecUnit(std::move(mrecUnit)) {}

bool MrecAd::Show()
{
    UnitWantsToBeShown = true;
    if (!IsAdUnitAllowedToBeShown() || !_mrecUnit) return false;
    if (!_mrecUnit->SetVisibility(true)) return false;
    OnAdShown.Invoke();
    return true;
}

bool MrecAd::Show(int x, int y, bool shouldTransposePivotToTopLeft)
{
    // An unloaded unit is refused before the wish is recorded, unlike in Show() without arguments.
    if (!IsAvailable()) return false;
    if (!Show()) return false;
    const int height = engine::Screen::Height();
    // Turns a distance from the bottom into one from the top: on a screen 1920 high, y = 300 gives
    // 1620. The editor takes the same distance negated, -1620.
    const int fromTop = Native::IsEditor() ? y - height : height - y;
    _mrecUnit->SetPosition(x, fromTop, shouldTransposePivotToTopLeft);
    return true;
}

bool MrecAd::Show(const engine::RectTransform& placeholder, bool isCanvasOverlay)
{
    if (!IsAvailable()) return false;
    engine::Vector3 point = placeholder.Position();
    // A position on an overlay canvas is already in screen pixels; other canvases need projecting.
    // Without a main camera the position is used as it is.
    if (!isCanvasOverlay) {
        if (const engine::Camera* camera = engine::Camera::Main()) point = camera->WorldToScreenPoint(point);
    }
    // Fractions are dropped toward zero, so 10.9 becomes 10.
    return Show(static_cast<int>(std::trunc(point.x)), static_cast<int>(std::trunc(point.y)), true);
}

bool MrecAd::Show(engine::Vector2 offset, bool pivotOnTopLeft)
{
    // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    return Show(static_cast<int>(std::nearbyint(offset.x)), static_cast<int>(std::nearbyint(offset.y)), pivotOnTopLeft);
}

void MrecAd::Hide()
{
    UnitWantsToBeShown = false;
    SoftHide();
}

void MrecAd::SoftHide()
{
    if (_mrecUnit && _mrecUnit->SetVisibility(false)) OnAdHidden.Invoke();
}

bool MrecAd::IsAvailable() const { return _mrecUnit && _mrecUnit->IsLoaded(); }
std::string MrecAd::AdUnitId() const { return _mrecUnit ? _mrecUnit->AdUnitId() : std::string(); }
engine::Vector2 MrecAd::SizeInPixels() const { return _mrecUnit ? _mrecUnit->AdSizeInPixels() : engine::Vector2{}; }
engine::Vector2 MrecAd::SizeInDp() const { return _mrecUnit ? _mrecUnit->AdSizeInDp() : engine::Vector2{}; }

} // namespace korvet
