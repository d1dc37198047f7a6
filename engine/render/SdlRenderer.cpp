#include "engine/render/SdlRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Utf8.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/SdlError.h"
#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <stb/stb_image_write.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

namespace {

constexpr int kEvictAfterFrames = 300;        // GPU copies unused this long are freed
constexpr std::size_t kKeptConversionBytes = 512 * 1024;
constexpr std::size_t kLargeCopyBytes = 1024 * 1024;
// Textures are kept in the layout of the surfaces drawn into (32-bit, alpha in the top byte): SDL's
// software renderer blits between equal layouts with its fast loops.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kDefaultFont = "DejaVuSans";
// Faces for the scripts the DejaVu family lacks (Chinese, Japanese, Korean), the first found wins.
constexpr const char* kFallbackFontFiles[] = {
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts-droid-fallback/truetype/DroidSansFallback.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/noto/NotoSansCJK-Regular.ttc",
};

struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

// g++ builds the hot loop below at -O3 whatever the build type; clang has no such attribute.
#if defined(__GNUC__) && !defined(__clang__)
#define KV_HOT_LOOP [[gnu::optimize("O3")]]
#else
#define KV_HOT_LOOP
#endif

// One row of 0xAARRGGBB pixels under a translucent colour, as SDL blends: channel = source x alpha +
// channel x (255 - alpha), each product divided by 255; the alpha byte likewise when the target
// has one, else kept. Two channels at a time; optimised for vectorising, the loop being hot.
KV_HOT_LOOP void BlendRow(std::uint32_t* row, int count, SDL_Color color, bool hasAlpha) {
    const std::uint32_t a = color.a;
    const std::uint32_t keep = 255 - a;
    const auto div255 = [](std::uint32_t v) { return (v + 1 + (v >> 8)) >> 8; };   // v / 255 for v < 65536
    const std::uint32_t sourceA = hasAlpha ? a : 0;
    const std::uint32_t sourceRb = (div255(color.r * a) << 16) | div255(color.b * a);
    const std::uint32_t sourceAg = (sourceA << 16) | div255(color.g * a);
    const std::uint32_t keepA = hasAlpha ? keep : 255;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t d = row[i];
        std::uint32_t rb = (d & 0x00FF00FFu) * keep;
        rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        const std::uint32_t g = ((d >> 8) & 0xFFu) * keep;
        const std::uint32_t al = (d >> 24) * keepA;
        const std::uint32_t ag = (((al + 1 + (al >> 8)) >> 8) << 16) | ((g + 1 + (g >> 8)) >> 8);
        row[i] = ((ag + sourceAg) << 8) | (rb + sourceRb);
    }
}

// The software renderer's own copies of RGBA pictures onto a 0xAARRGGBB target, with the same
// results as SDL's blits on this layout (checked pixel for pixel by the tests). A row is cut into
// spans: transparent ends are skipped, the opaque middle is copied, the rest is blended.
struct RowSpan {
    int lead;       // first pixel that is not fully transparent
    int begin;      // the opaque run: [begin, end)
    int end;
    int trail;      // one past the last pixel that is not fully transparent
};

std::vector<RowSpan> SpansOf(const std::uint8_t* rgba, int width, int height) {
    std::vector<RowSpan> spans(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
        const auto alpha = [row](int x) { return row[static_cast<std::size_t>(x) * 4 + 3]; };
        RowSpan span{width, width, width, width};
        int x = 0;
        while (x < width && alpha(x) == 0) {
            ++x;
        }
        span.lead = x;
        int last = width;
        while (last > x && alpha(last - 1) == 0) {
            --last;
        }
        span.trail = last;
        while (x < last && alpha(x) != 255) {
            ++x;
        }
        span.begin = x;
        while (x < last && alpha(x) == 255) {
            ++x;
        }
        span.end = x;
        spans[static_cast<std::size_t>(y)] = span;
    }
    return spans;
}

// RGBA bytes read as one little-endian word are 0xAABBGGRR: red and blue change places. Whole
// words, so the loop vectorises.
KV_HOT_LOOP void CopyPixels(std::uint32_t* dst, const std::uint8_t* src, int count) {
    for (int i = 0; i < count; ++i) {
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
        std::uint32_t v;
        std::memcpy(&v, src + static_cast<std::ptrdiff_t>(i) * 4, 4);
        dst[i] = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
#else
        const std::uint8_t* p = src + static_cast<std::ptrdiff_t>(i) * 4;
        dst[i] = (static_cast<std::uint32_t>(p[3]) << 24) | (static_cast<std::uint32_t>(p[0]) << 16) |
                 (static_cast<std::uint32_t>(p[1]) << 8) | static_cast<std::uint32_t>(p[2]);
#endif
    }
}

// Each pixel over the target by its own alpha: opaque ones replace, clear ones leave it, others
// mix each channel as (source x alpha) / 256 + (target x (255 - alpha)) / 256, alpha as if 255.
KV_HOT_LOOP void BlendPixels(std::uint32_t* dst, const std::uint8_t* src, int count) {
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* p = src + static_cast<std::ptrdiff_t>(i) * 4;
        const std::uint32_t a = p[3];
        if (a == 0) {
            continue;
        }
        if (a == 255) {
            dst[i] = 0xFF000000u | (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
            continue;
        }
        const std::uint32_t d = dst[i];
        const std::uint32_t keep = 255 - a;
        const std::uint32_t r = ((p[0] * a) >> 8) + ((((d >> 16) & 0xFFu) * keep) >> 8);
        const std::uint32_t g = ((p[1] * a) >> 8) + ((((d >> 8) & 0xFFu) * keep) >> 8);
        const std::uint32_t b = ((p[2] * a) >> 8) + (((d & 0xFFu) * keep) >> 8);
        const std::uint32_t al = ((255 * a) >> 8) + (((d >> 24) * keep) >> 8);
        dst[i] = (al << 24) | (r << 16) | (g << 8) | b;
    }
}

// The same under an overall opacity `fade` (1..254): alpha = alpha x fade / 255, then each channel
// = channel x alpha / 255 + target x (255 - alpha) / 255, whole divisions.
KV_HOT_LOOP void FadePixels(std::uint32_t* dst, const std::uint8_t* src, int count, std::uint32_t fade) {
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* p = src + static_cast<std::ptrdiff_t>(i) * 4;
        const std::uint32_t a = p[3] * fade / 255;
        const std::uint32_t keep = 255 - a;
        const std::uint32_t d = dst[i];
        const std::uint32_t r = p[0] * a / 255 + keep * ((d >> 16) & 0xFFu) / 255;
        const std::uint32_t g = p[1] * a / 255 + keep * ((d >> 8) & 0xFFu) / 255;
        const std::uint32_t b = p[2] * a / 255 + keep * (d & 0xFFu) / 255;
        const std::uint32_t al = a + keep * (d >> 24) / 255;
        dst[i] = (al << 24) | (r << 16) | (g << 8) | b;
    }
}

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(const Color& c) {
    return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// Axis-aligned intersection of two rectangles (y up); width or height 0 when they do not meet.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::vector<char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Where a font family's file for a style is; empty when none exists. `synthetic` gets the TTF
// style flags still to apply because the family has no file for them.
std::string FindFontFile(const std::string& family, FontStyle style, int& synthetic);

}  // namespace

struct SdlRenderer::State {
    SDL_Window* window = nullptr;            // not owned
    SurfacePtr surface;                      // off-screen target
    RendererPtr renderer;
    bool ttfReady = false;
    int frame = 0;

    struct GpuTexture {
        TexturePtr texture;
        std::uint32_t version = 0;
        int lastUsed = 0;
        bool opaque = false;                 // every alpha byte is 255: copies need no blending
        std::size_t bytes = 0;
    };
    std::unordered_map<std::uint64_t, GpuTexture> textures;

