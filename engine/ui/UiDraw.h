#pragma once

// What an interface element draws with: the frame's draw list, the element's matrix to screen
// pixels and the alpha of its canvas groups.

#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/DrawList.h"

namespace engine {

class Texture;

struct UiDrawContext {
    DrawList& list;
    Matrix4x4 toScreen;                     // element space (origin at its pivot) to screen pixels
    float alpha = 1.0f;                     // canvas groups combined

    // A quad over `local` (element space) sampling `uv` (origin top-left, v down).
    void AddQuad(const Rect& local, const Color& color, const Texture* texture = nullptr,
                 const Rect& uv = Rect{0.0f, 0.0f, 1.0f, 1.0f}) const;
    // Pixels per element unit along x (the canvas scale times the element's own scales).
    float PixelScale() const;
};

} // namespace engine
