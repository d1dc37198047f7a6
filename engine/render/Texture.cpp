/*
 * Holds pictures as four bytes per pixel, top row first, and makes them blank, from encoded bytes,
 * as reduced copies, or with decoding put off until the pixels are needed. Encoded bytes pass
 * through stb_image, and BoxFilter shrinks the result where a size limit applies. A deferred
 * texture knows its size from the start, while its pixel buffer stays empty until DecodeNow fills
 * it, so pixel access has to realize it first. Each constructed texture takes a fresh id, and a
 * move carries the id along with the pixels.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/render/SdlError.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

namespace engine {

namespace {

// Ids start at 1, and the atomic counter keeps them distinct when textures are made on several
// threads.
std::uint64_t NextId() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

// Pixels stb_image decoded, freed with the holder.
struct StbPixels {
    std::unique_ptr<stbi_uc, void (*)(void*)> data{nullptr, stbi_image_free};
    int width = 0;
    int height = 0;
    int channels = 0;   // as stored, whatever was asked for
};

// `channels` per pixel (0: as stored); no data, with the log line naming `name`, for bytes that
// are no picture stb_image reads.
StbPixels DecodePixels(const std::vector<std::uint8_t>& bytes, const std::string& name, int channels) {
    StbPixels decoded;
    // stb_image takes the length as an int, so a larger buffer has to be refused before the cast
    // below.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        Log::Warning("image \"" + name + "\" is " + (bytes.empty() ? "empty" : "too large"));
        return decoded;
    }
    decoded.data.reset(stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &decoded.width, &decoded.height,
                                             &decoded.channels, channels));
    if (!decoded.data) {
        const char* why = stbi_failure_reason();
        Log::Warning("image \"" + name + "\" cannot be decoded: " + (why != nullptr ? why : "unknown format"));
    }
    return decoded;
}

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// The buffer is sized from the clamped members, not the parameters, so a negative side gives an
// empty texture. This relies on width and height being declared before pixels, as members are
// initialised in declaration order.
Texture::Texture(int w, int h, TextureFormat f, bool mips)
    : width(std::max(0, w)), height(std::max(0, h)), format(f), mipmaps(mips), id(NextId()),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0) {
    // RGB24 is stored with an alpha byte too, which is held at 255; other formats start as
    // transparent black.
    if (format == TextureFormat::RGB24) {
        for (std::size_t i = 3; i < pixels.size(); i += 4) {
            pixels[i] = 255;
        }
    }
}

Texture::Texture(Texture&& other) noexcept
    : name(std::move(other.name)), filterMode(other.filterMode), width(other.width), height(other.height),
      format(other.format), mipmaps(other.mipmaps), id(other.id), version(other.version),
      pixels(std::move(other.pixels)), decode(std::move(other.decode)) {
    // A moved-from std::function has an unspecified state, so it is cleared explicitly.
    other.decode = nullptr;
    other.id = NextId();          // the moved-from husk must not alias this texture's GPU copy
    other.width = 0;
    other.height = 0;
}

Texture& Texture::operator=(Texture&& other) noexcept {
    // Without this check a self-move would give the texture a new id and set its size to zero.
    if (this != &other) {
        name = std::move(other.name);
        filterMode = other.filterMode;
        width = other.width;
        height = other.height;
        format = other.format;
        mipmaps = other.mipmaps;
        id = other.id;
        version = other.version;
        pixels = std::move(other.pixels);
        decode = std::move(other.decode);
        other.decode = nullptr;
        other.id = NextId();
        other.width = 0;
        other.height = 0;
    }
    return *this;
}

std::optional<Texture> Texture::Decode(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    const StbPixels decoded = DecodePixels(bytes, name, 4);
    if (!decoded.data) {
        return std::nullopt;
    }
    // Starts at 0x0 so that no zeroed buffer is allocated only to be replaced by the decoded
    // pixels.
    Texture texture(0, 0);
    texture.name = name;
    texture.width = decoded.width;
    texture.height = decoded.height;
    texture.pixels.assign(decoded.data.get(),
                          decoded.data.get() + static_cast<std::size_t>(decoded.width) * static_cast<std::size_t>(decoded.height) * 4);
    return texture;
}

// Each side is limited on its own, so the aspect ratio may change: 400x100 with limits of 200x200
// becomes 200x100. A limit of zero or less on either side turns the reduction off.
std::optional<Texture> Texture::Decode(const std::vector<std::uint8_t>& bytes, const std::string& name, int maxWidth,
                                       int maxHeight) {
    // Only PNG data gives a size here; other formats take the full decode at the end and are
    // reduced afterwards.
    const auto size = PngSize(bytes);
    const bool smaller = size && maxWidth > 0 && maxHeight > 0 && (size->first > maxWidth || size->second > maxHeight);
    if (smaller) {
        const int w = std::min(size->first, maxWidth);
        const int h = std::min(size->second, maxHeight);
        // Straight from the decoded rows when they are RGBA or RGB bytes.
        const StbPixels decoded = DecodePixels(bytes, name, 0);
        // Grey pictures have one or two channels, which BoxFilter does not read, so they fall
        // through and are decoded again as RGBA. The size comparison guards against a header that
        // disagrees with the decoder.
        if (decoded.data && (decoded.channels == 3 || decoded.channels == 4) && decoded.width == size->first &&
            decoded.height == size->second) {
            Texture texture(0, 0);
            texture.name = name;
            texture.width = w;
            texture.height = h;
            // The decoded rows are tightly packed, so the stride is width times channels. The
            // output has four bytes per pixel even for RGB input.
            texture.pixels = BoxFilter(decoded.data.get(), decoded.width * decoded.channels, decoded.channels, 0, 0, decoded.width,
                                       decoded.height, w, h);
            return texture;
        }
        // The failure is already logged; going on would decode and log it a second time.
        if (!decoded.data) {
            return std::nullopt;
        }
    }
    std::optional<Texture> texture = Decode(bytes, name);
    if (texture && maxWidth > 0 && maxHeight > 0 && (texture->Width() > maxWidth || texture->Height() > maxHeight)) {
        *texture = texture->Reduced(std::min(texture->Width(), maxWidth), std::min(texture->Height(), maxHeight));
    }
    return texture;
}

// Reads only the header, so a returned size does not mean that the picture can be decoded.
std::optional<std::pair<int, int>> Texture::PngSize(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The signature, then the IHDR chunk: length, type, width, height (big-endian).
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    const auto word = [&bytes](std::size_t at) {
        return (static_cast<std::uint32_t>(bytes[at]) << 24) | (static_cast<std::uint32_t>(bytes[at + 1]) << 16) |
               (static_cast<std::uint32_t>(bytes[at + 2]) << 8) | static_cast<std::uint32_t>(bytes[at + 3]);
    };
    const std::uint32_t w = word(16);
    const std::uint32_t h = word(20);
    // Values above 0x7FFFFFFF would not fit the int results.
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) {
        return std::nullopt;
    }
    return std::pair<int, int>{static_cast<int>(w), static_cast<int>(h)};
}

// Averages the block of source pixels behind each output pixel. The caller must keep the source
// rectangle inside the picture, as nothing is checked here.
std::vector<std::uint8_t> BoxFilter(const std::uint8_t* in, int stride, int bytesPerPixel, int sx, int sy, int sw, int sh,
                                    int dw, int dh) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh) * 4);
    const bool alpha = bytesPerPixel == 4;
    for (int dy = 0; dy < dh; ++dy) {
        const int y0 = sy + dy * sh / dh;
        // Blocks meet without gaps: 5 rows reduced to 2 give rows 0-1 and 2-4. When enlarging, the
        // maximum keeps at least one row, so 2 rows drawn to 4 read 0, 0, 1, 1 and n is never
        // zero.
        const int y1 = std::max(y0 + 1, sy + (dy + 1) * sh / dh);
        for (int dx = 0; dx < dw; ++dx) {
            const int x0 = sx + dx * sw / dw;
            const int x1 = std::max(x0 + 1, sx + (dx + 1) * sw / dw);
            std::uint64_t r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* p = in + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) +
                                        static_cast<std::size_t>(x0) * static_cast<std::size_t>(bytesPerPixel);
                for (int x = x0; x < x1; ++x, p += bytesPerPixel) {
                    // Colours are weighted by alpha so that transparent pixels do not bleed in.
                    // Opaque red beside fully transparent green averages to pure red with alpha
                    // 255 / 2 = 127.
                    const std::uint64_t pa = alpha ? p[3] : 255;
                    r += static_cast<std::uint64_t>(p[0]) * pa;
                    g += static_cast<std::uint64_t>(p[1]) * pa;
                    b += static_cast<std::uint64_t>(p[2]) * pa;
                    a += pa;
                    ++n;
                }
            }
            std::uint8_t* q = out.data() + (static_cast<std::size_t>(dy) * static_cast<std::size_t>(dw) + static_cast<std::size_t>(dx)) * 4;
            // A fully transparent block would divide by zero; its colour stays at the zeros the
            // buffer began with.
            if (a > 0) {
                q[0] = static_cast<std::uint8_t>(r / a);
                q[1] = static_cast<std::uint8_t>(g / a);
                q[2] = static_cast<std::uint8_t>(b / a);
            }
            q[3] = static_cast<std::uint8_t>(a / n);
        }
    }
    return out;
}

std::vector<std::uint8_t> BoxFilter(const Texture& texture, int sx, int sy, int sw, int sh, int dw, int dh) {
    return BoxFilter(texture.Pixels().data(), texture.Width() * 4, 4, sx, sy, sw, sh, dw, dh);
}

Texture Texture::Reduced(int w, int h) const {
    // Never enlarges: each side is held between 1 and the current size.
    w = std::clamp(w, 1, std::max(1, width));
    h = std::clamp(h, 1, std::max(1, height));
    if (width <= 0 || height <= 0) {
        // There are no source pixels to average, so a blank texture is returned.
        return Texture(w, h, format, mipmaps);
    }
    // Filtered first, then moved in: the full picture and one smaller copy are held, no more.
    std::vector<std::uint8_t> filtered = BoxFilter(*this, 0, 0, width, height, w, h);
    Texture copy(0, 0, format, mipmaps);
    copy.name = name;
    copy.filterMode = filterMode;
    copy.width = w;
    copy.height = h;
    copy.pixels = std::move(filtered);
    return copy;
}

// The size given must be the one `decode` will produce, since DecodeNow discards a picture of any
// other size.
Texture Texture::Deferred(int w, int h, std::function<std::optional<Texture>()> decode) {
    Texture texture(0, 0);
    texture.width = std::max(0, w);
    texture.height = std::max(0, h);
    texture.decode = std::move(decode);
    return texture;
}

void Texture::DecodeNow() const {
    // The source is taken out before it runs, so it is used once, even if it fails, and whatever
    // it captured is released on return.
    const std::function<std::optional<Texture>()> source = std::move(decode);
    decode = nullptr;
    std::optional<Texture> decoded = source ? source() : std::nullopt;
    if (decoded && decoded->width == width && decoded->height == height) {
        pixels = std::move(decoded->pixels);
        return;
    }
    Log::Warning("image \"" + name + "\" cannot be decoded at " + std::to_string(width) + "x" + std::to_string(height) +
                 "; it shows nothing");
    // The buffer still gets its full size in transparent black, so pixel indexes computed from
    // width and height stay valid.
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

Texture Texture::Clone() const {
    Texture copy(width, height, format, mipmaps);
    copy.name = name;
    copy.filterMode = filterMode;
    // Goes through Pixels() rather than the field; the copy has its own id.
    copy.pixels = Pixels();
    return copy;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return Color{0.0f, 0.0f, 0.0f, 0.0f};
    }
    // Must come before indexing, because a deferred texture's buffer is still empty.
    Realize();
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return Color{pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f, pixels[i + 3] / 255.0f};
}

void Texture::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    Realize();
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    pixels[i] = ToByte(color.r);
    pixels[i + 1] = ToByte(color.g);
    pixels[i + 2] = ToByte(color.b);
    // Keeps RGB24 opaque whatever alpha is passed.
    pixels[i + 3] = format == TextureFormat::RGB24 ? 255 : ToByte(color.a);
}

}  // namespace engine
