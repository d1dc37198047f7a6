#pragma once

// A scrolling view: dragging moves `content` inside `viewport` (its own rectangle when not set)
// along the enabled axes. Clamped movement keeps the content covering the view; elastic movement
// lets it be pulled past an edge with resistance and springs back; inertia keeps it gliding after
// a release. Content smaller than the view rests where its pivot puts it.
// Pair the viewport with a RectMask2D to clip the content.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/input/PointerHandlers.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;                // seconds to spring back, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;        // velocity kept per second
    Event<Vector2> onValueChanged;          // the normalized position after a move

    // 0 .. 1 per axis: x 0 shows the content's left end, y 0 its bottom end.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(const Vector2& value);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);

    Vector2 Velocity() const { return velocity; }
    void StopMovement() { velocity = Vector2{}; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void LateUpdate() override;

private:
    RectTransform* View() const;
    Rect ViewBounds() const;                // in the viewport's space
    Rect ContentBounds() const;             // in the viewport's space, widened to the view
    Vector2 CalculateOffset(const Vector2& delta) const;
    void SetContentAnchoredPosition(Vector2 position);

    bool dragging = false;
    Vector2 pointerStart;
    Vector2 contentStart;
    Vector2 velocity;
    Vector2 previousPosition;
    Vector2 lastNormalized{-1.0f, -1.0f};
    Vector2 springVelocity;
};

} // namespace engine
