/*
 * Records drawing commands in order and decides whether two recorded lists are identical. The
 * adding and clipping methods each append one command to the same vector, and AddRect goes through
 * AddSprite. SameAs compares lengths, then pairs of commands through the overloads of Same,
 * stopping at the first difference. Graphics relies on this to skip a frame that matches the last
 * one drawn.
 */
#include "engine/render/DrawList.h"

#include <type_traits>
#include <utility>

namespace engine {

namespace {

// Exact comparisons: a change too small for the engine's approximate equality may still move a
// pixel.
bool Same(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }
// A NaN component compares unequal even to itself, so a list holding one does not match its own
// copy.
bool Same(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height; }
bool Same(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool Same(const DrawQuad& a, const DrawQuad& b) {
    // Textures are compared by address, so changed pixels in the same texture go unnoticed here;
    // Graphics checks texture versions separately.
    return a.texture == b.texture && Same(a.corners[0], b.corners[0]) && Same(a.corners[1], b.corners[1]) &&
           Same(a.corners[2], b.corners[2]) && Same(a.corners[3], b.corners[3]) && Same(a.uv, b.uv) &&
           Same(a.color, b.color);
}
bool Same(const TextRun& a, const TextRun& b) {
    return a.size == b.size && a.style == b.style && Same(a.color, b.color) && Same(a.position, b.position) &&
           a.text == b.text && a.font == b.font;
}
bool Same(const DrawTriangles& a, const DrawTriangles& b) {
    // The vertex counts must agree before the loop, which indexes b with a's count.
    if (a.texture != b.texture || a.vertices.size() != b.vertices.size() || a.indices != b.indices) {
        return false;
    }
    for (std::size_t i = 0; i < a.vertices.size(); ++i) {
        const DrawVertex& u = a.vertices[i];
        const DrawVertex& v = b.vertices[i];
        if (!Same(u.position, v.position) || !Same(u.uv, v.uv) || !Same(u.color, v.color)) {
            return false;
        }
    }
    return true;
}
bool Same(const ClipPush& a, const ClipPush& b) { return Same(a.rect, b.rect); }
bool Same(const ClipPop&, const ClipPop&) { return true; }

bool Same(const DrawCommand& a, const DrawCommand& b) {
    // std::get below throws when the alternatives differ, so the kinds must match first.
    if (a.index() != b.index()) {
        return false;
    }
    // The visit supplies a's concrete type, which selects both the alternative to read from b and
    // the matching overload.
    return std::visit([&b](const auto& x) { return Same(x, std::get<std::decay_t<decltype(x)>>(b)); }, a);
}

}  // namespace

void DrawList::AddQuad(const DrawQuad& quad) { commands.emplace_back(quad); }

void DrawList::AddRect(const Rect& rect, const Color& color) {
    AddSprite(nullptr, rect, Rect{0.0f, 0.0f, 1.0f, 1.0f}, color);
}

void DrawList::AddSprite(const Texture* texture, const Rect& rect, const Rect& uv, const Color& tint) {
    DrawQuad quad;
    quad.texture = texture;
    // The order DrawQuad expects: a rect at (1, 1), 4 wide and 2 high, gives (1, 1), (1, 3), (5,
    // 3), (5, 1).
    quad.corners[0] = Vector2{rect.x, rect.y};
    quad.corners[1] = Vector2{rect.x, rect.y + rect.height};
    quad.corners[2] = Vector2{rect.x + rect.width, rect.y + rect.height};
    quad.corners[3] = Vector2{rect.x + rect.width, rect.y};
    quad.uv = uv;
    quad.color = tint;
    commands.emplace_back(quad);
}

void DrawList::AddText(TextRun run) { commands.emplace_back(std::move(run)); }

void DrawList::AddTriangles(DrawTriangles triangles) { commands.emplace_back(std::move(triangles)); }

void DrawList::PushClip(const Rect& rect) { commands.emplace_back(ClipPush{rect}); }

void DrawList::PopClip() { commands.emplace_back(ClipPop{}); }

void DrawList::Append(const DrawList& other) {
    commands.insert(commands.end(), other.commands.begin(), other.commands.end());
}

bool DrawList::SameAs(const DrawList& other) const {
    if (commands.size() != other.commands.size()) {
        return false;
    }
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (!Same(commands[i], other.commands[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
