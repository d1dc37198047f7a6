#pragma once

// What, beside its transform and flags, a component holds that changes what the interface draws
// or how it lays out: its plain fields (a label's text, an image's sprite, a colour, a group's
// alpha, a layout's spacing). The interface keeps the draw commands of its last pass while the
// hierarchy is unchanged (see HierarchyChanges) and every such component writes the same bytes as
// it did then. A component type with fields that show must write every one of them; one it leaves
// out would not redraw when it changes.

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class DrawStateWriter {
public:
    template <class T>
    void Add(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>, "fields are written as their bytes");
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        data.insert(data.end(), bytes, bytes + sizeof(T));
    }
    void Add(const std::string& text)
    {
        Add(text.size());
        data.insert(data.end(), text.begin(), text.end());
    }
    // The texture's pixel version too: a texture decoded again may differ in size.
    void Add(const Sprite& sprite)
    {
        Add(sprite.texture);
        Add(sprite.texture ? sprite.texture->Id() : std::uint64_t{0});
        Add(sprite.texture ? sprite.texture->Version() : 0u);
        Add(sprite.rect);
        Add(sprite.pivot);
        Add(sprite.pixelsPerUnit);
    }

    void Clear() { data.clear(); }
    const std::vector<unsigned char>& Bytes() const { return data; }

private:
    std::vector<unsigned char> data;
};

class IDrawStateSource {
public:
    virtual ~IDrawStateSource() = default;
    virtual void WriteDrawState(DrawStateWriter& out) const = 0;
};

} // namespace engine
