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

void TextureCache::ResetForTests() { Slot().reset(); }

const Texture* TextureCache::GetTexture(const std::string& name) {
    auto it = textures.find(name);
    if (it != textures.end()) {
        return it->second.get();
    }
    std::unique_ptr<Texture> loaded;
    if (auto bytes = Resources::LoadBytes(name)) {
        if (auto texture = Texture::Decode(*bytes, name)) {
            loaded = std::make_unique<Texture>(std::move(*texture));
        }
    } else {
        Log::Warning("texture \"" + name + "\" not found among the resources");
    }
    return textures.emplace(name, std::move(loaded)).first->second.get();
}

Sprite TextureCache::GetSprite(const std::string& name, float pixelsPerUnit) {
    Sprite sprite = Sprite::Create(GetTexture(name), pixelsPerUnit);
    sprite.name = name;
    return sprite;
}

const Texture* TextureCache::Add(const std::string& name, Texture texture) {
    std::string key = name;
    for (int n = 1; textures.count(key) != 0; ++n) {
        key = name + "#" + std::to_string(n);
    }
    texture.name = key;
    return textures.emplace(key, std::make_unique<Texture>(std::move(texture))).first->second.get();
}

}  // namespace engine
