#include "engine/render/DrawList.h"

#include <utility>

namespace engine {

void DrawList::AddQuad(const DrawQuad& quad) { commands.emplace_back(quad); }

void DrawList::AddRect(const Rect& rect, const Color& color) {
    AddSprite(nullptr, rect, Rect{0.0f, 0.0f, 1.0f, 1.0f}, color);
}

void DrawList::AddSprite(const Texture* texture, const Rect& rect, const Rect& uv, const Color& tint) {
    DrawQuad quad;
    quad.texture = texture;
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

}  // namespace engine
