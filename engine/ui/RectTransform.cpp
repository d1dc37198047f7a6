/*
 * Keeps a placement and the transform's local position in agreement, in both directions. Setters
 * build a changed copy of the placement and hand it to Apply, which derives the local position
 * and, when more than the anchored position changed, updates the rectangles below. Local positions
 * written from outside come back through OnTransformChanged and become a new anchored position.
 * lastLocal holds the position last agreed on, and the placing counter marks writes made here, so
 * the two directions do not feed each other. Rectangles and screen matrices are worked out on
 * demand from the parents.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/HierarchyChanges.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Above zero while placements are being carried into local positions: the transform changes this
// causes (on the object and below it) are the placement's own, not outside writes.
int placing = 0;

// Raises the counter for a scope. A counter rather than a flag, because PlacementChanged holds one
// while SyncLocalPosition and the children below take their own; the inner ones ending must not
// reopen the outer scope. A copy would lower the counter twice, hence no copying.
struct Placing {
    Placing() { ++placing; }
    ~Placing() { --placing; }
    Placing(const Placing&) = delete;
    Placing& operator=(const Placing&) = delete;
};
} // namespace

// ---- Placement ------------------------------------------------------------------------------------

namespace {

bool Same(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }

bool Same(const RectPlacement& a, const RectPlacement& b)
{
    return Same(a.anchorMin, b.anchorMin) && Same(a.anchorMax, b.anchorMax) && Same(a.pivot, b.pivot) &&
           Same(a.anchoredPosition, b.anchoredPosition) && Same(a.sizeDelta, b.sizeDelta);
}

} // namespace

void RectTransform::Apply(const RectPlacement& next)
{
    // Layout passes set the same values every frame; only a change moves anything.
    if (Same(next, placement))
        return;
    HierarchyChanges::Note();
    // The anchored position does not enter the rectangle's size or its origin at the pivot, so
    // after a pure move the children's parent rectangle is the same and the walk over them can be
    // skipped.
    const bool onlyMoved = Same(next.anchorMin, placement.anchorMin) && Same(next.anchorMax, placement.anchorMax) &&
                           Same(next.pivot, placement.pivot) && Same(next.sizeDelta, placement.sizeDelta);
    placement = next;
    if (onlyMoved)
        SyncLocalPosition();
    else
        PlacementChanged();
}

void RectTransform::ApplyField(Vector2 RectPlacement::*field, const Vector2& value)
{
    // Changed in a copy, because Apply compares the new values with the stored ones to see what
    // moved.
    RectPlacement next = placement;
    next.*field = value;
    Apply(next);
}

void RectTransform::SetAnchorMin(const Vector2& value) { ApplyField(&RectPlacement::anchorMin, value); }

void RectTransform::SetAnchorMax(const Vector2& value) { ApplyField(&RectPlacement::anchorMax, value); }

void RectTransform::SetPivot(const Vector2& value) { ApplyField(&RectPlacement::pivot, value); }

void RectTransform::SetAnchoredPosition(const Vector2& value) { ApplyField(&RectPlacement::anchoredPosition, value); }

void RectTransform::SetSizeDelta(const Vector2& value) { ApplyField(&RectPlacement::sizeDelta, value); }

Vector2 RectTransform::OffsetMin() const { return engine::OffsetMin(placement); }
Vector2 RectTransform::OffsetMax() const { return engine::OffsetMax(placement); }

void RectTransform::SetOffsetMin(const Vector2& value)
{
    RectPlacement next = placement;
    engine::SetOffsetMin(next, value);
    Apply(next);
}

void RectTransform::SetOffsetMax(const Vector2& value)
{
    RectPlacement next = placement;
    engine::SetOffsetMax(next, value);
    Apply(next);
}

void RectTransform::SetPlacement(const RectPlacement& value) { Apply(value); }

void RectTransform::Stretch()
{
    // Anchors on the parent's corners with no size delta make the rectangle match the parent's.
    // The pivot is kept.
    RectPlacement next = placement;
    next.anchorMin = Vector2{0.0f, 0.0f};
    next.anchorMax = Vector2{1.0f, 1.0f};
    next.anchoredPosition = Vector2{0.0f, 0.0f};
    next.sizeDelta = Vector2{0.0f, 0.0f};
    Apply(next);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    RectPlacement next = placement;
    // The axis number is passed straight on, so it must be 0 for x. The size delta is worked out
    // from the parent's size at this moment; with spread anchors, a later change of the parent
    // changes the size again.
    engine::SetSizeWithCurrentAnchors(next, static_cast<int>(axis), size, ParentRect().Size());
    Apply(next);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
{
    RectPlacement next = placement;
    const bool horizontal = edge == Edge::Left || edge == Edge::Right;
    // With y upward, the top is the far end of its axis, like the right.
    const bool fromEnd = edge == Edge::Right || edge == Edge::Top;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    if (horizontal) {
        next.anchorMin.x = anchor;
        next.anchorMax.x = anchor;
        next.sizeDelta.x = size;
        // Places the pivot so that the chosen edge lies at the inset. From the right with inset
        // 10, size 100 and pivot 0.5 this is -10 - 50 = -60, which puts the right edge at -60 + 50
        // = -10.
        next.anchoredPosition.x = fromEnd ? -inset - size * (1.0f - next.pivot.x) : inset + size * next.pivot.x;
    } else {
        next.anchorMin.y = anchor;
        next.anchorMax.y = anchor;
        next.sizeDelta.y = size;
        next.anchoredPosition.y = fromEnd ? -inset - size * (1.0f - next.pivot.y) : inset + size * next.pivot.y;
    }
    Apply(next);
}

// ---- Geometry -------------------------------------------------------------------------------------

Rect RectTransform::ParentRect() const
{
    // The cast also gives null when there is no parent, so a root and a child of a plain transform
    // both get the default rectangle.
    if (const auto* parentRect = dynamic_cast<const RectTransform*>(Parent()))
        return parentRect->GetRect();
    return Rect{};
}

Rect RectTransform::GetRect() const
{
    // Nothing is cached: ParentRect calls GetRect on the parent, so each call climbs the chain of
    // rectangle transforms above.
    return PlaceRect(placement, ParentRect()).rect;
}

Vector2 RectTransform::AnchorReference() const
{
    // The point the anchored position is measured from, in the parent's space. The anchored
    // position is part of the placed pivot and is subtracted again, so the result depends on
    // anchors, pivot and parent alone.
    const PlacedRect placed = PlaceRect(placement, ParentRect());
    return placed.pivotPosition - placement.anchoredPosition;
}

GameObject& CreateUiObject(std::string name, Transform* parent)
{
    // Made as a root and then placed under the parent keeping its placement, so it starts at its
    // anchors (the parent's centre), as an interface element is expected to.
    GameObject& object = GameObject::Create(std::move(name));
    RectTransform& rect = object.AddComponent<RectTransform>();
    if (parent != nullptr)
        rect.SetParent(parent, false);
    return object;
}

RectTransform& EnsureRectTransform(GameObject& object)
{
    if (auto* rect = dynamic_cast<RectTransform*>(&object.GetTransform()))
        return *rect;
    return object.AddComponent<RectTransform>();
}

RectTransform& CreateUiRect(std::string name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
                            Vector2 size)
{
    RectTransform& rect = EnsureRectTransform(CreateUiObject(std::move(name), parent));
    // Set after parenting, so the local position is worked out against the real parent. The pivot
    // is always the centre here.
    rect.SetPlacement({anchorMin, anchorMax, {0.5f, 0.5f}, position, size});
    return rect;
}

Matrix4x4 LocalToScreenMatrixOf(const Transform& transform)
{
    // The climb ends at a root canvas, whose own matrix replaces its local position, rotation and
    // scale. A nested canvas is treated like an ordinary parent; without a root canvas the product
    // runs up to the top of the hierarchy.
    if (const Canvas* canvas = transform.GetGameObject().GetComponent<Canvas>(); canvas && canvas->IsRootCanvas())
        return canvas->CanvasToScreenMatrix();
    const Matrix4x4 local =
        Matrix4x4::TRS(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
    if (const Transform* parent = transform.Parent())
        return LocalToScreenMatrixOf(*parent) * local;
    return local;
}

Matrix4x4 RectTransform::LocalToScreenMatrix() const { return LocalToScreenMatrixOf(*this); }

void RectTransform::GetScreenCorners(Vector2 corners[4]) const
{
    const Rect r = GetRect();
    const Matrix4x4 m = LocalToScreenMatrix();
    // Lower left, upper left, upper right, lower right, in the element's own space; a rotation or
    // mirroring can put them elsewhere on the screen.
    const Vector3 local[4] = {{r.x, r.y, 0.0f}, {r.x, r.YMax(), 0.0f}, {r.XMax(), r.YMax(), 0.0f}, {r.XMax(), r.y, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = m.MultiplyPoint3x4(local[i]);
        corners[i] = Vector2{p.x, p.y};
    }
}

Rect RectTransform::ScreenBounds() const
{
    Vector2 c[4];
    GetScreenCorners(c);
    // Any corner can be the outermost once the element is turned: a square of 100 turned by 45
    // degrees has bounds about 141 wide.
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, c[i].x);
        maxX = std::max(maxX, c[i].x);
        minY = std::min(minY, c[i].y);
        maxY = std::max(maxY, c[i].y);
    }
    return Rect::MinMax(minX, minY, maxX, maxY);
}

std::optional<Vector2> RectTransform::ScreenToLocalPoint(const Vector2& screenPoint) const
{
    // The interface lies in its plane: a point of the screen maps back through the 2D part of the
    // matrix (an element turned edge-on cannot be hit).
    const Matrix4x4 m = LocalToScreenMatrix();
    const float a = m.Get(0, 0), b = m.Get(0, 1), tx = m.Get(0, 3);
    const float c = m.Get(1, 0), d = m.Get(1, 1), ty = m.Get(1, 3);
    const float det = a * d - b * c;
    // Without an area on the screen the 2D part has no inverse, and dividing would give infinite
    // or meaningless points.
    if (std::abs(det) < 1e-12f)
        return std::nullopt;
    const float x = screenPoint.x - tx;
    const float y = screenPoint.y - ty;
    // The inverse of the 2x2 part, applied after removing the translation. With scale 2 and
    // translation (100, 50), the point (120, 70) gives (20, 20), then 2 * 20 / 4 = 10 on both
    // axes.
    return Vector2{(d * x - b * y) / det, (-c * x + a * y) / det};
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const
{
    const auto local = ScreenToLocalPoint(screenPoint);
    if (!local)
        return false;
    // Tested in local space, so a turned element is hit by its true shape rather than its screen
    // bounds. The edges count as inside.
    const Rect r = GetRect();
    return local->x >= r.x && local->x <= r.XMax() && local->y >= r.y && local->y <= r.YMax();
}

Canvas* RectTransform::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(); }

// ---- Keeping the local position in step -------------------------------------------------------------

void RectTransform::SyncLocalPosition()
{
    const Vector2 target = AnchorReference() + placement.anchoredPosition;
    const Vector3 current = LocalPosition();
    // Writes only on a difference, and keeps z, which the placement does not cover.
    if (current.x != target.x || current.y != target.y) {
        Placing guard;
        SetLocalPosition(Vector3{target.x, target.y, current.z});
    }
    // Recorded even when nothing was written, so that later checks compare against the position
    // matching this placement.
    lastLocal = LocalPosition();
}

void RectTransform::PlacementChanged()
{
    // Held across the whole walk, so position changes reported for the children are not taken for
    // outside writes either.
    Placing guard;
    SyncLocalPosition();
    for (Transform* child : Children()) {
        // Children without a rectangle do not depend on this one, and the walk does not go below
        // them.
        if (auto* rect = dynamic_cast<RectTransform*>(child))
            rect->ParentRectChanged();
    }
}

void RectTransform::ParentRectChanged() { PlacementChanged(); }

void RectTransform::TakeAnchoredPositionFromLocal()
{
    // The reverse of SyncLocalPosition: the reference is subtracted instead of added. With a
    // reference of (50, 0), a local position of (80, 10) becomes the anchored position (30, 10).
    // The size stays, so the children need no update.
    const Vector2 reference = AnchorReference();
    const Vector3& local = LocalPosition();
    placement.anchoredPosition = Vector2{local.x - reference.x, local.y - reference.y};
    lastLocal = local;
}

void RectTransform::OnTransformChanged()
{
    // Only an outside write of this transform's own local position (a tween, a script) moves the
    // anchored position; a parent that moved leaves the local position as it was.
    if (placing > 0)
        return;
    const Vector3& local = LocalPosition();
    if (local.x != lastLocal.x || local.y != lastLocal.y)
        TakeAnchoredPositionFromLocal();
}

void RectTransform::OnTransformParentChanged()
{
    // Kept local values (a parent set without keeping the world place, as templates are made)
    // keep the placement, as laid out in the template; a kept world place moves the anchored
    // position instead. Either way the rectangles below follow the new parent.
    if (LocalPosition() != lastLocal)
        TakeAnchoredPositionFromLocal();
    // Must follow the check above, since it overwrites both the local position and lastLocal and
    // would wipe out the kept world place.
    PlacementChanged();
}

void RectTransform::CopyFrom(const Transform& previous)
{
    Transform::CopyFrom(previous);
    if (const auto* rect = dynamic_cast<const RectTransform*>(&previous)) {
        placement = rect->placement;
        // Copied together with the placement, so a copied local position is not mistaken for an
        // outside write at the next check.
        lastLocal = rect->lastLocal;
    } else {
        // A plain transform has no placement to copy, so the anchored position is derived from its
        // local position and the element stays where it was.
        TakeAnchoredPositionFromLocal();
    }
}

} // namespace engine
