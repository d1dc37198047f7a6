// Picture decoding of web resources; built when the renderer's textures are available.

#include "korvet/core/web/WebResources.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace korvet {

std::shared_ptr<engine::Texture> WebResourceLoader::CreateTexture2D(const std::optional<std::vector<std::uint8_t>>& content)
{
    // Missing or empty content never reaches the decoder; bytes it cannot decode give the same
    // null.
    if (!IsContentValid(content)) return nullptr;
    auto texture = engine::Texture::Decode(*content, "web resource");
    if (!texture) return nullptr;
    return std::make_shared<engine::Texture>(std::move(*texture));
}

std::optional<WebResourceLoader::SpriteResult> WebResourceLoader::CreateSprite(
    const std::optional<std::vector<std::uint8_t>>& content)
{
    auto texture = CreateTexture2D(content);
    if (!texture) return std::nullopt;
    // The sprite holds the raw pointer, which stays good when the shared_ptr is moved into the
    // result below. A 64 x 32 texture gives the rectangle 0, 0, 64, 32.
    auto sprite = std::make_shared<engine::Sprite>(engine::Sprite::Create(
        texture.get(), engine::Rect{0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
        engine::Vector2{0.5f, 0.5f}));
    return SpriteResult{std::move(texture), std::move(sprite)};
}

} // namespace korvet
