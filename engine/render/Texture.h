#pragma once

// An image held in memory as 8-bit RGBA pixels, row 0 at the top. Renderers keep their own GPU
// copies keyed by `Id()` and upload again when `Version()` changes (after `Apply`). A texture has
// an identity, so it moves but does not copy; `Clone` makes an independent one.

#include "engine/math/Color.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class TextureFormat { RGBA32, RGB24 };   // RGB24 keeps alpha at 255
enum class FilterMode { Point, Bilinear };

class Texture {
public:
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipmaps = false);
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Decodes PNG (or JPEG, BMP, GIF, TGA: what stb_image reads) from memory; nothing, with a log line naming
    // `name`, when the bytes are not an image.
    static std::optional<Texture> Decode(const std::vector<std::uint8_t>& bytes, const std::string& name);
    // The same, kept at no more than maxWidth x maxHeight pixels (each side shrunk on its own,
    // as `Reduced` does): a larger picture is averaged down as it is decoded, without being held
    // at full size in RGBA first.
    static std::optional<Texture> Decode(const std::vector<std::uint8_t>& bytes, const std::string& name, int maxWidth,
                                         int maxHeight);
    // The pixel size a PNG says it has, read from its header without decoding; nothing when the
    // bytes do not start as a PNG.
    static std::optional<std::pair<int, int>> PngSize(const std::vector<std::uint8_t>& bytes);
    // A `width` x `height` picture whose pixels `decode` gives when they are first read or
    // written: a picture that is never drawn is never decoded. Pixels `decode` cannot give (a
    // damaged file, another size) read as clear, said once in the log.
    static Texture Deferred(int width, int height, std::function<std::optional<Texture>()> decode);
    bool IsDecoded() const { return !decode; }
    Texture Clone() const;
    // The texture at `width` x `height` (smaller than the area it is made from), each pixel the
    // average of the pixels it covers, in premultiplied alpha so transparent edges do not darken.
    Texture Reduced(int width, int height) const;

    int Width() const { return width; }
    int Height() const { return height; }
    TextureFormat Format() const { return format; }
    bool HasMipmaps() const { return mipmaps; }
    std::uint64_t Id() const { return id; }
    std::uint32_t Version() const { return version; }

    // ---- Pixels (x from the left, y from the top; out-of-range reads give clear, writes are ignored)
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    const std::vector<std::uint8_t>& Pixels() const {                     // width * height * 4 bytes
        Realize();
        return pixels;
    }
    std::vector<std::uint8_t>& MutablePixels() {                          // call Apply() afterwards
        Realize();
        return pixels;
    }
    void Apply() { ++version; }                                           // publish pixel changes

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;

private:
    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::RGBA32;
    bool mipmaps = false;
    std::uint64_t id = 0;
    std::uint32_t version = 0;
    void Realize() const {
        if (decode) {
            DecodeNow();
        }
    }
    void DecodeNow() const;
    // A deferred picture's pixels are filled in by the first read: they and their source change
    // then, the picture it shows does not.
    mutable std::vector<std::uint8_t> pixels;
    mutable std::function<std::optional<Texture>()> decode;   // set until a deferred picture is decoded
};

// RGBA pixels of the area (sx, sy, sw, sh) of `texture` averaged down to dw x dh, as `Reduced`.
std::vector<std::uint8_t> BoxFilter(const Texture& texture, int sx, int sy, int sw, int sh, int dw, int dh);
// The same over rows of RGBA (4 bytes a pixel) or RGB (3 bytes, opaque) pixels `stride` bytes apart.
std::vector<std::uint8_t> BoxFilter(const std::uint8_t* pixels, int stride, int bytesPerPixel, int sx, int sy, int sw, int sh,
                                    int dw, int dh);

}  // namespace engine
