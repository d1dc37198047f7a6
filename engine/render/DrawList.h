#pragma once

// Screen-space drawing commands, the one format every renderer draws.
//
// - Coordinates are screen pixels with the origin at the bottom-left corner and y pointing up, the
//   same space as `Screen` and pointer positions. Renderers flip to their own convention.
// - Commands are drawn in the order they were added; later commands cover earlier ones.
// - Clip rectangles nest: a pushed rectangle is intersected with the current one. Every
//   `PushClip` needs its `PopClip`; a renderer ignores pops without a push.
// - Texture pointers are not owned and must outlive the frame they are drawn in (textures live in
//   `TextureCache` or with the object that made them).

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Texture;

// Text style flags; combine with `|`.
enum class FontStyle : std::uint8_t {
    Normal = 0,
    Bold = 1 << 0,
    Italic = 1 << 1,
    Underline = 1 << 2,
};
constexpr FontStyle operator|(FontStyle a, FontStyle b) {
    return static_cast<FontStyle>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasStyle(FontStyle set, FontStyle flag) {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(flag)) != 0;
}

// One quad, textured or plain. Corners in the order bottom-left, top-left, top-right, bottom-right
// (any affine shape: rotated, scaled, skewed). `uv` is the texture area in normalised coordinates
// with the origin at the image's top-left and v pointing down: the bottom-left corner samples
// (uv.x, uv.y + uv.height), the top-left corner (uv.x, uv.y).
struct DrawQuad {
    const Texture* texture = nullptr;      // null: a plain quad filled with `color`
    Vector2 corners[4];                     // screen pixels
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    Color color{1.0f, 1.0f, 1.0f, 1.0f};    // multiplies the texture (tint and alpha)
};

// One line of text in one style; rich-text layout (wrapping, tags) happens before this.
struct TextRun {
    std::string font;                       // font resource name; empty for the default font
    float size = 16.0f;                     // font size in pixels (em height)
    FontStyle style = FontStyle::Normal;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Vector2 position;                       // top-left of the line box; glyphs extend downward
    std::string text;                       // UTF-8, a single line without tags
};

// Indexed triangles, for immediate-mode interfaces and custom shapes.
struct DrawVertex {
    Vector2 position;                       // screen pixels
    Vector2 uv;                             // origin top-left, v down
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
};
struct DrawTriangles {
    const Texture* texture = nullptr;       // null: untextured
    std::vector<DrawVertex> vertices;
    std::vector<std::uint32_t> indices;     // three per triangle
};

struct ClipPush {
    Rect rect;                              // screen pixels
};
struct ClipPop {};

using DrawCommand = std::variant<DrawQuad, TextRun, DrawTriangles, ClipPush, ClipPop>;

// An ordered list of commands for one frame or one layer of it.
class DrawList {
public:
    void AddQuad(const DrawQuad& quad);
    void AddRect(const Rect& rect, const Color& color);                    // axis-aligned, plain
    void AddSprite(const Texture* texture, const Rect& rect, const Rect& uv, const Color& tint);
    void AddText(TextRun run);
    void AddTriangles(DrawTriangles triangles);
    void PushClip(const Rect& rect);
    void PopClip();

    void Append(const DrawList& other);
    // The same commands in the same order, every value exactly equal (texture pointers by
    // identity, not their pixels).
    bool SameAs(const DrawList& other) const;
    void Clear() { commands.clear(); }

    const std::vector<DrawCommand>& Commands() const { return commands; }
    bool Empty() const { return commands.empty(); }
    std::size_t Size() const { return commands.size(); }

private:
    std::vector<DrawCommand> commands;
};

}  // namespace engine
