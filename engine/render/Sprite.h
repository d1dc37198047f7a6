#pragma once

// A rectangle of a texture, shown in the world by `SpriteRenderer` or on a canvas. A small value:
// copy it freely. The texture is not owned; textures of `TextureCache` live for the whole run.

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <string>

namespace engine {

class Texture;

struct Sprite {
    const Texture* texture = nullptr;
    Rect rect;                        // pixels of the texture, origin top-left
    Vector2 pivot{0.5f, 0.5f};        // fraction of rect, origin bottom-left (0.5, 0.5 = centre)
    float pixelsPerUnit = 100.0f;     // texture pixels per world unit
    std::string name;

    // A sprite over the whole texture (or `rect` of it); an invalid sprite for a null texture.
    static Sprite Create(const Texture* texture, float pixelsPerUnit = 100.0f);
    static Sprite Create(const Texture* texture, const Rect& rect, const Vector2& pivot,
                         float pixelsPerUnit = 100.0f);

    bool IsValid() const { return texture != nullptr; }
    Vector2 WorldSize() const;        // rect size / pixelsPerUnit
    Rect UvRect() const;              // rect in normalised texture coordinates (origin top-left)

    friend bool operator==(const Sprite& a, const Sprite& b);
};

}  // namespace engine
