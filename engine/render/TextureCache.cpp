/*
 * Keeps one entry per name in a map and fills it on the first request, so that later requests are
 * only a lookup. `Load` does the filling for `GetTexture` and `GetSprite`, while `CanLoad` and
 * `PictureSize` first try to answer from an entry or a PNG header and load only when neither will
 * do. Size limits sit in a map of their own and are read while an entry is being filled, so
 * `LimitDecodedSize` has to come before the first request for that name.
 */
#include "engine/render/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {

std::unique_ptr<TextureCache>& Slot() {
    static std::unique_ptr<TextureCache> instance;
    return instance;
}

}  // namespace

TextureCache& TextureCache::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot = std::make_unique<TextureCache>();
    }
    return *slot;
}

// Destroys the whole cache, size limits included; the next `Instance` call builds an empty one, so
// a reference kept from before must not be used.
void TextureCache::ResetForTests() { Slot().reset(); }

TextureCache::Entry& TextureCache::Load(const std::string& name) {
    auto it = textures.find(name);
    if (it != textures.end()) {
        return it->second;
    }
    Entry entry;
    if (auto bytes = Resources::LoadBytes(name)) {
        // A PNG's full size is in its header; another image is decoded whole first.
        const auto limit = limits.find(name);
        // Has to be read before the bytes are moved into the deferred decoder below.
        auto full = Texture::PngSize(*bytes);
        std::optional<Texture> texture;
        if (full) {
            // The header gives the size: the pixels are decoded when first drawn (a closed
            // panel's pictures, a theme's spare ones never are).
            const Size kept = limit != limits.end()
                                  ? Size{std::min(full->first, limit->second.width), std::min(full->second, limit->second.height)}
                                  : Size{full->first, full->second};
            // The closure owns the encoded file, so nothing is read from the resources again when
            // the pixels are finally needed. It decodes to the same `kept` size that the texture
            // already reports.
            texture = Texture::Deferred(kept.width, kept.height, [encoded = std::move(*bytes), name, kept] {
                return Texture::Decode(encoded, name, kept.width, kept.height);
            });
            texture->name = name;
        } else if ((texture = Texture::Decode(*bytes, name))) {
            // Taken before the reduction below replaces the texture, because the entry must
            // remember the full size.
            full = std::pair<int, int>{texture->Width(), texture->Height()};
            if (limit != limits.end() && (texture->Width() > limit->second.width || texture->Height() > limit->second.height)) {
                *texture = texture->Reduced(std::min(texture->Width(), limit->second.width),
                                            std::min(texture->Height(), limit->second.height));
            }
        }
        if (texture) {
            entry.fullWidth = full->first;
            entry.fullHeight = full->second;
            if (entry.fullWidth > 0) {
                // With a full width of 1000 kept at 250 this is 0.25. `GetSprite` then turns 100
                // pixels per unit into 25, and 250 / 25 gives the same 10 units as 1000 / 100.
                entry.reduction = static_cast<float>(texture->Width()) / static_cast<float>(entry.fullWidth);
            }
            entry.texture = std::make_unique<Texture>(std::move(*texture));
        }
    } else {
        Log::Warning("texture \"" + name + "\" not found among the resources");
    }
    // A failed load is stored too, with a null texture, so the same name is not searched for or
    // logged again. Map nodes do not move, so the returned reference outlives later insertions.
    return textures.emplace(name, std::move(entry)).first->second;
}

const Texture* TextureCache::GetTexture(const std::string& name) { return Load(name).texture.get(); }

Sprite TextureCache::GetSprite(const std::string& name, float pixelsPerUnit) {
    const Entry& entry = Load(name);
    Sprite sprite = Sprite::Create(entry.texture.get(), pixelsPerUnit * entry.reduction);
    sprite.name = name;
    return sprite;
}

bool TextureCache::CanLoad(const std::string& name) {
    if (auto it = textures.find(name); it != textures.end()) {
        return it->second.texture != nullptr;
    }
    auto bytes = Resources::LoadBytes(name);
    if (bytes && Texture::PngSize(*bytes)) {
        return true;
    }
    // Without bytes this stops before `GetTexture`, so asking about a missing name leaves no entry
    // behind.
    return bytes && GetTexture(name) != nullptr;
}

std::optional<std::pair<int, int>> TextureCache::PictureSize(const std::string& name) {
    if (auto it = textures.find(name); it != textures.end()) {
        if (!it->second.texture) {
            return std::nullopt;
        }
        return std::pair<int, int>{it->second.fullWidth, it->second.fullHeight};
    }
    auto bytes = Resources::LoadBytes(name);
    if (!bytes) {
        return std::nullopt;
    }
    if (auto size = Texture::PngSize(*bytes)) {
        return size;
    }
    const Texture* texture = GetTexture(name);
    return texture ? std::optional<std::pair<int, int>>{{texture->Width(), texture->Height()}} : std::nullopt;
}

// The size limit stays, so a later load is reduced in the same way.
void TextureCache::Release(const std::string& name) { textures.erase(name); }

void TextureCache::LimitDecodedSize(const std::string& name, int maxWidth, int maxHeight) {
    if (maxWidth > 0 && maxHeight > 0) {
        limits[name] = Size{maxWidth, maxHeight};
    } else {
        limits.erase(name);
    }
}

const Texture* TextureCache::Add(const std::string& name, Texture texture) {
    std::string key = name;
    // A name known to be missing counts as taken as well. With "card" and "card#1" present, the
    // new texture becomes "card#2".
    for (int n = 1; textures.count(key) != 0; ++n) {
        key = name + "#" + std::to_string(n);
    }
    texture.name = key;
    Entry entry;
    entry.fullWidth = texture.Width();
    entry.fullHeight = texture.Height();
    entry.texture = std::make_unique<Texture>(std::move(texture));
    return textures.emplace(key, std::move(entry)).first->second.texture.get();
}

}  // namespace engine
