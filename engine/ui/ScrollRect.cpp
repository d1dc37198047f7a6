/*
 * Scrolls a content rectangle behind a view by changing its anchored position. Both rectangles are
 * compared in the view's space, and the gap between their edges gives the correction that
 * dragging, gliding and springing back share. A drag places the content relative to where it
 * began; LateUpdate measures the speed meanwhile and, after the release, uses it to glide or
 * spring. Moves from dragging, animation and the normalized setters end in
 * SetContentAnchoredPosition, which holds disabled axes still and raises the change event.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <optional>
#include <cmath>

namespace engine {
namespace {

// Resistance of an elastic pull: the result keeps the sign of the pull and grows ever more slowly,
// staying below the view size. With a view of 100, a pull of 100 gives (1 - 1 / 1.55) * 100, about
// 35.5.
float RubberDelta(float overStretching, float viewSize)
{
    if (viewSize <= 0.0f)
        return 0.0f;
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

// Critically damped approach of `current` to `target` over about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt)
{
    // Keeps the division below away from zero when the elasticity is set to 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // A rational approximation of e^-x, which stays between 0 and 1 for a long frame too, so the
    // step remains stable.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step has passed the target or landed on it, from either side: it then rests
    // there instead of swinging back.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        speed = 0.0f;
    }
    return output;
}

// Where a point of `from`'s space lies in `to`'s space (both under one canvas): through the
// transforms between them when `to` lies above `from`, so a view shrunk to nothing above it (a
// closed window at scale 0) still knows where its content is; else through the screen. Nothing
// when the screen point cannot be mapped back.
std::optional<Vector2> ToSpace(const RectTransform& from, const RectTransform& to, const Vector2& point)
{
    Vector3 p{point.x, point.y, 0.0f};
    const Transform* t = &from;
    // Each step carries the point from one transform's space into its parent's. If the walk runs
    // off the top without meeting `to`, p is discarded and the screen route starts again from the
    // original point.
    for (; t != nullptr && t != &to; t = t->Parent())
        p = Matrix4x4::TRS(t->LocalPosition(), t->LocalRotation(), t->LocalScale()).MultiplyPoint3x4(p);
    if (t == &to)
        return Vector2{p.x, p.y};
    const Vector3 screen = from.LocalToScreenMatrix().MultiplyPoint3x4(Vector3{point.x, point.y, 0.0f});
    return to.ScreenToLocalPoint(Vector2{screen.x, screen.y});
}

} // namespace

// The viewport when set, else the object's own rectangle; null when its transform is a plain one,
// so callers have to check.
RectTransform* ScrollRect::View() const
{
    if (RectTransform* v = viewport.Get())
        return v;
    return dynamic_cast<RectTransform*>(&GetTransform());
}

Rect ScrollRect::ViewBounds() const
{
    const RectTransform* view = View();
    return view ? view->GetRect() : Rect{};
}

Rect ScrollRect::ContentBounds() const
{
    const RectTransform* c = content.Get();
    const RectTransform* view = View();
    if (c == nullptr || view == nullptr)
        return Rect{};
    const Rect r = c->GetRect();
    const auto a = ToSpace(*c, *view, Vector2{r.x, r.y});
    const auto b = ToSpace(*c, *view, Vector2{r.XMax(), r.YMax()});
    const Rect v = ViewBounds();
    if (!a || !b)
        return v;                           // nowhere to be seen: taken as fitting, nothing moves
    // Sorting the corners keeps the width and height positive when a negative scale mirrors the
    // content.
    Rect bounds = Rect::MinMax(std::min(a->x, b->x), std::min(a->y, b->y), std::max(a->x, b->x), std::max(a->y, b->y));
    // Content smaller than the view counts as view-sized, pinned where its pivot puts it.
    const Vector2 pivot = c->Pivot();
    if (bounds.width < v.width) {
        // For example, content 60 wide with pivot x 1 lying at 40 to 100 in a view from 0 to 100:
        // the excess of 40 moves the left edge to 0, the bounds match the view and no correction
        // arises.
        const float excess = v.width - bounds.width;
        bounds.x -= excess * pivot.x;
        bounds.width = v.width;
    }
    if (bounds.height < v.height) {
        const float excess = v.height - bounds.height;
        bounds.y -= excess * pivot.y;
        bounds.height = v.height;
    }
    return bounds;
}

Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const
{
    Vector2 offset;
    if (movementType == MovementType::Unrestricted)
        return offset;
    const Rect v = ViewBounds();
    const Rect c = ContentBounds();
    if (horizontal) {
        const float minX = c.x + delta.x;
        const float maxX = c.XMax() + delta.x;
        if (minX > v.x + 0.001f)
            offset.x = v.x - minX;
        else if (maxX < v.XMax() - 0.001f)
            offset.x = v.XMax() - maxX;
    }
    if (vertical) {
        const float minY = c.y + delta.y;
        const float maxY = c.YMax() + delta.y;
        if (maxY < v.YMax() - 0.001f)
            offset.y = v.YMax() - maxY;
        else if (minY > v.y + 0.001f)
            offset.y = v.y - minY;
    }
    return offset;
}

Vector2 ScrollRect::NormalizedPosition() const
{
    const Rect v = ViewBounds();
    const Rect c = ContentBounds();
    Vector2 n;
    const float spanX = c.width - v.width;
    const float spanY = c.height - v.height;
    // A view starting at 0, 100 wide, over content from -50 to 250 gives 50 / 200 = 0.25. Without
    // room to scroll there is nothing to divide by, so the answer is 0 or 1 by which side the
    // content starts on.
    n.x = spanX > 0.001f ? std::clamp((v.x - c.x) / spanX, 0.0f, 1.0f) : (v.x > c.x ? 1.0f : 0.0f);
    n.y = spanY > 0.001f ? std::clamp((v.y - c.y) / spanY, 0.0f, 1.0f) : (v.y > c.y ? 1.0f : 0.0f);
    return n;
}

void ScrollRect::SetNormalizedPosition(const Vector2& value)
{
    RectTransform* c = content.Get();
    if (c == nullptr)
        return;
    const Rect v = ViewBounds();
    const Rect bounds = ContentBounds();
    // The inverse of NormalizedPosition: 0.25 with content 300 wide and a view of 100 at 0 puts
    // the content's left edge at -50. Only the difference from the present edge is then added to
    // the anchored position.
    const float targetX = v.x - std::clamp(value.x, 0.0f, 1.0f) * (bounds.width - v.width);
    const float targetY = v.y - std::clamp(value.y, 0.0f, 1.0f) * (bounds.height - v.height);
    Vector2 position = c->AnchoredPosition();
    // An axis whose content fits the view keeps its position.
    if (bounds.width > v.width)
        position.x += targetX - bounds.x;
    if (bounds.height > v.height)
        position.y += targetY - bounds.y;
    SetContentAnchoredPosition(position);
    // Otherwise a glide in progress would carry the content away from the position just set.
    velocity = Vector2{};
}

void ScrollRect::SetHorizontalNormalizedPosition(float value)
{
    // The other axis is read back already clamped to 0..1, so content pulled past an edge on that
    // axis is set back to the edge too.
    SetNormalizedPosition(Vector2{value, NormalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float value)
{
    SetNormalizedPosition(Vector2{NormalizedPosition().x, value});
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position)
{
    RectTransform* c = content.Get();
    if (c == nullptr)
        return;
    const Vector2 current = c->AnchoredPosition();
    if (!horizontal)
        position.x = current.x;
    if (!vertical)
        position.y = current.y;
    if (position.x == current.x && position.y == current.y)
        return;
    c->SetAnchoredPosition(position);
    // The value is clamped, so pulling further past an edge raises no event. lastNormalized starts
    // at -1, outside the range, which makes the first move report. It is stored before the call so
    // that a listener moving the content again compares against the new value.
    const Vector2 n = NormalizedPosition();
    if (n != lastNormalized) {
        lastNormalized = n;
        onValueChanged.Invoke(n);
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData)
{
    RectTransform* view = View();
    RectTransform* c = content.Get();
    if (view == nullptr || c == nullptr || eventData.button != PointerButton::Left)
        return;
    // From the press, not from where the drag threshold was crossed: the content keeps to the finger.
    const auto local = view->ScreenToLocalPoint(eventData.pressPosition);
    if (!local)
        return;
    dragging = true;
    pointerStart = *local;
    contentStart = c->AnchoredPosition();
    // Taking hold of the content stops its glide.
    velocity = Vector2{};
}

void ScrollRect::OnDrag(PointerEventData& eventData)
{
    RectTransform* view = View();
    RectTransform* c = content.Get();
    if (!dragging || view == nullptr || c == nullptr)
        return;
    const auto local = view->ScreenToLocalPoint(eventData.position);
    if (!local)
        return;
    // Worked out from the start of the drag instead of the last event, so errors do not add up and
    // the content returns with the pointer.
    Vector2 position = contentStart + (*local - pointerStart);
    // The bounds are those of the present position, so the shift passed in is counted from there.
    const Vector2 offset = CalculateOffset(position - c->AnchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Rect v = ViewBounds();
        // The content now sits at the edge, and part of the pull is given back. In a view 100
        // wide, a pull 100 past the left edge has offset -100 and leaves the content about 35.5
        // past it.
        if (offset.x != 0.0f)
            position.x -= RubberDelta(offset.x, v.width);
        if (offset.y != 0.0f)
            position.y -= RubberDelta(offset.y, v.height);
    }
    SetContentAnchoredPosition(position);
}

// The velocity is left alone, so LateUpdate continues from the speed of the drag.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging = false; }

void ScrollRect::LateUpdate()
{
    RectTransform* c = content.Get();
    if (c == nullptr)
        return;
    const float dt = Time::UnscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2{});
    // A remaining offset is enough to enter, so content that leaves a gap after a resize is
    // corrected without any velocity.
    if (!dragging && dt > 0.0f && (offset != Vector2{} || velocity != Vector2{})) {
        Vector2 position = c->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis == 0 ? position.x : position.y;
            float& v = axis == 0 ? velocity.x : velocity.y;
            float& s = axis == 0 ? springVelocity.x : springVelocity.y;
            const float off = axis == 0 ? offset.x : offset.y;
            if (movementType == MovementType::Elastic && off != 0.0f) {
                // The spring takes over the present speed, so a glide that crosses the edge slows
                // and turns smoothly.
                s = v;
                p = SmoothDamp(p, p + off, s, elasticity, dt);
                v = std::abs(s) < 1.0f ? 0.0f : s;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of the frame rate: at 0.135,
                // a speed of 1000 falls to 135 after one second however many frames it took.
                // Speeds under 1 unit per second are cut to zero, since the decay alone would
                // never reach it.
                v *= std::pow(decelerationRate, dt);
                if (std::abs(v) < 1.0f)
                    v = 0.0f;
                p += v * dt;
            } else {
                v = 0.0f;
            }
        }
        // Stops the glide's step at the edge in the same frame, before a gap can be shown.
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->AnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging && inertia && dt > 0.0f) {
        const Vector2 current = c->AnchoredPosition();
        const Vector2 measured = (current - previousPosition) / dt;
        // Blends the measured speed in gradually: a frame of 0.02 s counts for 0.2, and the cap
        // keeps long frames from overshooting. Holding the pointer still lets the speed fade, so a
        // release after a pause does not fling the content.
        velocity = velocity + (measured - velocity) * std::min(1.0f, dt * 10.0f);
    }
    // Updated on frames without a drag as well, so the first measurement of a new drag covers one
    // frame's movement only.
    previousPosition = c->AnchoredPosition();
}

} // namespace engine
