#pragma once

// The interface's frame work: brings every canvas to the screen (scalers, root rectangles), runs
// the layout pass, and draws the canvases into the frame as one screen layer, in sorting order.
// `Install` hooks it into rendering and the pointer; tests may call the steps directly.
//
// The layer keeps the commands of its last pass while nothing they depend on changed: the
// hierarchy's change count (transforms, parents, active and enabled flags, components, the
// screen) and the fields every component under the canvases writes as its draw state (texts,
// sprites, colours, group alphas, layout settings, sorting orders). Then a frame costs a
// comparison of those fields instead of a layout and a draw pass.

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
    // What the screen layer adds: the kept commands, or UpdateCanvases and Draw when anything
    // they depend on changed since the last pass.
    static void DrawLayer(DrawList& out);
    static long long LayerPasses();         // how often DrawLayer laid out and drew

    // Visits the graphics of a root canvas in draw order with the alpha of their groups;
    // canvases nested with their own sorting are skipped (they are roots themselves).
    using GraphicVisitor = std::function<void(Graphic&, float groupAlpha)>;
    static void ForEachGraphic(Canvas& root, const GraphicVisitor& visit);
};

} // namespace engine