    // Copies of texture areas at the pixel size they are drawn at, resampled once (box filter
    // down, bilinear up), then copied pixel for pixel: sharper than sampling a large image each
    // frame, and far cheaper for the software renderer. A size is kept once it was drawn two frames running,
    // and only a few copies are made per frame, so a card that grows or shrinks in an animation
    // is drawn scaled until it settles.
    struct ScaledKey {
        std::uint64_t id;
        std::uint32_t version;
        int sx, sy, sw, sh, dw, dh;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        std::size_t operator()(const ScaledKey& k) const {
            std::size_t h = std::hash<std::uint64_t>()(k.id) ^ (static_cast<std::size_t>(k.version) << 1);
            for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh}) {
                h = h * 1000003u ^ static_cast<std::size_t>(v);
            }
            return h;
        }
    };
    struct ScaledCopy {
        bool made = false;                   // false: seen once, not made yet
        TexturePtr texture;                  // for SDL's own drawing; in software made when needed
        std::vector<std::uint8_t> pixels;    // software: RGBA, copied by the renderer itself
        std::vector<RowSpan> spans;
        int lastUsed = 0;
        bool opaque = false;
    };
    // Row spans of whole textures copied pixel for pixel in software.
    struct TextureSpans {
        std::uint32_t version = 0;
        int lastUsed = 0;
        std::vector<RowSpan> spans;
    };
    std::unordered_map<std::uint64_t, TextureSpans> textureSpans;
    std::unordered_map<ScaledKey, ScaledCopy, ScaledKeyHash> scaled;
    int scaledBuiltThisFrame = 0;
    std::unordered_set<std::uint64_t> copied;   // textures whose first copy was made at once
    bool provisional = false;                // a copy drawn this frame was drawn scaled instead
    static constexpr int kScaledBuildsPerFrame = 8;
    static constexpr int kScaledMaxPixels = 4096 * 4096 / 4;   // larger areas are scaled as drawn

    struct FontEntry {
        std::shared_ptr<const std::vector<char>> bytes;   // kept alive while the font is open
        FontPtr font;
    };
    // Each font file read once, shared by every size opened from it.
    std::unordered_map<std::string, std::shared_ptr<const std::vector<char>>> fontFiles;
    std::unordered_map<std::string, std::unique_ptr<FontEntry>> fonts;   // null: cannot be opened

    struct TextEntry {
        TexturePtr texture;
        int width = 0;
        int height = 0;
        int lastUsed = 0;
    };
    std::unordered_map<std::string, TextEntry> texts;

    std::vector<Rect> clips;                 // y-up screen rectangles
    bool clipEmpty = false;
    std::vector<SDL_Vertex> scratch;
    std::vector<std::uint8_t> converted;     // pixels on their way into a texture
    std::vector<int> scratchIndices;

    bool software = false;                   // SDL's software renderer: its target is a plain surface
    bool hasFrame = false;
    bool keepCopies = false;
    SurfacePtr copy;                         // the last window frame, read back before presenting

    ~State() {
        texts.clear();
        scaled.clear();
        textures.clear();
        fonts.clear();
        fontFiles.clear();
        renderer.reset();
        surface.reset();
        if (ttfReady) {
            TTF_Quit();
        }
    }

    int OutputWidth() const {
        int w = 0;
        int h = 0;
        if (renderer && SDL_GetRendererOutputSize(renderer.get(), &w, &h) != 0) {
            LogSdlError("SDL_GetRendererOutputSize");
        }
        return w;
    }
    int OutputHeight() const {
        int w = 0;
        int h = 0;
        if (renderer && SDL_GetRendererOutputSize(renderer.get(), &w, &h) != 0) {
            LogSdlError("SDL_GetRendererOutputSize");
        }
        return h;
    }

    // ---- Fonts ----------------------------------------------------------------------------------
    TTF_Font* GetFont(const std::string& name, float size, FontStyle style) {
        if (!ttfReady) {
            return nullptr;
        }
        const int px = std::max(1, static_cast<int>(std::lround(size)));
        const std::string family = name.empty() ? kDefaultFont : name;
        const int styleBits = static_cast<int>(style) & 3;       // bold and italic pick the file
        const std::string key = family + '\x1f' + std::to_string(px) + '\x1f' + std::to_string(styleBits);
        auto it = fonts.find(key);
        if (it == fonts.end()) {
            it = fonts.emplace(key, OpenFont(family, px, style)).first;
        }
        if (!it->second) {
            return nullptr;
        }
        TTF_Font* font = it->second->font.get();
        int ttfStyle = TTF_GetFontStyle(font) & ~TTF_STYLE_UNDERLINE;
        if (HasStyle(style, FontStyle::Underline)) {
            ttfStyle |= TTF_STYLE_UNDERLINE;
        }
        if (TTF_GetFontStyle(font) != ttfStyle) {
            TTF_SetFontStyle(font, ttfStyle);
        }
        return font;
    }

    std::unique_ptr<FontEntry> OpenFont(const std::string& family, int px, FontStyle style) {
        int synthetic = 0;
        const std::string path = FindFontFile(family, style, synthetic);
        if (path.empty()) {
            Log::Warning("font \"" + family + "\" not found; text in it is not drawn");
            return nullptr;
        }
        return OpenFontFile(path, px, synthetic);
    }

    std::unique_ptr<FontEntry> OpenFontFile(const std::string& path, int px, int synthetic) {
        auto entry = std::make_unique<FontEntry>();
        auto& file = fontFiles[path];
        if (!file) {
            file = std::make_shared<const std::vector<char>>(ReadFile(path));
        }
        entry->bytes = file;
        if (entry->bytes->empty()) {
            Log::Warning("font file " + path + " could not be read");
            return nullptr;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(entry->bytes->data(), static_cast<int>(entry->bytes->size()));
        if (rw == nullptr) {
            LogSdlError("SDL_RWFromConstMem (font)");
            return nullptr;
        }
        entry->font.reset(TTF_OpenFontRW(rw, 1, px));
        if (!entry->font) {
            LogSdlError("TTF_OpenFontRW");
            return nullptr;
        }
        TTF_SetFontStyle(entry->font.get(), synthetic);
        return entry;
    }

    // The fallback face at a size and style (synthetic bold and italic: it has one file); null
    // when no fallback file is installed.
    TTF_Font* GetFallbackFont(float size, FontStyle style) {
        if (!ttfReady) {
            return nullptr;
        }
        const int px = std::max(1, static_cast<int>(std::lround(size)));
        const int styleBits = static_cast<int>(style) & 3;
        const std::string key = std::string("\x1f" "fallback\x1f") + std::to_string(px) + '\x1f' + std::to_string(styleBits);
        auto it = fonts.find(key);
        if (it == fonts.end()) {
            std::unique_ptr<FontEntry> entry;
            for (const char* path : kFallbackFontFiles) {
                if (FileExists(path)) {
                    const int synthetic = (HasStyle(style, FontStyle::Bold) ? TTF_STYLE_BOLD : 0) |
                                          (HasStyle(style, FontStyle::Italic) ? TTF_STYLE_ITALIC : 0);
                    entry = OpenFontFile(path, px, synthetic);
                    break;
                }
            }
            it = fonts.emplace(key, std::move(entry)).first;
        }
        if (!it->second) {
            return nullptr;
        }
        TTF_Font* font = it->second->font.get();
        const int underline = HasStyle(style, FontStyle::Underline) ? TTF_STYLE_UNDERLINE : 0;
        const int ttfStyle = (TTF_GetFontStyle(font) & ~TTF_STYLE_UNDERLINE) | underline;
        if (TTF_GetFontStyle(font) != ttfStyle) {
            TTF_SetFontStyle(font, ttfStyle);
        }
        return font;
    }

    // A text cut into pieces of one face each: characters the main face has no glyph for go to
    // the fallback face when it has one. Plain ASCII is one piece without looking.
    struct FacePiece {
        TTF_Font* font;
        std::string text;
    };
    std::vector<FacePiece> SplitByFace(TTF_Font* main, float size, FontStyle style, std::string_view text) {
        std::vector<FacePiece> pieces;
        // The fallback face (several megabytes) is opened only for a character the main face lacks.
        bool missing = false;
        for (std::size_t i = 0; i < text.size() && !missing;) {
            if (static_cast<unsigned char>(text[i]) < 0x80) {
                ++i;
                continue;
            }
            missing = TTF_GlyphIsProvided32(main, static_cast<Uint32>(utf8::Next(text, i))) == 0;
        }
        TTF_Font* fallback = missing ? GetFallbackFont(size, style) : nullptr;
        if (fallback == nullptr) {
            pieces.push_back({main, std::string(text)});
            return pieces;
        }
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t start = i;
            const char32_t c = utf8::Next(text, i);
            TTF_Font* face = main;
            if (c >= 0x80 && TTF_GlyphIsProvided32(main, static_cast<Uint32>(c)) == 0 &&
                TTF_GlyphIsProvided32(fallback, static_cast<Uint32>(c)) != 0) {
                face = fallback;
            }
            if (pieces.empty() || pieces.back().font != face) {
                pieces.push_back({face, {}});
            }
            pieces.back().text.append(text.substr(start, i - start));
        }
        return pieces;
    }

    // Renders a text of several faces into one surface, each piece on the main face's baseline.
    SurfacePtr RenderPieces(TTF_Font* main, const std::vector<FacePiece>& pieces) {
        std::vector<SurfacePtr> parts;
        int width = 0;
        for (const FacePiece& piece : pieces) {
            parts.emplace_back(TTF_RenderUTF8_Blended(piece.font, piece.text.c_str(), SDL_Color{255, 255, 255, 255}));
            if (!parts.back()) {
                LogSdlError("TTF_RenderUTF8_Blended");
                return nullptr;
            }
            width += parts.back()->w;
        }
        const int height = TTF_FontHeight(main);
        SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888));
        if (!out) {
            LogSdlError("SDL_CreateRGBSurfaceWithFormat (text)");
            return nullptr;
        }
        int x = 0;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            SDL_Surface* part = parts[k].get();
            SDL_Rect dst{x, TTF_FontAscent(main) - TTF_FontAscent(pieces[k].font), part->w, part->h};
            if (SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE) != 0 || SDL_BlitSurface(part, nullptr, out.get(), &dst) != 0) {
                LogSdlError("SDL_BlitSurface (text)");
            }
            x += part->w;
        }
        return out;
    }

    // ---- Textures -------------------------------------------------------------------------------
    SDL_Texture* Upload(const Texture& texture) {
        auto& gpu = textures[texture.Id()];
        gpu.lastUsed = frame;
        if (gpu.texture && gpu.version == texture.Version()) {
            return gpu.texture.get();
        }
        if (!gpu.texture) {
            gpu.texture.reset(SDL_CreateTexture(renderer.get(), kTextureFormat,
                                                SDL_TEXTUREACCESS_STATIC, texture.Width(), texture.Height()));
            if (!gpu.texture) {
                LogSdlError("SDL_CreateTexture");
                textures.erase(texture.Id());
                return nullptr;
            }
            if (SDL_SetTextureBlendMode(gpu.texture.get(), SDL_BLENDMODE_BLEND) != 0) {
                LogSdlError("SDL_SetTextureBlendMode");
            }
            const SDL_ScaleMode mode = texture.filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
            if (SDL_SetTextureScaleMode(gpu.texture.get(), mode) != 0) {
                LogSdlError("SDL_SetTextureScaleMode");
            }
        }
        if (!UpdateTexture(gpu.texture.get(), texture.Pixels(), texture.Width(), texture.Height())) {
            LogSdlError("SDL_UpdateTexture");
        }
        gpu.version = texture.Version();
        gpu.opaque = IsOpaque(texture.Pixels());
        gpu.bytes = texture.Pixels().size();
        return gpu.texture.get();
    }

    // RGBA bytes into a texture of kTextureFormat.
    bool UpdateTexture(SDL_Texture* target, const std::vector<std::uint8_t>& rgba, int width, int height) {
        converted.resize(rgba.size());
        const bool done = SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4, kTextureFormat,
                                            converted.data(), width * 4) == 0 &&
                          SDL_UpdateTexture(target, nullptr, converted.data(), width * 4) == 0;
        // A card-sized buffer is kept for the next upload; a picture-sized one is not.
        if (converted.size() > kKeptConversionBytes) {
            std::vector<std::uint8_t>().swap(converted);
        }
        return done;
    }

    static bool IsOpaque(const std::vector<std::uint8_t>& rgba) {
        for (std::size_t i = 3; i < rgba.size(); i += 4) {
            if (rgba[i] != 255) {
                return false;
            }
        }
        return true;
    }

    // Bilinear samples for a copy larger than its source (premultiplied, like BoxFilter).
    static std::vector<std::uint8_t> BilinearScale(const Texture& texture, const SDL_Rect& src, int dw, int dh) {
        std::vector<std::uint8_t> out(static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh) * 4);
        const std::vector<std::uint8_t>& in = texture.Pixels();
        const int tw = texture.Width();
        const auto at = [&](int x, int y) {
            x = std::clamp(x, src.x, src.x + src.w - 1);
            y = std::clamp(y, src.y, src.y + src.h - 1);
            return in.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(tw) + static_cast<std::size_t>(x)) * 4;
        };
        for (int dy = 0; dy < dh; ++dy) {
            const float fy = src.y + (dy + 0.5f) * src.h / dh - 0.5f;
            const int y0 = static_cast<int>(std::floor(fy));
            const float ty = fy - static_cast<float>(y0);
            for (int dx = 0; dx < dw; ++dx) {
                const float fx = src.x + (dx + 0.5f) * src.w / dw - 0.5f;
                const int x0 = static_cast<int>(std::floor(fx));
                const float tx = fx - static_cast<float>(x0);
                const std::uint8_t* p[4] = {at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1), at(x0 + 1, y0 + 1)};
                const float w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
                float r = 0, g = 0, b = 0, a = 0;
                for (int k = 0; k < 4; ++k) {
                    const float pa = p[k][3] * w[k];
                    r += p[k][0] * pa;
                    g += p[k][1] * pa;
                    b += p[k][2] * pa;
                    a += pa;
                }
                std::uint8_t* q = out.data() + (static_cast<std::size_t>(dy) * static_cast<std::size_t>(dw) + static_cast<std::size_t>(dx)) * 4;
                if (a > 0.0f) {
                    q[0] = static_cast<std::uint8_t>(std::lround(std::clamp(r / a, 0.0f, 255.0f)));
                    q[1] = static_cast<std::uint8_t>(std::lround(std::clamp(g / a, 0.0f, 255.0f)));
                    q[2] = static_cast<std::uint8_t>(std::lround(std::clamp(b / a, 0.0f, 255.0f)));
                }
                q[3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 255.0f)));
            }
        }
        return out;
    }

    // The resampled copy of `src` at dw x dh, when it exists or may be made now; else null.
    ScaledCopy* ScaledFor(const Texture& texture, const SDL_Rect& src, int dw, int dh) {
        const ScaledKey key{texture.Id(), texture.Version(), src.x, src.y, src.w, src.h, dw, dh};
        auto it = scaled.find(key);
        if (it == scaled.end()) {
            // A texture's first copy is made as soon as it is drawn (a table that appears still
            // needs no full-size upload); later sizes wait to be drawn two frames running.
            const bool first = scaledBuiltThisFrame < kScaledBuildsPerFrame && copied.insert(texture.Id()).second;
            ScaledCopy fresh;
            fresh.lastUsed = first ? frame - 1 : frame;
            it = scaled.emplace(key, std::move(fresh)).first;
            if (!first) {
                provisional = true;
                return nullptr;
            }
        }
        ScaledCopy& copy = it->second;
        const int previous = copy.lastUsed;
        copy.lastUsed = frame;
        if (copy.made) {
            return &copy;
        }
        if (previous < frame - 1 || scaledBuiltThisFrame >= kScaledBuildsPerFrame) {
            provisional = true;
            return nullptr;
        }
        ++scaledBuiltThisFrame;
        const bool larger = dw >= src.w && dh >= src.h;
        std::vector<std::uint8_t> pixels = larger && texture.filterMode == FilterMode::Bilinear
                                               ? BilinearScale(texture, src, dw, dh)
                                               : BoxFilter(texture, src.x, src.y, src.w, src.h, dw, dh);
        copy.opaque = IsOpaque(pixels);
        copy.made = true;
        if (software) {
            copy.spans = SpansOf(pixels.data(), dw, dh);
            copy.pixels = std::move(pixels);
            return &copy;
        }
        copy.texture = MakeTexture(pixels, dw, dh);
        if (!copy.texture) {
            return nullptr;
        }
        return &copy;
    }

    TexturePtr MakeTexture(const std::vector<std::uint8_t>& pixels, int width, int height) {
        TexturePtr texture(SDL_CreateTexture(renderer.get(), kTextureFormat, SDL_TEXTUREACCESS_STATIC, width, height));
        if (!texture) {
            LogSdlError("SDL_CreateTexture (scaled copy)");
            return nullptr;
        }
        if (!UpdateTexture(texture.get(), pixels, width, height)) {
            LogSdlError("SDL_UpdateTexture (scaled copy)");
        }
        return texture;
    }

    // A scaled copy as an SDL texture, for what SDL draws itself (flips, tints).
    SDL_Texture* CopyTexture(ScaledCopy& copy, int width, int height) {
        if (!copy.texture && !copy.pixels.empty()) {
            copy.texture = MakeTexture(copy.pixels, width, height);
        }
        return copy.texture.get();
    }

    // The target pixels of a software renderer when they are 32-bit 0x??RRGGBB, else null.
    SDL_Surface* SoftwarePixels() {
        SDL_Surface* target = SoftwareTarget();
        if (target == nullptr || target->format->BytesPerPixel != 4 || target->format->Rmask != 0x00FF0000u ||
            target->format->Gmask != 0x0000FF00u || target->format->Bmask != 0x000000FFu) {
            return nullptr;
        }
        return target;
    }

    // The whole-pixel rectangle (x0, y0)-(x1, y1), top-down, cut to the clip and the target.
    void ClipToTarget(int& x0, int& y0, int& x1, int& y1, float height, const SDL_Surface& target) const {
        if (!clips.empty()) {
            const Rect& r = clips.back();
            x0 = std::max(x0, static_cast<int>(std::floor(r.x)));
            x1 = std::min(x1, static_cast<int>(std::ceil(r.x + r.width)));
            y0 = std::max(y0, static_cast<int>(std::floor(height - (r.y + r.height))));
            y1 = std::min(y1, static_cast<int>(std::ceil(height - r.y)));
        }
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, target.w);
        y1 = std::min(y1, target.h);
    }

    // Copies `width` x `height` RGBA pixels (rows `stride` pixels apart, spans per row) to the
    // whole-pixel position (x, y), top-down, under the opacity `fade`. False when SDL must draw it.
    bool SoftCopy(const std::uint8_t* pixels, int stride, const RowSpan* spans, int sx, int x, int y, int width,
                  int height, Uint8 fade, float targetHeight) {
        SDL_Surface* target = SoftwarePixels();
        if (target == nullptr) {
            return false;
        }
        int x0 = x;
        int y0 = y;
        int x1 = x + width;
        int y1 = y + height;
        ClipToTarget(x0, y0, x1, y1, targetHeight, *target);
        if (x0 >= x1 || y0 >= y1) {
            return true;
        }
        if (SDL_RenderFlush(renderer.get()) != 0 || (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)) {
            return false;
        }
        for (int ty = y0; ty < y1; ++ty) {
            const int row = ty - y;
            auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                         static_cast<std::ptrdiff_t>(ty) * target->pitch);
            const std::uint8_t* in = pixels + (static_cast<std::size_t>(row) * static_cast<std::size_t>(stride)) * 4;
            // The span in target columns, cut to [x0, x1).
            const RowSpan& span = spans[row];
            const auto column = [&](int sourceX) { return std::clamp(sourceX - sx + x, x0, x1); };
            const int lead = column(span.lead);
            const int begin = column(span.begin);
            const int end = column(span.end);
            const int trail = column(span.trail);
            const auto at = [&](int tx) { return in + static_cast<std::ptrdiff_t>(tx - x + sx) * 4; };
            if (fade < 255) {
                FadePixels(out + lead, at(lead), trail - lead, fade);
                continue;
            }
            BlendPixels(out + lead, at(lead), begin - lead);
            CopyPixels(out + begin, at(begin), end - begin);
            BlendPixels(out + end, at(end), trail - end);
        }
        if (SDL_MUSTLOCK(target)) {
            SDL_UnlockSurface(target);
        }
        return true;
    }

    const std::vector<RowSpan>& SpansFor(const Texture& texture) {
        TextureSpans& entry = textureSpans[texture.Id()];
        if (entry.spans.empty() || entry.version != texture.Version()) {
            entry.spans = SpansOf(texture.Pixels().data(), texture.Width(), texture.Height());
            entry.version = texture.Version();
        }
        entry.lastUsed = frame;
        return entry.spans;
    }

    void SetBlend(SDL_Texture* texture, bool opaque, Uint8 alpha) {
        const SDL_BlendMode mode = opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        if (SDL_SetTextureBlendMode(texture, mode) != 0) {
            LogSdlError("SDL_SetTextureBlendMode");
        }
    }

    TextEntry* TextTexture(const TextRun& run) {
        TTF_Font* font = GetFont(run.font, run.size, run.style);
        if (font == nullptr || run.text.empty()) {
            return nullptr;
        }
        std::string key;
        key.reserve(run.font.size() + run.text.size() + 16);
        key += run.font;
        key += '\x1f';
        key += std::to_string(std::lround(run.size));
        key += '\x1f';
        key += static_cast<char>('0' + static_cast<int>(run.style));
        key += '\x1f';
        key += run.text;
        auto it = texts.find(key);
        if (it == texts.end()) {
            TextEntry entry;
            const std::vector<FacePiece> pieces = SplitByFace(font, run.size, run.style, run.text);
            SurfacePtr surface(pieces.size() == 1 && pieces.front().font == font
                                   ? TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255})
                                   : RenderPieces(font, pieces).release());
            if (!surface) {
                LogSdlError("TTF_RenderUTF8_Blended");
                return nullptr;
            }
            entry.texture.reset(SDL_CreateTextureFromSurface(renderer.get(), surface.get()));
            if (!entry.texture) {
                LogSdlError("SDL_CreateTextureFromSurface (text)");
                return nullptr;
            }
            if (SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND) != 0) {
                LogSdlError("SDL_SetTextureBlendMode (text)");
            }
            entry.width = surface->w;
            entry.height = surface->h;
            it = texts.emplace(std::move(key), std::move(entry)).first;
        }
        it->second.lastUsed = frame;
        return &it->second;
    }

    // How many drawn frames a copy of `bytes` is kept unused: a picture-sized one (a splash, a
    // table of another theme) is freed at once, smaller ones are kept for coming back.
    static int KeepFrames(std::size_t bytes) { return bytes >= kLargeCopyBytes ? 2 : kEvictAfterFrames; }

    void Evict() {
        scaledBuiltThisFrame = 0;
        for (auto it = scaled.begin(); it != scaled.end();) {
            const std::size_t bytes = static_cast<std::size_t>(it->first.dw) * static_cast<std::size_t>(it->first.dh) * 4;
            it = frame - it->second.lastUsed > (it->second.made ? KeepFrames(bytes) : 2) ? scaled.erase(it) : std::next(it);
        }
        for (auto it = textureSpans.begin(); it != textureSpans.end();) {
            it = frame - it->second.lastUsed > kEvictAfterFrames ? textureSpans.erase(it) : std::next(it);
        }
        for (auto it = texts.begin(); it != texts.end();) {
            it = frame - it->second.lastUsed > kEvictAfterFrames ? texts.erase(it) : std::next(it);
        }
        for (auto it = textures.begin(); it != textures.end();) {
            // In software a whole texture is handed to SDL only to be drawn scaled until its copy
            // is made, or tinted, turned or mirrored: kept while it is drawn so.
            const int keep = software ? 0 : KeepFrames(it->second.bytes);
            it = frame - it->second.lastUsed > keep ? textures.erase(it) : std::next(it);
        }
    }

    // ---- Drawing --------------------------------------------------------------------------------
    void ApplyClip(int height) {
        if (clips.empty()) {
            clipEmpty = false;
            if (SDL_RenderSetClipRect(renderer.get(), nullptr) != 0) {
                LogSdlError("SDL_RenderSetClipRect");
            }
            return;
        }
        const Rect& r = clips.back();
        clipEmpty = r.width <= 0.0f || r.height <= 0.0f;
        if (clipEmpty) {
            return;
        }
        const int x0 = static_cast<int>(std::floor(r.x));
        const int x1 = static_cast<int>(std::ceil(r.x + r.width));
        const int top = static_cast<int>(std::floor(static_cast<float>(height) - (r.y + r.height)));
        const int bottom = static_cast<int>(std::ceil(static_cast<float>(height) - r.y));
        const SDL_Rect rect{x0, top, x1 - x0, bottom - top};
        if (SDL_RenderSetClipRect(renderer.get(), &rect) != 0) {
            LogSdlError("SDL_RenderSetClipRect");
        }
    }

    void DrawGeometry(SDL_Texture* texture) {
        if (SDL_RenderGeometry(renderer.get(), texture, scratch.data(), static_cast<int>(scratch.size()),
                               scratchIndices.data(), static_cast<int>(scratchIndices.size())) != 0) {
            LogSdlError("SDL_RenderGeometry");
        }
    }

    // The surface the software renderer draws into; null for other renderers.
    SDL_Surface* SoftwareTarget() {
        if (!software) {
            return nullptr;
        }
        return surface ? surface.get() : (window != nullptr ? SDL_GetWindowSurface(window) : nullptr);
    }

    // A translucent plain rectangle blended by a loop the compiler vectorises, instead of SDL's
    // per-pixel one (a popup's dimmer covers the whole screen): the same blend as SDL's, pixels
    // rounded alike within one step. False when the target is not a 32-bit surface of our layout.
    bool BlendFill(const SDL_FRect& dst, const SDL_Color& color, float height) {
        SDL_Surface* target = SoftwarePixels();
        if (target == nullptr) {
            return false;
        }
        // The same whole pixels SDL fills, inside the clip and the surface.
        int x0 = static_cast<int>(dst.x);
        int y0 = static_cast<int>(dst.y);
        int x1 = x0 + std::max(static_cast<int>(dst.w), 1);
        int y1 = y0 + std::max(static_cast<int>(dst.h), 1);
        ClipToTarget(x0, y0, x1, y1, height, *target);
        if (x0 >= x1 || y0 >= y1) {
            return true;
        }
        if (SDL_RenderFlush(renderer.get()) != 0 || (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)) {
            return false;
        }
        const bool hasAlpha = target->format->Amask == 0xFF000000u;
        for (int y = y0; y < y1; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * target->pitch);
            BlendRow(row + x0, x1 - x0, color, hasAlpha);
        }
        if (SDL_MUSTLOCK(target)) {
            SDL_UnlockSurface(target);
        }
        return true;
    }

    // An axis-aligned quad is a rectangle copy: far cheaper than triangles for the software
    // renderer, and the same pixels.
    bool DrawAsRect(const DrawQuad& quad, float height) {
        const Vector2* c = quad.corners;
        constexpr float eps = 1e-3f;
        const bool aligned = std::fabs(c[0].x - c[1].x) < eps && std::fabs(c[1].y - c[2].y) < eps &&
                             std::fabs(c[2].x - c[3].x) < eps && std::fabs(c[3].y - c[0].y) < eps;
        if (!aligned) {
            return false;
        }
        const float left = std::min(c[0].x, c[3].x);
        const float right = std::max(c[0].x, c[3].x);
        const float bottom = std::min(c[0].y, c[1].y);
        const float top = std::max(c[0].y, c[1].y);
        const SDL_FRect dst{left, height - top, right - left, top - bottom};
        if (quad.texture != nullptr && (dst.w <= 0.0f || dst.h <= 0.0f)) {
            return true;   // covers no pixel (a panel scaled to nothing): its picture is not handed to SDL
        }
        const SDL_Color color = ToSdl(quad.color);
        if (quad.texture == nullptr && color.a < 255 && BlendFill(dst, color, height)) {
            return true;
        }
        if (quad.texture == nullptr) {
            // An opaque fill replaces the pixels: no blending.
            const SDL_BlendMode mode = color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            if (SDL_SetRenderDrawBlendMode(renderer.get(), mode) != 0 ||
                SDL_SetRenderDrawColor(renderer.get(), color.r, color.g, color.b, color.a) != 0 ||
                SDL_RenderFillRectF(renderer.get(), &dst) != 0) {
                LogSdlError("SDL_RenderFillRectF");
            }
            // Untextured triangles take the renderer's mode: it stays blending between fills.
            if (mode != SDL_BLENDMODE_BLEND && SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND) != 0) {
                LogSdlError("SDL_SetRenderDrawBlendMode");
            }
            return true;
        }
        // Mirrored corners or uv read as flips of a plain copy.
        int flip = SDL_FLIP_NONE;
        if ((c[3].x < c[0].x) != (quad.uv.width < 0.0f)) {
            flip |= SDL_FLIP_HORIZONTAL;
        }
        if ((c[1].y < c[0].y) != (quad.uv.height < 0.0f)) {
            flip |= SDL_FLIP_VERTICAL;
        }
        const float tw = static_cast<float>(quad.texture->Width());
        const float th = static_cast<float>(quad.texture->Height());
        const float u0 = std::min(quad.uv.x, quad.uv.x + quad.uv.width) * tw;
        const float v0 = std::min(quad.uv.y, quad.uv.y + quad.uv.height) * th;
        const SDL_Rect src{static_cast<int>(std::lround(u0)), static_cast<int>(std::lround(v0)),
                           static_cast<int>(std::lround(std::fabs(quad.uv.width) * tw)),
                           static_cast<int>(std::lround(std::fabs(quad.uv.height) * th))};
        const int dw = static_cast<int>(std::lround(dst.w));
        const int dh = static_cast<int>(std::lround(dst.h));
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        SDL_Rect area = src;
        SDL_FRect target = dst;
        // Untinted and unflipped, the software renderer copies the pixels itself.
        const bool ownCopy = software && flip == SDL_FLIP_NONE && color.r == 255 && color.g == 255 && color.b == 255;
        const bool inside = src.w > 0 && src.h > 0 && src.x >= 0 && src.y >= 0 && src.x + src.w <= quad.texture->Width() &&
                            src.y + src.h <= quad.texture->Height();
        if (color.a == 0) {
            return true;
        }
        if (dw > 0 && dh > 0 && dw * dh <= kScaledMaxPixels && (src.w != dw || src.h != dh) && inside) {
            if (ScaledCopy* copy = ScaledFor(*quad.texture, src, dw, dh)) {
                if (ownCopy && !copy->pixels.empty() &&
                    SoftCopy(copy->pixels.data(), dw, copy->spans.data(), 0, static_cast<int>(std::round(dst.x)),
                             static_cast<int>(std::round(dst.y)), dw, dh, color.a, height)) {
                    return true;
                }
                texture = CopyTexture(*copy, dw, dh);
                opaque = copy->opaque;
                area = SDL_Rect{0, 0, dw, dh};
                target = SDL_FRect{std::round(dst.x), std::round(dst.y), static_cast<float>(dw), static_cast<float>(dh)};
            }
        }
        // A texture already at the drawn size lands on the same whole pixels a resampled copy would.
        if (dw > 0 && dh > 0 && src.w == dw && src.h == dh) {
            target = SDL_FRect{std::round(dst.x), std::round(dst.y), static_cast<float>(dw), static_cast<float>(dh)};
            if (ownCopy && inside &&
                SoftCopy(quad.texture->Pixels().data() + static_cast<std::size_t>(src.y) * static_cast<std::size_t>(quad.texture->Width()) * 4,
                         quad.texture->Width(), SpansFor(*quad.texture).data() + src.y, src.x, static_cast<int>(target.x),
                         static_cast<int>(target.y), dw, dh, color.a, height)) {
                return true;
            }
        }
        // The whole texture goes to the renderer only when it is drawn itself, not through a copy.
        if (texture == nullptr) {
            texture = Upload(*quad.texture);
            if (texture == nullptr) {
                return true;
            }
            opaque = textures[quad.texture->Id()].opaque;
        }
        if (SDL_SetTextureColorMod(texture, color.r, color.g, color.b) != 0 ||
            SDL_SetTextureAlphaMod(texture, color.a) != 0) {
            LogSdlError("SDL_SetTextureColorMod");
        }
        SetBlend(texture, opaque, color.a);
        if (SDL_RenderCopyExF(renderer.get(), texture, &area, &target, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip)) != 0) {
            LogSdlError("SDL_RenderCopyExF");
        }
        return true;
    }

    // A textured quad turned by a quarter or three quarters (its edges still along the screen's
    // axes) is a rotated copy: SDL turns it pixel for pixel, where its triangle drawing of such a
    // quad in the software renderer samples outside the picture and misplaces the middle.
    bool DrawTurnedAsRect(const DrawQuad& quad, float height) {
        const Vector2* c = quad.corners;
        constexpr float eps = 1e-3f;
        const bool turned = std::fabs(c[0].y - c[1].y) < eps && std::fabs(c[1].x - c[2].x) < eps &&
                            std::fabs(c[2].y - c[3].y) < eps && std::fabs(c[3].x - c[0].x) < eps;
        if (!turned || quad.texture == nullptr) {
            return false;
        }
        // The picture's right and up edges on the screen (y up).
        const Vector2 right{c[3].x - c[0].x, c[3].y - c[0].y};
        const Vector2 up{c[1].x - c[0].x, c[1].y - c[0].y};
        const float w = std::fabs(right.y);
        const float h = std::fabs(up.x);
        if (w < eps || h < eps) {
            return true;                               // nothing to see
        }
        // SDL turns clockwise on a screen whose y points down: the right edge points down for 90.
        const double angle = right.y < 0.0f ? 90.0 : 270.0;
        // A mirrored quad has its up edge the other way round than the turn gives.
        const bool mirrored = right.x * up.y - right.y * up.x < 0.0f;
        int flip = SDL_FLIP_NONE;
        if (mirrored != (quad.uv.height < 0.0f)) {
            flip |= SDL_FLIP_VERTICAL;
        }
        if (quad.uv.width < 0.0f) {
            flip |= SDL_FLIP_HORIZONTAL;
        }
        const float cx = (c[0].x + c[2].x) * 0.5f;
        const float cy = height - (c[0].y + c[2].y) * 0.5f;
        const SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
        const float tw = static_cast<float>(quad.texture->Width());
        const float th = static_cast<float>(quad.texture->Height());
        const SDL_Rect src{static_cast<int>(std::lround(std::min(quad.uv.x, quad.uv.x + quad.uv.width) * tw)),
                           static_cast<int>(std::lround(std::min(quad.uv.y, quad.uv.y + quad.uv.height) * th)),
                           static_cast<int>(std::lround(std::fabs(quad.uv.width) * tw)),
                           static_cast<int>(std::lround(std::fabs(quad.uv.height) * th))};
        SDL_Texture* texture = Upload(*quad.texture);
        if (texture == nullptr) {
            return true;
        }
        const SDL_Color color = ToSdl(quad.color);
        if (SDL_SetTextureColorMod(texture, color.r, color.g, color.b) != 0 ||
            SDL_SetTextureAlphaMod(texture, color.a) != 0) {
            LogSdlError("SDL_SetTextureColorMod");
        }
        SetBlend(texture, textures[quad.texture->Id()].opaque, color.a);
        if (SDL_RenderCopyExF(renderer.get(), texture, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip)) != 0) {
            LogSdlError("SDL_RenderCopyExF");
        }
        return true;
    }

    // A textured quad at any angle or skew, untinted, in software: each target pixel whose centre
    // lies inside the quad takes the picture's pixel under it (nearest), blended as the copies
    // are. SDL's triangle drawing of the same costs ten times more per pixel.
    bool DrawTransformed(const DrawQuad& quad, float height) {
        const SDL_Color color = ToSdl(quad.color);
        if (!software || quad.texture == nullptr || color.r != 255 || color.g != 255 || color.b != 255 ||
            quad.texture->Width() <= 0 || quad.texture->Height() <= 0) {
            return false;
        }
        SDL_Surface* target = SoftwarePixels();
        if (target == nullptr) {
            return false;
        }
        if (color.a == 0) {
            return true;
        }
        // Corners top-down; the quad is the parallelogram on its bottom-left corner and two edges.
        const auto down = [height](const Vector2& v) { return Vector2{v.x, height - v.y}; };
        const Vector2 origin = down(quad.corners[0]);
        const Vector2 along = down(quad.corners[3]) - origin;    // towards bottom-right: u grows
        const Vector2 upward = down(quad.corners[1]) - origin;   // towards top-left: v shrinks
        const float det = along.x * upward.y - along.y * upward.x;
        if (std::fabs(det) < 1e-6f) {
            return true;                                         // no area: nothing to see
        }
        float minX = origin.x, maxX = origin.x, minY = origin.y, maxY = origin.y;
        for (const Vector2& corner : quad.corners) {
            const Vector2 p = down(corner);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        int x0 = static_cast<int>(std::floor(minX));
        int y0 = static_cast<int>(std::floor(minY));
        int x1 = static_cast<int>(std::ceil(maxX));
        int y1 = static_cast<int>(std::ceil(maxY));
        ClipToTarget(x0, y0, x1, y1, height, *target);
        if (x0 >= x1 || y0 >= y1) {
            return true;
        }
        if (SDL_RenderFlush(renderer.get()) != 0 || (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)) {
            return false;
        }
        // (a, b): the point's share of `along` and `upward`, each 0..1 inside; a picture pixel follows.
        const float tw = static_cast<float>(quad.texture->Width());
        const float th = static_cast<float>(quad.texture->Height());
        const float u0 = quad.uv.x * tw;
        const float du = quad.uv.width * tw;
        const float v1 = (quad.uv.y + quad.uv.height) * th;
        const float dv = -quad.uv.height * th;
        const float daDx = upward.y / det;
        const float dbDx = -along.y / det;
        const std::uint8_t* pixels = quad.texture->Pixels().data();
        const int w = quad.texture->Width();
        const int h = quad.texture->Height();
        for (int y = y0; y < y1; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                         static_cast<std::ptrdiff_t>(y) * target->pitch);
            const float py = static_cast<float>(y) + 0.5f - origin.y;
            const float px = static_cast<float>(x0) + 0.5f - origin.x;
            float a = (px * upward.y - py * upward.x) / det;
            float b = (along.x * py - along.y * px) / det;
            for (int x = x0; x < x1; ++x, a += daDx, b += dbDx) {
                if (a < 0.0f || a >= 1.0f || b < 0.0f || b >= 1.0f) {
                    continue;
                }
                // Inside the quad both are at least 0 (up to rounding), so truncating is flooring.
                const int tx = std::min(static_cast<int>(std::max(u0 + a * du, 0.0f)), w - 1);
                const int ty = std::min(static_cast<int>(std::max(v1 + b * dv, 0.0f)), h - 1);
                const std::uint8_t* texel = pixels + (static_cast<std::size_t>(ty) * static_cast<std::size_t>(w) + static_cast<std::size_t>(tx)) * 4;
                if (color.a == 255) {
                    BlendPixels(row + x, texel, 1);
                } else {
                    FadePixels(row + x, texel, 1, color.a);
                }
            }
        }
        if (SDL_MUSTLOCK(target)) {
            SDL_UnlockSurface(target);
        }
        return true;
    }

    void Draw(const DrawQuad& quad, float height) {
        if (DrawAsRect(quad, height) || DrawTurnedAsRect(quad, height) || DrawTransformed(quad, height)) {
            return;
        }
        SDL_Texture* texture = nullptr;
        if (quad.texture != nullptr) {
            texture = Upload(*quad.texture);
            if (texture == nullptr) {
                return;
            }
        }
        const float u0 = quad.uv.x;
        const float v0 = quad.uv.y;
        const float u1 = quad.uv.x + quad.uv.width;
        const float v1 = quad.uv.y + quad.uv.height;
        const SDL_FPoint uvs[4] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
        const SDL_Color color = ToSdl(quad.color);
        scratch.resize(4);
        for (int i = 0; i < 4; ++i) {
            scratch[i].position = SDL_FPoint{quad.corners[i].x, height - quad.corners[i].y};
            scratch[i].color = color;
            scratch[i].tex_coord = uvs[i];
        }
        scratchIndices.assign({0, 1, 2, 0, 2, 3});
        if (texture != nullptr) {
            SetBlend(texture, textures[quad.texture->Id()].opaque, color.a);
            if (SDL_SetTextureColorMod(texture, 255, 255, 255) != 0 || SDL_SetTextureAlphaMod(texture, 255) != 0) {
                LogSdlError("SDL_SetTextureColorMod");
            }
        }
        DrawGeometry(texture);
    }

    void Draw(const DrawTriangles& tris, float height) {
        if (tris.vertices.empty() || tris.indices.empty()) {
            return;
        }
        SDL_Texture* texture = nullptr;
        if (tris.texture != nullptr) {
            texture = Upload(*tris.texture);
            if (texture == nullptr) {
                return;
            }
        }
        scratch.resize(tris.vertices.size());
        for (std::size_t i = 0; i < tris.vertices.size(); ++i) {
            const DrawVertex& v = tris.vertices[i];
            scratch[i].position = SDL_FPoint{v.position.x, height - v.position.y};
            scratch[i].color = ToSdl(v.color);
            scratch[i].tex_coord = SDL_FPoint{v.uv.x, v.uv.y};
        }
        scratchIndices.clear();
        scratchIndices.reserve(tris.indices.size());
        for (std::uint32_t index : tris.indices) {
            if (index >= tris.vertices.size()) {
                return;                                   // a broken list draws nothing
            }
            scratchIndices.push_back(static_cast<int>(index));
        }
        if (texture != nullptr) {
            SetBlend(texture, false, 255);
            if (SDL_SetTextureColorMod(texture, 255, 255, 255) != 0 || SDL_SetTextureAlphaMod(texture, 255) != 0) {
                LogSdlError("SDL_SetTextureColorMod");
            }
        }
        DrawGeometry(texture);
    }

    void Draw(const TextRun& run, float height) {
        TextEntry* entry = TextTexture(run);
        if (entry == nullptr) {
            return;
        }
        const SDL_Color color = ToSdl(run.color);
        if (SDL_SetTextureColorMod(entry->texture.get(), color.r, color.g, color.b) != 0 ||
            SDL_SetTextureAlphaMod(entry->texture.get(), color.a) != 0) {
            LogSdlError("SDL_SetTextureColorMod (text)");
        }
        const SDL_FRect dst{std::round(run.position.x), std::round(height - run.position.y),
                            static_cast<float>(entry->width), static_cast<float>(entry->height)};
        if (SDL_RenderCopyF(renderer.get(), entry->texture.get(), nullptr, &dst) != 0) {
            LogSdlError("SDL_RenderCopyF (text)");
        }
    }

    void CopyFrame() {
        const int w = OutputWidth();
        const int h = OutputHeight();
        if (!copy || copy->w != w || copy->h != h) {
            copy.reset(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888));
            if (!copy) {
                LogSdlError("SDL_CreateRGBSurfaceWithFormat (frame copy)");
                return;
            }
        }
        if (SDL_RenderReadPixels(renderer.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, copy->pixels, copy->pitch) != 0) {
            LogSdlError("SDL_RenderReadPixels");
            copy.reset();
        }
    }

    void RenderFrame(const DrawList& list, const Color& clear) {
        ++frame;
        provisional = false;
        const int heightPx = OutputHeight();
        const float height = static_cast<float>(heightPx);
        clips.clear();
        ApplyClip(heightPx);
        const SDL_Color c = ToSdl(clear);
        if (SDL_SetRenderDrawColor(renderer.get(), c.r, c.g, c.b, c.a) != 0 || SDL_RenderClear(renderer.get()) != 0) {
            LogSdlError("SDL_RenderClear");
        }
        for (const DrawCommand& command : list.Commands()) {
            if (const auto* push = std::get_if<ClipPush>(&command)) {
                clips.push_back(clips.empty() ? push->rect : Intersect(clips.back(), push->rect));
                ApplyClip(heightPx);
                continue;
            }
            if (std::holds_alternative<ClipPop>(command)) {
                if (!clips.empty()) {
                    clips.pop_back();
                    ApplyClip(heightPx);
                }
                continue;
            }
            if (clipEmpty) {
                continue;
            }
            if (const auto* quad = std::get_if<DrawQuad>(&command)) {
                Draw(*quad, height);
            } else if (const auto* text = std::get_if<TextRun>(&command)) {
                Draw(*text, height);
            } else if (const auto* tris = std::get_if<DrawTriangles>(&command)) {
                Draw(*tris, height);
            }
        }
        if (!clips.empty()) {
            clips.clear();
            ApplyClip(heightPx);
        }
        if (keepCopies && !surface) {
            CopyFrame();
        }
        SDL_RenderPresent(renderer.get());
        Evict();
    }
};

