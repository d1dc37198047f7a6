/*
 * Maps element-space quads to screen pixels for the draw list and measures the matrix's scale.
 */
#include "engine/ui/UiDraw.h"

#include <cmath>

namespace engine {

void UiDrawContext::AddQuad(const Rect& local, const Color& color, const Texture* texture, const Rect& uv) const
{
    DrawQuad quad;
    quad.texture = texture;
    const Vector3 corners[4] = {{local.x, local.y, 0.0f},
                                {local.x, local.YMax(), 0.0f},
                                {local.XMax(), local.YMax(), 0.0f},
                                {local.XMax(), local.y, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = toScreen.MultiplyPoint3x4(corners[i]);
        quad.corners[i] = Vector2{p.x, p.y};
    }
    quad.uv = uv;
    quad.color = color;
    list.AddQuad(quad);
}

float UiDrawContext::PixelScale() const
{
    // MultiplyVector leaves out the translation, and rotation does not change the length: scaled
    // by 2 and turned by 90 degrees, the axis becomes (0, 2) and the result is 2.
    const Vector3 axis = toScreen.MultiplyVector(Vector3{1.0f, 0.0f, 0.0f});
    return std::sqrt(axis.x * axis.x + axis.y * axis.y);
}

} // namespace engine
