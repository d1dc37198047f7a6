#pragma once

// Clips everything below its object to its rectangle (the rectangle's bounds on the screen):
// outside it nothing is drawn and nothing takes the pointer. Masks nest by intersection.

#include "engine/core/Component.h"
#include "engine/math/Rect.h"

#include <optional>

namespace engine {

class Transform;

class RectMask2D : public Component {
public:
    Rect ScreenClipRect() const;            // pixels, origin bottom-left

    // The intersection of the enabled masks on `transform` and above it; nothing when unclipped.
    static std::optional<Rect> ClipFor(const Transform& transform);
};

} // namespace engine