namespace {

std::string FindFontFile(const std::string& family, FontStyle style, int& synthetic) {
    const bool bold = HasStyle(style, FontStyle::Bold);
    const bool italic = HasStyle(style, FontStyle::Italic);
    // The styled file first, then the family's plain file with a synthetic style.
    std::vector<std::pair<std::string, int>> candidates;
    if (bold && italic) {
        candidates.emplace_back(family + "-BoldOblique", 0);
        candidates.emplace_back(family + "-BoldItalic", 0);
        candidates.emplace_back(family + "-Bold", TTF_STYLE_ITALIC);
    } else if (bold) {
        candidates.emplace_back(family + "-Bold", 0);
    } else if (italic) {
        candidates.emplace_back(family + "-Oblique", 0);
        candidates.emplace_back(family + "-Italic", 0);
    }
    candidates.emplace_back(family, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
    for (const auto& [file, rest] : candidates) {
        // The resources' own fonts (a name from data stays inside the resource roots).
        if (auto found = Resources::Resolve("Fonts/" + file + ".ttf")) {
            synthetic = rest;
            return found->string();
        }
        if (file.find('/') == std::string::npos && file.find("..") == std::string::npos) {
            const std::string path = std::string(kSystemFontDir) + file + ".ttf";
            if (FileExists(path)) {
                synthetic = rest;
                return path;
            }
        }
    }
    return {};
}

}  // namespace

// ---- SdlRenderer ----------------------------------------------------------------------------------

SdlRenderer::SdlRenderer(std::unique_ptr<State> s) : state(std::move(s)) {}
SdlRenderer::~SdlRenderer() = default;

namespace {

bool InitTtf() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        LogSdlError("TTF_Init");
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::CreateOffscreen(int width, int height) {
    auto state = std::make_unique<State>();
    state->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                        SDL_PIXELFORMAT_ARGB8888));
    if (!state->surface) {
        LogSdlError("SDL_CreateRGBSurfaceWithFormat");
        return nullptr;
    }
    state->renderer.reset(SDL_CreateSoftwareRenderer(state->surface.get()));
    if (!state->renderer) {
        LogSdlError("SDL_CreateSoftwareRenderer");
        return nullptr;
    }
    if (SDL_SetRenderDrawBlendMode(state->renderer.get(), SDL_BLENDMODE_BLEND) != 0) {
        LogSdlError("SDL_SetRenderDrawBlendMode");
    }
    state->ttfReady = InitTtf();
    state->software = true;
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(state)));
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(SDL_Window* window) {
    if (window == nullptr) {
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->window = window;
    // SDL's own software renderer into the window's surface, unless SDL_RENDER_DRIVER names another:
    // frames are drawn only when they change and cost a few milliseconds in software, while a GL
    // context (often a software rasteriser itself on desktops without a driver) costs start-up
    // time and tens of megabytes.
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (chosen != nullptr && *chosen != '\0' && SDL_strcasecmp(chosen, "software") != 0) {
        state->renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC));
        if (!state->renderer) {
            LogSdlError("SDL_CreateRenderer (SDL_RENDER_DRIVER)");
        }
    }
    if (!state->renderer) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");   // a plain window surface
        state->renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    }
    if (!state->renderer) {
        LogSdlError("SDL_CreateRenderer (software)");
        return nullptr;
    }
    SDL_RendererInfo info{};
    state->software = SDL_GetRendererInfo(state->renderer.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (SDL_SetRenderDrawBlendMode(state->renderer.get(), SDL_BLENDMODE_BLEND) != 0) {
        LogSdlError("SDL_SetRenderDrawBlendMode");
    }
    state->ttfReady = InitTtf();
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(state)));
}

