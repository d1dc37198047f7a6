#pragma once

// Panel slides of the interface: half a second, unaffected by the time scale, the first value
// applied at once. A new slide cancels the panel's running tweens first.

#include <functional>

namespace engine {
class RectTransform;
}

namespace korvet {

class UiAnimation {
public:
    static constexpr float Duration = 0.5f;
    // Rises from -height to 0 (out-cubic), or sinks from 0 to -height (out-quart).
    static void AnimateVerticalPanel(engine::RectTransform& panel, bool appear, std::function<void()> onComplete);
    // Along x with the panel's width; the sign of `side` (0 counts as +1) picks the direction.
    static void AnimateHorizontalPanel(engine::RectTransform& panel, bool appear, float side, std::function<void()> onComplete);
    // Slides in from the left and out to the left.
    static void AnimateHorizontalPanel(engine::RectTransform& panel, bool appear, std::function<void()> onComplete);
    static float GetPanelHiddenBottomPositionY(const engine::RectTransform& container, const engine::RectTransform& panel);
    static float GetPanelHiddenTopPositionY(const engine::RectTransform& container, const engine::RectTransform& panel);
};

} // namespace korvet
