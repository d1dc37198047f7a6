/*
 * Resamples, patches and converts textures pixel by pixel. GetPixel and SetPixel count rows from
 * the top while the scaling and pasting maths counts them from the bottom, so rows are flipped
 * with height - 1 - row where the two meet. Pixels are all written before a single Apply. The
 * sprite helper builds on ChangeFormat and hands ownership of the new texture to its caller.
 */
#include "korvet/core/web/Texture2DHelper.h"

#include <algorithm>
#include <cmath>

namespace korvet {

namespace {

engine::Color Lerp(const engine::Color& a, const engine::Color& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Bilinear sample with u, v in [0, 1], v from the bottom; texel centres at half pixels.
engine::Color Sample(const engine::Texture& texture, float u, float v)
{
    const int w = texture.Width(), h = texture.Height();
    if (w <= 0 || h <= 0) return engine::Color::Clear();
    // Clamping keeps the sample inside the texture at its edges. With w = 4, u = 0.5 gives x =
    // 1.5, an even blend of texels 1 and 2, and u = 0 gives -0.5, clamped to texel 0.
    const float x = std::clamp(u * static_cast<float>(w) - 0.5f, 0.0f, static_cast<float>(w - 1));
    const float yFromBottom = std::clamp(v * static_cast<float>(h) - 0.5f, 0.0f, static_cast<float>(h - 1));
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(yFromBottom));
    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const float fx = x - static_cast<float>(x0), fy = yFromBottom - static_cast<float>(y0);
    auto at = [&](int px, int pyFromBottom) { return texture.GetPixel(px, h - 1 - pyFromBottom); };
    return Lerp(Lerp(at(x0, y0), at(x1, y0), fx), Lerp(at(x0, y1), at(x1, y1), fx), fy);
}

} // namespace

engine::Texture Texture2DHelper::ScaleTexture(const engine::Texture& source, int targetWidth, int targetHeight)
{
    engine::Texture result(targetWidth, targetHeight, source.Format(), true);
    for (int i = 0; i < targetWidth * targetHeight; ++i) {
        const int column = i % targetWidth, rowFromBottom = i / targetWidth;
        const float u = static_cast<float>(column) / static_cast<float>(targetWidth);
        const float v = static_cast<float>(rowFromBottom) / static_cast<float>(targetHeight);
        result.SetPixel(column, targetHeight - 1 - rowFromBottom, Sample(source, u, v));
    }
    result.Apply();
    return result;
}

void Texture2DHelper::ReplaceTexturePart(engine::Texture& base, const engine::Texture& replace, int offsetX, int offsetY)
{
    for (int y = 0; y < replace.Height(); ++y)
        for (int x = 0; x < replace.Width(); ++x) {
            const int fromBottom = replace.Height() - 1 - y;
            // With a base of height 10, a part of height 4 and offsetY 2, the part's top row lands
            // on row 4 and its bottom row on row 7.
            base.SetPixel(offsetX + x, base.Height() - 1 - (offsetY + fromBottom), replace.GetPixel(x, y));
        }
    base.Apply();
}

std::unique_ptr<engine::Texture> Texture2DHelper::ChangeFormat(const engine::Texture& texture, engine::TextureFormat format)
{
    if (texture.Format() == format) return nullptr;
    auto result = std::make_unique<engine::Texture>(texture.Width(), texture.Height(), format, false);
    for (int y = 0; y < texture.Height(); ++y)
        for (int x = 0; x < texture.Width(); ++x) result->SetPixel(x, y, texture.GetPixel(x, y));
    result->Apply();
    return result;
}

engine::Sprite SpriteHelper::ChangeTextureFormat(const engine::Sprite& sprite, engine::TextureFormat format,
                                                 std::unique_ptr<engine::Texture>& converted)
{
    if (!sprite.texture || sprite.texture->Format() == format) return sprite;
    // Frees the texture `converted` held before, so a sprite still pointing at that one must no
    // longer be used. The formats differ here, so the result is not null.
    converted = Texture2DHelper::ChangeFormat(*sprite.texture, format);
    engine::Sprite result = sprite;
    result.texture = converted.get();
    return result;
}

} // namespace korvet
