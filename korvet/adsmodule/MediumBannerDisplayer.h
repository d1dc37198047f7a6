#pragma once

// Places the 300 x 250 medium rectangle beside a popup and takes it away again: a component the
// confirmation, blocked-game and result popups carry. All in screen pixels, origin top left.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

#include <functional>

namespace korvet {

enum class MediumBannerPosition : int { TOP = 0, RIGHT = 1, BOTTOM = 2, LEFT = 3, CUSTOM = 4 };

class MediumBannerDisplayer : public engine::Component {
public:
    static constexpr float MiddleBannerWidth = 300.0f;    // dp
    static constexpr float MiddleBannerHeight = 250.0f;   // dp

    // The wrapper's size in pixels, else 300 x 250 dp in pixels by the screen's width ratio.
    static engine::Vector2 MediumRectBannerScreenSize();
    engine::Vector2 MediumBannerPositionDirection() const;
    // False without a wrapper or a loaded advert; else shows it beside the popup (true, also when a
    // ban keeps it hidden).
    bool TryToShow(engine::Vector2 popupSize);
    engine::Vector2 GetOffsetFromPopupSize(engine::Vector2 popupSize) const;
    static engine::Vector2 GetBuildTargetOffset(engine::Vector2 screenOffset);
    // Clears the wish and hides it, also while a ban already keeps it hidden.
    void Hide();

    // The game canvas's (height / screen height, width / screen width); (1, 1) until the game
    // installs its own.
    static std::function<engine::Vector2()>& CanvasRatios();

    bool centerBannerOnRemainingArea = true;
    engine::Vector2 CustomBannerPosition{0.0f, 0.0f};
    MediumBannerPosition _mediumBannerPosition = MediumBannerPosition::BOTTOM;
};

} // namespace korvet
