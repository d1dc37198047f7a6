#pragma once

// Texture and sprite conversions of the interface code.

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <memory>

namespace korvet {

class Texture2DHelper {
public:
    // A new texture of the target size; each pixel takes the bilinear sample of the source at
    // u = column / width, v = row / height (rows counted from the bottom).
    static engine::Texture ScaleTexture(const engine::Texture& source, int targetWidth, int targetHeight);
    // Writes all of `replace` into `base` at the offset (x from the left, y from the bottom), then applies.
    static void ReplaceTexturePart(engine::Texture& base, const engine::Texture& replace, int offsetX, int offsetY);
    // The same pixels in another format (a new texture, without mipmaps); null when already in it.
    static std::unique_ptr<engine::Texture> ChangeFormat(const engine::Texture& texture, engine::TextureFormat format);
};

class SpriteHelper {
public:
    // A sprite over the converted texture with the same rectangle and pivot; the texture is kept
    // in `converted`, which the caller keeps alive. The sprite itself when its texture already has it.
    static engine::Sprite ChangeTextureFormat(const engine::Sprite& sprite, engine::TextureFormat format,
                                              std::unique_ptr<engine::Texture>& converted);
};

} // namespace korvet
