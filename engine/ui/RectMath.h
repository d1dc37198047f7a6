#pragma once

// The placement rules of rectangle transforms, as pure functions.
//
// A child's rectangle is given relative to its parent's rectangle: the anchors are fractions of
// the parent's size (minimum corner and maximum corner), the size delta is what the child adds to
// the distance between its anchors, the pivot is the fraction of its own rectangle that sits at
// the anchored position, which is measured from the pivot's place between the anchors.
// Everything is in the parent's local space, origin at the parent's pivot, y up.

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

struct RectPlacement {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};
};

struct PlacedRect {
    Vector2 pivotPosition;                  // where the child's pivot lies in the parent's space
    Rect rect;                              // the child's rectangle in its own space (origin at its pivot)
};

// Places a child inside `parentRect` (the parent's own rectangle, origin at the parent's pivot).
PlacedRect PlaceRect(const RectPlacement& placement, const Rect& parentRect);

// The edges of the rectangle relative to the anchors: offset min is the lower-left corner's
// distance from the minimum anchor, offset max the upper-right corner's from the maximum anchor.
Vector2 OffsetMin(const RectPlacement& placement);
Vector2 OffsetMax(const RectPlacement& placement);
// Move one corner, keeping the other corner where it is.
void SetOffsetMin(RectPlacement& placement, const Vector2& value);
void SetOffsetMax(RectPlacement& placement, const Vector2& value);

// The size delta that gives the rectangle `size` along `axis` (0 = x, 1 = y) with the current
// anchors in a parent of `parentSize`.
void SetSizeWithCurrentAnchors(RectPlacement& placement, int axis, float size, const Vector2& parentSize);

} // namespace engine
