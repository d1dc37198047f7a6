/*
 * Compensates a dummy image for canvas scaling: at factor 2, position (100, 50) becomes (50, 25)
 * and the local scale 2. A missing canvas or image, or a factor not above zero, changes nothing.
 */
#include "korvet/ads/AdmobMrecEditorMockPositionFixer.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace korvet {

void AdmobMrecEditorMockPositionFixer::Start()
{
    const engine::Canvas* canvas = GetComponent<engine::Canvas>();
    engine::RectTransform* image = RectTransformDummyImage.Get();
    if (!canvas || !image) return;
    const float factor = canvas->ScaleFactor();
    if (factor <= 0.0f) return;
    const engine::Vector2 position = image->AnchoredPosition();
    image->SetAnchoredPosition({position.x / factor, position.y / factor});
    image->SetLocalScale({factor, factor, factor});
}

} // namespace korvet
