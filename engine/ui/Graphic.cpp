/*
 * Supplies what the drawn elements share: the rectangle lookup, the bytes that reveal a colour
 * change, and the colour mixed for drawing.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const { return dynamic_cast<RectTransform*>(&GetTransform()); }

void Graphic::WriteDrawState(DrawStateWriter& out) const
{
    out.Add(color);
    out.Add(tint);
}

Color Graphic::DrawColor(float groupAlpha) const
{
    Color c = color * tint;
    c.a *= groupAlpha;
    return c;
}

} // namespace engine
