#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/render/SdlError.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

std::uint64_t NextId() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Texture::Texture(int w, int h, TextureFormat f, bool mips)
    : width(std::max(0, w)), height(std::max(0, h)), format(f), mipmaps(mips), id(NextId()),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0) {
    if (format == TextureFormat::RGB24) {
        for (std::size_t i = 3; i < pixels.size(); i += 4) {
            pixels[i] = 255;
        }
    }
}

Texture::Texture(Texture&& other) noexcept
    : name(std::move(other.name)), filterMode(other.filterMode), width(other.width), height(other.height),
      format(other.format), mipmaps(other.mipmaps), id(other.id), version(other.version),
      pixels(std::move(other.pixels)) {
    other.id = NextId();          // the moved-from husk must not alias this texture's GPU copy
    other.width = 0;
    other.height = 0;
}

Texture& Texture::operator=(Texture&& other) noexcept {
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
        other.id = NextId();
        other.width = 0;
        other.height = 0;
    }
    return *this;
}

std::optional<Texture> Texture::Decode(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    if (bytes.empty()) {
        Log::Warning("image \"" + name + "\" is empty");
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) {
        LogSdlError("SDL_RWFromConstMem (image)");
        return std::nullopt;
    }
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (loaded == nullptr) {
        Log::Warning("image \"" + name + "\" cannot be decoded: " + SDL_GetError());
        SDL_ClearError();
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        LogSdlError("SDL_ConvertSurfaceFormat");
        return std::nullopt;
    }
    Texture texture(rgba->w, rgba->h);
    texture.name = name;
    if (SDL_LockSurface(rgba) == 0) {
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
        const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
        for (int y = 0; y < rgba->h; ++y) {
            std::memcpy(texture.pixels.data() + row * static_cast<std::size_t>(y),
                        src + static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y), row);
        }
        SDL_UnlockSurface(rgba);
    } else {
        LogSdlError("SDL_LockSurface");
    }
    SDL_FreeSurface(rgba);
    return texture;
}

Texture Texture::Clone() const {
    Texture copy(width, height, format, mipmaps);
    copy.name = name;
    copy.filterMode = filterMode;
    copy.pixels = pixels;
    return copy;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return Color{0.0f, 0.0f, 0.0f, 0.0f};
    }
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return Color{pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f, pixels[i + 3] / 255.0f};
}

void Texture::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    pixels[i] = ToByte(color.r);
    pixels[i + 1] = ToByte(color.g);
    pixels[i + 2] = ToByte(color.b);
    pixels[i + 3] = format == TextureFormat::RGB24 ? 255 : ToByte(color.a);
}

}  // namespace engine
