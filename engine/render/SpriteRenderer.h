#pragma once

// Draws a sprite on its object's transform in the world. The sprite lies in the object's local XY
// plane around the sprite's pivot, `size` world units large (the sprite's own size when zero).
// It is one-sided: seen from behind (turned more than 90 degrees about X or Y from facing the
// camera) it is not drawn, so a card is two renderers, the back facing the camera at rotation zero
// and the front turned 180 degrees about Y.
//
// A camera draws it when the object's layer is in the camera's culling mask.
//
// Draw order: far to near by distance from the camera (a smaller z is drawn over a larger one for
// the usual camera looking along +Z); at equal distance a higher `sortingOrder` is drawn later.

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace engine {

class DrawStateWriter;

class SpriteRenderer : public Component {
public:
    ~SpriteRenderer() override;

    static const std::vector<SpriteRenderer*>& All();   // enabled renderers; use at once

    Vector2 DrawSize() const;                   // `size`, else the sprite's world size

    Sprite sprite;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Vector2 size;                               // world units; zero: the sprite's own size
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;

    void WriteDrawState(DrawStateWriter& out) const;   // the fields above

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine
