#pragma once

// Textures and sprites by resource name, loaded once and kept for the whole run (pointers stay
// valid until `ResetForTests`). A name is looked up as a resource path with or without ".png".
// A missing or undecodable image is logged once and answers null / an invalid sprite. A PNG is
// sized from its header and decoded when its pixels are first read (when it is first drawn); one
// whose data then does not decode is logged and shows nothing.
//
// A picture that is always drawn smaller than it is stored can be given a decoded size
// (`LimitDecodedSize`): it is then kept at that size only, averaged down from the full picture
// once when it is first asked for. Its sprites keep the world size of the full picture.

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace engine {

class TextureCache {
public:
    static TextureCache& Instance();
    static void ResetForTests();                                   // forgets every texture

    const Texture* GetTexture(const std::string& name);
    Sprite GetSprite(const std::string& name, float pixelsPerUnit = 100.0f);   // whole texture, centred pivot

    // Whether `name` would load: true for a loaded texture, for a PNG whose header reads well
    // (without decoding it), or for another image that decodes (then kept).
    bool CanLoad(const std::string& name);

    // The full size of the picture `name` (from its PNG header when not loaded yet); nothing
    // when it cannot be read.
    std::optional<std::pair<int, int>> PictureSize(const std::string& name);

    // Forgets the texture of `name`, freeing its pixels; it is decoded again when next asked for.
    // Only for a picture nothing draws or holds a sprite of any more (its pointer dies here).
    void Release(const std::string& name);

    // `name`, when decoded from now on, is kept at no more than maxWidth x maxHeight pixels (each
    // side shrunk on its own, never enlarged). A texture already loaded stays as it is.
    void LimitDecodedSize(const std::string& name, int maxWidth, int maxHeight);

    // Keeps a texture made at run time under `name` (replacing nothing: an existing name keeps
    // its texture and the new one is returned under a numbered name). Returns the kept texture.
    const Texture* Add(const std::string& name, Texture texture);

private:
    struct Entry {
        std::unique_ptr<Texture> texture;                           // null: known missing
        float reduction = 1.0f;                                     // kept width / full width
        int fullWidth = 0;
        int fullHeight = 0;
    };
    struct Size {
        int width;
        int height;
    };
    Entry& Load(const std::string& name);

    std::map<std::string, Entry> textures;
    std::map<std::string, Size> limits;
};

}  // namespace engine
