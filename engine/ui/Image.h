#pragma once

// A sprite (or a plain colour without one) filling its rectangle. Sliced images keep their
// borders (in sprite pixels) at their size and stretch the middle; a rectangle smaller than the
// borders shrinks them in proportion. An override sprite (set by sprite-swap transitions) is drawn
// in place of `sprite` while it is valid.

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
};

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced };

    Sprite sprite;
    Sprite overrideSprite;
    Type type = Type::Simple;
    SpriteBorder border;                    // for sliced images
    bool preserveAspect = false;            // simple images keep the sprite's aspect, centred

    const Sprite& ActiveSprite() const { return overrideSprite.IsValid() ? overrideSprite : sprite; }
    // The sprite's size in canvas units (its pixels at the canvas's reference pixels per unit).
    Vector2 NativeSize() const;
    void SetNativeSize();                   // sizes the rectangle to NativeSize

    void Populate(const UiDrawContext& context) override;
    void WriteDrawState(DrawStateWriter& out) const override;

    float PreferredWidth() const override;
    float PreferredHeight() const override;
};

} // namespace engine