void SdlRenderer::Render(const DrawList& frame, const Color& clearColor) {
    state->RenderFrame(frame, clearColor);
    state->hasFrame = true;
}

int SdlRenderer::Width() const { return state->OutputWidth(); }
int SdlRenderer::Height() const { return state->OutputHeight(); }

void SdlRenderer::Resize(int width, int height) {
    if (!state->surface || (width == state->surface->w && height == state->surface->h)) {
        return;                                   // a window renderer follows its window
    }
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                      SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        LogSdlError("SDL_CreateRGBSurfaceWithFormat (resize)");
        return;
    }
    RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) {
        LogSdlError("SDL_CreateSoftwareRenderer (resize)");
        return;
    }
    // Textures belong to the renderer they were made by.
    state->texts.clear();
    state->scaled.clear();
    state->textureSpans.clear();
    state->copied.clear();
    state->textures.clear();
    state->renderer = std::move(renderer);
    state->surface = std::move(surface);
    if (SDL_SetRenderDrawBlendMode(state->renderer.get(), SDL_BLENDMODE_BLEND) != 0) {
        LogSdlError("SDL_SetRenderDrawBlendMode");
    }
}

bool SdlRenderer::SaveLastFrame(const std::string& pngPath) {
    if (!state->hasFrame) {
        Log::Warning("no frame has been rendered; no screenshot written to " + pngPath);
        return false;
    }
    SDL_Surface* image = state->surface ? state->surface.get() : state->copy.get();
    if (image == nullptr) {
        Log::Warning("the window's frames are not kept; no screenshot written to " + pngPath);
        return false;
    }
    // RGBA when the frame has alpha, else RGB.
    const bool alpha = image->format->Amask != 0;
    SurfacePtr bytes(SDL_ConvertSurfaceFormat(image, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0));
    if (!bytes) {
        LogSdlError("SDL_ConvertSurfaceFormat (screenshot)");
        return false;
    }
    if (stbi_write_png(pngPath.c_str(), bytes->w, bytes->h, alpha ? 4 : 3, bytes->pixels, bytes->pitch) == 0) {
        Log::Warning("cannot write the screenshot " + pngPath);
        return false;
    }
    return true;
}

