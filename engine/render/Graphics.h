#pragma once

// The frame's drawing pass and the current renderer.
//
// Each frame `RenderFrame` builds one draw list: for every enabled camera (lowest depth first) the
// visible world sprites, projected to screen pixels and sorted far to near; then the screen layers
// in ascending order (canvases, the immediate-mode overlay); then hands it to the renderer. The
// world's projection is kept while the hierarchy (HierarchyChanges) and the fields of the cameras
// and sprite renderers (DrawState.h) stay the same.
// Until a real renderer is set the headless one is used, so everything runs without SDL.
//
// A frame is drawn only when it can look different from the last one drawn: its list differs (any
// change of a sprite, transform, text, image, colour or active flag shows there), a texture in it
// changed its pixels, the clear colour changed, the renderer asks for another pass, or the output
// was invalidated (a window event). Nothing is drawn while the output cannot be seen. After a
// drawn frame the next one is asked for without sleeping, so anything moving keeps moving.
//
// Screen layers are how the UI toolkit and the immediate-mode bridge draw: a layer is a callback
// that appends its commands to the frame's list. Layer callbacks run during the render phase and
// must not add or remove layers. Main thread only.

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Graphics {
public:
    static Graphics& Instance();
    static void ResetForTests();                                 // headless renderer, no layers

    Renderer& GetRenderer() { return *renderer; }                // never null
    void SetRenderer(std::unique_ptr<Renderer> next);             // null goes back to headless

    // ---- Screen layers --------------------------------------------------------------------------
    using LayerFill = std::function<void(DrawList&)>;
    int AddScreenLayer(int order, LayerFill fill);               // returns a token for removal
    void RemoveScreenLayer(int token);

    // ---- Frames ---------------------------------------------------------------------------------
    void RenderFrame();                                          // builds and draws one frame
    void BuildFrame(DrawList& out);                              // the same list, not drawn
    const DrawList& LastFrame() const { return lastFrame; }       // what the last frame drew
    bool SaveScreenshot(const std::string& pngPath);              // the last frame as PNG
    void Invalidate() { invalid = true; }                         // the next frame is drawn
    void SetVisible(bool visible);                                // false: nothing is drawn
    bool IsVisible() const { return visible; }
    bool LastFrameDrawn() const { return drawnThisFrame; }        // the last RenderFrame drew
    long long FramesDrawn() const { return framesDrawn; }
    long long WorldPasses() const { return worldPasses; }          // how often the world was projected

    // Registers `RenderFrame` in the frame loop's render phase (once).
    void Install();

    Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};

private:
    Graphics();

    struct Layer {
        int token;
        int order;
        LayerFill fill;
    };
    struct Scratch;                            // buffers kept across frames, in the .cpp
    struct ScratchDeleter {
        void operator()(Scratch* scratch) const;
    };
    bool SameAsLastDrawn(const DrawList& frame, const Color& clear);

    std::unique_ptr<Renderer> renderer;
    std::vector<Layer> layers;
    std::vector<Layer> layerSnapshot;           // what a frame iterates; copied when layers change
    bool layersChanged = true;
    int nextToken = 1;
    std::uint64_t phaseHandler = 0;            // the frame-loop hook, 0 before Install
    std::uint64_t pacingSource = 0;
    std::unique_ptr<Scratch, ScratchDeleter> scratch;
    DrawList building;
    DrawList lastFrame;
    Color lastClear;
    bool hasDrawn = false;
    bool invalid = true;
    bool visible = true;
    bool drawnThisFrame = false;
    long long framesDrawn = 0;
    long long worldPasses = 0;
};

}  // namespace engine
