/*
 * Keeps one shared list of enabled sprite renderers, filled and emptied by the component hooks and
 * handed out by reference through All. Enabling or disabling a renderer changes that same vector,
 * so it must not happen while a caller iterates it.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/DrawState.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<SpriteRenderer*>& Registry() {
    static std::vector<SpriteRenderer*> renderers;
    return renderers;
}

// Does nothing for a renderer not listed, so disable, destroy and the destructor may follow each
// other.
void Unlist(SpriteRenderer* renderer) {
    auto& renderers = Registry();
    renderers.erase(std::remove(renderers.begin(), renderers.end(), renderer), renderers.end());
}

}  // namespace

SpriteRenderer::~SpriteRenderer() { Unlist(this); }

void SpriteRenderer::OnEnable() {
    auto& renderers = Registry();
    if (std::find(renderers.begin(), renderers.end(), this) == renderers.end()) {
        renderers.push_back(this);
    }
}

void SpriteRenderer::OnDisable() { Unlist(this); }
void SpriteRenderer::OnDestroy() { Unlist(this); }

void SpriteRenderer::WriteDrawState(DrawStateWriter& out) const {
    out.Add(sprite);
    out.Add(color);
    out.Add(size);
    out.Add(flipX);
    out.Add(flipY);
    out.Add(sortingOrder);
}

const std::vector<SpriteRenderer*>& SpriteRenderer::All() { return Registry(); }

Vector2 SpriteRenderer::DrawSize() const {
    // One non-zero axis is enough: (2, 0) is returned as it stands.
    if (size.x != 0.0f || size.y != 0.0f) {
        return size;
    }
    return sprite.IsValid() ? sprite.WorldSize() : Vector2{};
}

}  // namespace engine
