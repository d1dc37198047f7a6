#pragma once

// Rectangle outlines for the developer tools, drawn in the immediate-mode interface.

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <array>

namespace korvet {

class RectExtensions {
public:
    // Outlines `rect` (screen pixels, origin bottom-left) with lines `lineThickness` wide drawn
    // inward. Only inside an immediate-mode frame (an OnGui handler); elsewhere nothing is drawn.
    static void OutlineRect(const engine::Rect& rect, const engine::Color& color, float lineThickness);

    // The four line boxes in the immediate-mode space (origin top-left, y down) of a screen
    // `screenHeight` pixels high: left, right, bottom, top edge.
    static std::array<engine::Rect, 4> OutlineBoxes(const engine::Rect& rect, float lineThickness, float screenHeight);
};

// Four float margins. Kept for layouts that need fractional padding.
struct RectOffsetFloat {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    RectOffsetFloat() = default;
    RectOffsetFloat(float left, float right, float top, float bottom) : left(left), right(right), top(top), bottom(bottom) {}
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

} // namespace korvet