void SdlRenderer::KeepFrameCopies(bool keep) {
    state->keepCopies = keep;
    if (!keep) {
        state->copy.reset();
    }
}

FontMetrics SdlRenderer::GetFontMetrics(const std::string& font, float size, FontStyle style) {
    TTF_Font* f = state->GetFont(font, size, style);
    if (f == nullptr) {
        return HeadlessRenderer::FixedMetrics(size);
    }
    FontMetrics m;
    m.ascent = static_cast<float>(TTF_FontAscent(f));
    m.descent = static_cast<float>(-TTF_FontDescent(f));
    m.lineHeight = static_cast<float>(TTF_FontLineSkip(f));
    return m;
}

float SdlRenderer::MeasureText(const std::string& font, float size, FontStyle style, std::string_view text) {
    TTF_Font* f = state->GetFont(font, size, style);
    if (f == nullptr) {
        return HeadlessRenderer::FixedWidth(size, style, text);
    }
    if (text.empty()) {
        return 0.0f;
    }
    int total = 0;
    for (const State::FacePiece& piece : state->SplitByFace(f, size, style, text)) {
        int w = 0;
        int h = 0;
        if (TTF_SizeUTF8(piece.font, piece.text.c_str(), &w, &h) != 0) {
            LogSdlError("TTF_SizeUTF8");
            return HeadlessRenderer::FixedWidth(size, style, text);
        }
        total += w;
    }
    return static_cast<float>(total);
}

