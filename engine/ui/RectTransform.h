#pragma once

// The transform of interface elements: a rectangle placed inside the parent's rectangle by
// anchors, pivot, anchored position and size delta (see RectMath.h for the rules).
//
// Units are canvas units; y points up. The placement is the truth: the local position of the
// underlying Transform follows it (the pivot's place in the parent) and moves with the parent's
// rectangle. Writing the local position directly (a tween, SetParent) moves the anchored
// position to match. Rotation and scale are the Transform's own and apply about the pivot.

#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectMath.h"

#include <optional>
#include <string>

namespace engine {

class Canvas;
class GameObject;

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    // ---- Placement ------------------------------------------------------------------------------
    Vector2 AnchorMin() const { return placement.anchorMin; }
    void SetAnchorMin(const Vector2& value);
    Vector2 AnchorMax() const { return placement.anchorMax; }
    void SetAnchorMax(const Vector2& value);
    Vector2 Pivot() const { return placement.pivot; }
    void SetPivot(const Vector2& value);                     // keeps the anchored position
    Vector2 AnchoredPosition() const { return placement.anchoredPosition; }
    void SetAnchoredPosition(const Vector2& value);
    Vector2 SizeDelta() const { return placement.sizeDelta; }
    void SetSizeDelta(const Vector2& value);
    Vector2 OffsetMin() const;
    void SetOffsetMin(const Vector2& value);
    Vector2 OffsetMax() const;
    void SetOffsetMax(const Vector2& value);
    const RectPlacement& Placement() const { return placement; }
    void SetPlacement(const RectPlacement& value);

    // Stretches over the whole parent: anchors (0, 0) and (1, 1), offsets zero.
    void Stretch();
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors this axis to one parent edge and places the rectangle `inset` from it, `size` long.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // ---- Geometry -------------------------------------------------------------------------------
    Rect GetRect() const;                   // in its own space: origin at the pivot
    Vector2 Size() const { return GetRect().Size(); }
    Rect ParentRect() const;                // the parent's rectangle; empty without a rectangle parent

    // From this rectangle's space to screen pixels (origin bottom-left) through the canvas.
    Matrix4x4 LocalToScreenMatrix() const;
    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    void GetScreenCorners(Vector2 corners[4]) const;
    // The smallest screen rectangle holding the corners.
    Rect ScreenBounds() const;
    // The screen point in this rectangle's space; nothing when the transform cannot be inverted.
    std::optional<Vector2> ScreenToLocalPoint(const Vector2& screenPoint) const;
    bool ContainsScreenPoint(const Vector2& screenPoint) const;   // edges included

    Canvas* GetCanvas() const;              // the nearest canvas on this object or above it

protected:
    void OnTransformChanged() override;
    void OnTransformParentChanged() override;
    void CopyFrom(const Transform& previous) override;

private:
    friend class Canvas;
class GameObject;
    Vector2 AnchorReference() const;        // the pivot's place between the anchors, parent space
    void Apply(const RectPlacement& next);
    void ApplyField(Vector2 RectPlacement::*field, const Vector2& value);   // one field of the placement changed
    void PlacementChanged();                // local position follows, children re-place
    void ParentRectChanged();
    void SyncLocalPosition();
    void TakeAnchoredPositionFromLocal();

    RectPlacement placement;
    Vector3 lastLocal;                      // the local position the placement last agreed with
};

// A new object with a rectangle transform, under `parent` when given.
GameObject& CreateUiObject(std::string name, Transform* parent = nullptr);
// The object's rectangle transform, added (in place of its plain transform) when it has none.
RectTransform& EnsureRectTransform(GameObject& object);
// A new object under `parent` placed by its rectangle: anchored from `anchorMin` to `anchorMax` of
// the parent's, its pivot in its middle, at `position` from the anchors with `size` as size delta.
RectTransform& CreateUiRect(std::string name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 position = {},
                            Vector2 size = {});

// The matrix from a transform's space to screen pixels when it lies in a canvas (the canvas's own
// scale and place included), else its world matrix.
Matrix4x4 LocalToScreenMatrixOf(const Transform& transform);

} // namespace engine
