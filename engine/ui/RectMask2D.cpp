/*
 * Walks from a transform up through its parents and narrows one screen rectangle by each enabled
 * mask it meets. Meeting no mask gives no value, which callers must tell apart from masks that do
 * not overlap: those give an empty rectangle.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

Rect RectMask2D::ScreenClipRect() const
{
    if (const auto* rect = dynamic_cast<const RectTransform*>(&GetTransform()))
        return rect->ScreenBounds();
    return Rect{};
}

std::optional<Rect> RectMask2D::ClipFor(const Transform& transform)
{
    std::optional<Rect> clip;
    for (const Transform* t = &transform; t != nullptr; t = t->Parent()) {
        for (RectMask2D* mask : t->GetGameObject().GetComponents<RectMask2D>()) {
            if (!mask->IsEnabled())
                continue;
            const Rect r = mask->ScreenClipRect();
            if (!clip) {
                clip = r;
            } else {
                const float x0 = std::max(clip->x, r.x);
                const float y0 = std::max(clip->y, r.y);
                // Held at or above the start edge so that disjoint masks give no negative width:
                // 0..100 and 150..200 meet as 150..150.
                const float x1 = std::max(x0, std::min(clip->XMax(), r.XMax()));
                const float y1 = std::max(y0, std::min(clip->YMax(), r.YMax()));
                clip = Rect::MinMax(x0, y0, x1, y1);
            }
        }
    }
    return clip;
}

} // namespace engine
