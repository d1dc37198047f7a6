/*
 * Converts between a placement's anchors, pivot and size delta and the rectangle they describe.
 * PlaceRect goes from placement to rectangle; the setters go back, changing the size delta and,
 * for a moved corner, the anchored position, but leaving anchors and pivot alone.
 */
#include "engine/ui/RectMath.h"

namespace engine {

PlacedRect PlaceRect(const RectPlacement& p, const Rect& parent)
{
    const float minX = parent.x + p.anchorMin.x * parent.width;
    const float minY = parent.y + p.anchorMin.y * parent.height;
    const float maxX = parent.x + p.anchorMax.x * parent.width;
    const float maxY = parent.y + p.anchorMax.y * parent.height;
    // The size delta is added to the anchor distance, so it may be negative: anchors 0 and 1 in a
    // parent 400 wide with a delta of -20 give 380.
    const float width = maxX - minX + p.sizeDelta.x;
    const float height = maxY - minY + p.sizeDelta.y;
    PlacedRect out;
    out.pivotPosition = Vector2{minX + (maxX - minX) * p.pivot.x + p.anchoredPosition.x,
                                minY + (maxY - minY) * p.pivot.y + p.anchoredPosition.y};
    out.rect = Rect{-p.pivot.x * width, -p.pivot.y * height, width, height};
    return out;
}

Vector2 OffsetMin(const RectPlacement& p)
{
    return Vector2{p.anchoredPosition.x - p.sizeDelta.x * p.pivot.x, p.anchoredPosition.y - p.sizeDelta.y * p.pivot.y};
}

Vector2 OffsetMax(const RectPlacement& p)
{
    return Vector2{p.anchoredPosition.x + p.sizeDelta.x * (1.0f - p.pivot.x),
                   p.anchoredPosition.y + p.sizeDelta.y * (1.0f - p.pivot.y)};
}

void SetOffsetMin(RectPlacement& p, const Vector2& value)
{
    const Vector2 current = OffsetMin(p);
    const float dx = value.x - current.x;
    const float dy = value.y - current.y;
    p.sizeDelta = Vector2{p.sizeDelta.x - dx, p.sizeDelta.y - dy};
    // The size lost is dx, so moving the pivot by its share of dx leaves OffsetMax unchanged. With
    // pivot 0.5, raising the left offset by 10 narrows the rectangle by 10 and moves the anchored
    // position by 5.
    p.anchoredPosition = Vector2{p.anchoredPosition.x + dx * (1.0f - p.pivot.x),
                                 p.anchoredPosition.y + dy * (1.0f - p.pivot.y)};
}

void SetOffsetMax(RectPlacement& p, const Vector2& value)
{
    const Vector2 current = OffsetMax(p);
    const float dx = value.x - current.x;
    const float dy = value.y - current.y;
    p.sizeDelta = Vector2{p.sizeDelta.x + dx, p.sizeDelta.y + dy};
    p.anchoredPosition = Vector2{p.anchoredPosition.x + dx * p.pivot.x, p.anchoredPosition.y + dy * p.pivot.y};
}

void SetSizeWithCurrentAnchors(RectPlacement& p, int axis, float size, const Vector2& parentSize)
{
    // The anchors already supply part of the size: 300 wanted with anchors 0.25 and 0.75 in a
    // parent of 400 leaves a delta of 100.
    if (axis == 0)
        p.sizeDelta.x = size - parentSize.x * (p.anchorMax.x - p.anchorMin.x);
    else
        p.sizeDelta.y = size - parentSize.y * (p.anchorMax.y - p.anchorMin.y);
}

} // namespace engine
