#pragma once

// Textures and sprites by resource name, loaded once and kept for the whole run (pointers stay
// valid until `ResetForTests`). A name is looked up as a resource path with or without ".png".
// A missing or undecodable image is logged once and answers null / an invalid sprite.

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

class TextureCache {
public:
    static TextureCache& Instance();
    static void ResetForTests();                                   // forgets every texture

    const Texture* GetTexture(const std::string& name);
    Sprite GetSprite(const std::string& name, float pixelsPerUnit = 100.0f);   // whole texture, centred pivot

    // Keeps a texture made at run time under `name` (replacing nothing: an existing name keeps
    // its texture and the new one is returned under a numbered name). Returns the kept texture.
    const Texture* Add(const std::string& name, Texture texture);

private:
    std::map<std::string, std::unique_ptr<Texture>> textures;      // null entry: known missing
};

}  // namespace engine
