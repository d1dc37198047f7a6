#pragma once

// The interface's frame work: brings every canvas to the screen (scalers, root rectangles), runs
// the layout pass, and draws the canvases into the frame as one screen layer, in sorting order.
// `Install` hooks it into rendering and the pointer; tests may call the steps directly.

#include "engine/render/DrawList.h"

#include <functional>

namespace engine {

class Canvas;
class Graphic;

class UiSystem {
public:
    static constexpr int kScreenLayerOrder = 100;   // above the world, below the immediate-mode overlay

    // Adds the canvas layer to the renderer and the pointer hook: once, and again after the
    // renderer or the pointer input were reset. The first canvas does it.
    static void Install();
    static void ResetForTests();

    // Scalers and layout of every root canvas.
    static void UpdateCanvases();
    // The draw commands of every canvas, in draw order.
    static void Draw(DrawList& out);

    // Visits the graphics of a root canvas in draw order with the alpha of their groups;
    // canvases nested with their own sorting are skipped (they are roots themselves).
    using GraphicVisitor = std::function<void(Graphic&, float groupAlpha)>;
    static void ForEachGraphic(Canvas& root, const GraphicVisitor& visit);
};

} // namespace engine
