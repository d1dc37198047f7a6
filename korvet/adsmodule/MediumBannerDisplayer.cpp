/*
 * Works out where the medium rectangle goes for a popup and passes the position to the shared
 * wrapper. An offset from the screen's centre is made from the direction and the popup's size, or
 * taken from CustomBannerPosition, then turned into a corner position and truncated to whole
 * pixels. The sizes are read afresh on each call, so nothing is cached between shows.
 */
#include "korvet/adsmodule/MediumBannerDisplayer.h"

#include "engine/render/Screen.h"
#include "korvet/adsmodule/Ads.h"
#include "korvet/native/Native.h"

#include <cmath>

namespace korvet {

std::function<engine::Vector2()>& MediumBannerDisplayer::CanvasRatios()
{
    static std::function<engine::Vector2()> ratios;
    return ratios;
}

engine::Vector2 MediumBannerDisplayer::MediumRectBannerScreenSize()
{
    if (const MrecAd* mrec = Ads::Mrec()) return mrec->SizeInPixels();
    const float dp = Native::ScreenWidthInDP();
    // Pixels per dp, for example 1080 pixels over 360 dp gives 3 and a rectangle of 900 x 750. A
    // width of 0 dp gives a factor of 1 instead of a division by zero.
    const float f = dp > 0.0f ? static_cast<float>(engine::Screen::Width()) / dp : 1.0f;
    return {MiddleBannerWidth * f, MiddleBannerHeight * f};
}

engine::Vector2 MediumBannerDisplayer::MediumBannerPositionDirection() const
{
    switch (_mediumBannerPosition) {
    case MediumBannerPosition::TOP: return {0.0f, -1.0f};
    case MediumBannerPosition::RIGHT: return {1.0f, 0.0f};
    case MediumBannerPosition::BOTTOM: return {0.0f, 1.0f};
    case MediumBannerPosition::LEFT: return {-1.0f, 0.0f};
    // CUSTOM has no direction; TryToShow doesn't ask for one and uses CustomBannerPosition.
    case MediumBannerPosition::CUSTOM: break;
    }
    return {0.0f, 0.0f};
}

engine::Vector2 MediumBannerDisplayer::GetBuildTargetOffset(engine::Vector2 offset)
{
    const engine::Vector2 m = MediumRectBannerScreenSize();
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    // Half the screen less half the rectangle, so offset 0 centres it: 1080 wide with a 900 wide
    // rectangle gives 540 - 450 = 90.
    return {offset.x + w / 2.0f - m.x / 2.0f, offset.y + h / 2.0f - m.y / 2.0f};
}

engine::Vector2 MediumBannerDisplayer::GetOffsetFromPopupSize(engine::Vector2 popupSize) const
{
    // Without centerBannerOnRemainingArea the popup's size is not used: on a screen 1920 high s.y
    // is 960, and the halving below makes a vertical offset of 480.
    engine::Vector2 s{static_cast<float>(engine::Screen::Width()) / 2.0f, static_cast<float>(engine::Screen::Height()) / 2.0f};
    if (centerBannerOnRemainingArea) {
        const engine::Vector2 ratios = CanvasRatios() ? CanvasRatios()() : engine::Vector2{1.0f, 1.0f};
        // A ratio that is zero or negative counts as 1, which keeps the divisions below defined.
        const float height = ratios.x > 0.0f ? ratios.x : 1.0f;
        const float width = ratios.y > 0.0f ? ratios.y : 1.0f;
        s = {popupSize.x / height, popupSize.y / width};
    }
    const engine::Vector2 d = MediumBannerPositionDirection();
    return GetBuildTargetOffset({s.x * d.x * 0.5f, s.y * d.y * 0.5f});
}

bool MediumBannerDisplayer::TryToShow(engine::Vector2 popupSize)
{
    MrecAd* mrec = Ads::Mrec();
    if (!mrec || !mrec->IsAvailable()) return false;
    const engine::Vector2 target = _mediumBannerPosition == MediumBannerPosition::CUSTOM ? GetBuildTargetOffset(CustomBannerPosition)
                                                                                          : GetOffsetFromPopupSize(popupSize);
    const int x = static_cast<int>(std::trunc(target.x));
    const int y = static_cast<int>(std::trunc(static_cast<float>(engine::Screen::Height()) - target.y));
    mrec->Show(x, y, false);
    return true;
}

void MediumBannerDisplayer::Hide()
{
    if (MrecAd* mrec = Ads::Mrec()) mrec->Hide();
}

} // namespace korvet
