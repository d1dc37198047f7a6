#pragma once

// The base of everything drawn on a canvas: a colour, a tint (set by button and toggle state
// transitions, so that code changing `color` and the state tint do not fight) and whether the
// element takes the pointer. The drawn colour is color x tint, with the alpha of the canvas
// groups above.

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/DrawState.h"

namespace engine {

class RectTransform;
struct UiDrawContext;

class Graphic : public Component, public IDrawStateSource {
public:
    Color color = Color::White();
    Color tint = Color::White();
    bool raycastTarget = true;

    RectTransform* GetRectTransform() const;   // null when the object has no rectangle transform

    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }
    Color DrawColor(float groupAlpha) const;   // color x tint, alpha times the groups'

    // Adds the element's drawing; `context` is in the element's space.
    virtual void Populate(const UiDrawContext& context) = 0;
    // Beyond lying inside the rectangle: does the point (element space) take the pointer?
    virtual bool RaycastLocal(const Vector2& /*localPoint*/) const { return true; }

    // The colour and tint; a derived type adds every field of its own that shows.
    void WriteDrawState(DrawStateWriter& out) const override;
};

} // namespace engine
