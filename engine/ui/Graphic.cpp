#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const { return dynamic_cast<RectTransform*>(&GetTransform()); }

Color Graphic::DrawColor(float groupAlpha) const
{
    Color c = color * tint;
    c.a *= groupAlpha;
    return c;
}

} // namespace engine
