/*
 * Builds sprites from textures and turns their pixel rectangle into world size and texture
 * coordinates. A null texture yields a default sprite, so its size and coordinates can still be
 * asked for without touching a texture.
 */
#include "engine/render/Sprite.h"

#include "engine/render/Texture.h"

namespace engine {

Sprite Sprite::Create(const Texture* texture, float pixelsPerUnit) {
    if (texture == nullptr) {
        return Sprite{};
    }
    return Create(texture,
                  Rect{0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
                  Vector2{0.5f, 0.5f}, pixelsPerUnit);
}

Sprite Sprite::Create(const Texture* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit) {
    Sprite sprite;
    if (texture == nullptr) {
        return sprite;
    }
    sprite.texture = texture;
    sprite.rect = rect;
    sprite.pivot = pivot;
    // Zero, negative and NaN values become 100, because WorldSize divides by this field.
    sprite.pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    sprite.name = texture->name;
    return sprite;
}

Vector2 Sprite::WorldSize() const {
    return Vector2{rect.width / pixelsPerUnit, rect.height / pixelsPerUnit};
}

Rect Sprite::UvRect() const {
    if (texture == nullptr || texture->Width() == 0 || texture->Height() == 0) {
        return Rect{0.0f, 0.0f, 1.0f, 1.0f};
    }
    // For a texture 128 wide, a rect with x 32 and width 64 gives 0.25 and 0.5.
    const float w = static_cast<float>(texture->Width());
    const float h = static_cast<float>(texture->Height());
    return Rect{rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

// The name is not compared, and textures match by address, not by content.
bool operator==(const Sprite& a, const Sprite& b) {
    return a.texture == b.texture && a.rect.x == b.rect.x && a.rect.y == b.rect.y &&
           a.rect.width == b.rect.width && a.rect.height == b.rect.height && a.pivot.x == b.pivot.x &&
           a.pivot.y == b.pivot.y && a.pixelsPerUnit == b.pixelsPerUnit;
}

}  // namespace engine
