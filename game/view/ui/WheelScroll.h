#pragma once

// Scrolls a vertical scroll view with the mouse wheel while the pointer is over it: each notch
// moves the content by `notch` canvas units, within the content's ends.

#include "engine/core/Component.h"

namespace solitaire {

class WheelScroll : public engine::Component {
public:
    float notch = 64.0f;
    // One wheel movement at a screen point (pixels, origin bottom-left): the scroll views under it
    // move; `steps` > 0 scrolls towards the top.
    static void Wheel(float steps, float screenX, float screenY);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace solitaire