std::u32string SdlRenderer::MissingGlyphs(const std::string& font, std::string_view text) {
    std::u32string missing;
    TTF_Font* main = state->GetFont(font, 16.0f, FontStyle::Normal);
    if (main == nullptr) {
        return utf8::Decode(text);
    }
    TTF_Font* fallback = state->GetFallbackFont(16.0f, FontStyle::Normal);
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = utf8::Next(text, i);
        if (c < 0x20 || c == 0x200B || c == 0xFEFF) {
            continue; // controls and zero-width marks draw nothing by design
        }
        const auto glyph = static_cast<Uint32>(c);
        if (TTF_GlyphIsProvided32(main, glyph) == 0 && (fallback == nullptr || TTF_GlyphIsProvided32(fallback, glyph) == 0) &&
            missing.find(c) == std::u32string::npos) {
            missing += c;
        }
    }
    return missing;
}

bool SdlRenderer::WantsAnotherPass() const { return state->provisional; }

bool SdlRenderer::IsOffscreen() const { return state->surface != nullptr; }

std::size_t SdlRenderer::HeldPictureBytes() const {
    std::size_t bytes = 0;
    for (const auto& [id, gpu] : state->textures) {
        bytes += gpu.bytes;
    }
    for (const auto& [key, copy] : state->scaled) {
        if (copy.made) {
            bytes += static_cast<std::size_t>(key.dw) * static_cast<std::size_t>(key.dh) * 4;
        }
    }
    return bytes;
}
SDL_Renderer* SdlRenderer::NativeRenderer() const { return state->renderer.get(); }

}  // namespace engine
