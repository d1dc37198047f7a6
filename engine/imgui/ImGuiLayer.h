#pragma once

// The Dear ImGui bridge: one ImGui context for the run, fed with the engine's pointer and the
// window's keys, drawn as a screen layer through the renderer's draw list (so it is drawn by the
// SDL2 renderer and runs without drawing on the headless one).
//
// - Immediate-mode code subscribes to `OnGui` and makes its ImGui calls there; the whole ImGui
//   frame (NewFrame, the handlers, Render) runs inside the render phase, over everything else.
// - While the pointer is over an ImGui window drawn in the last frame, the pointer belongs to
//   ImGui: neither the canvases nor the world receive it.
// - Pointer changes are handed to ImGui one per frame, so a press and a release that arrive in
//   the same frame still make a click.
// - Main thread only.

#include "engine/core/Event.h"
#include "engine/math/Vector2.h"

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct ImGuiContext;
union SDL_Event;

namespace engine {

class DrawList;
class Texture;

class ImGuiLayer {
public:
    static constexpr int kScreenLayerOrder = 1000;   // above every canvas
    static constexpr float kBaseFontSize = 32.0f;    // the atlas is baked at this pixel size

    static ImGuiLayer& Instance();
    static void ResetForTests();                      // destroys the context and every handler

    // Creates the context (once) and registers the screen layer and the pointer hook.
    void Install();
    bool IsInstalled() const { return installed; }

    Event<>& OnGui() { return onGui; }

    // Keys, text and wheel from the window; pointer events come from the engine's pointer input.
    void ProcessEvent(const SDL_Event& event);

    // True when `screenPosition` (pixels, origin bottom-left) is over a window ImGui drew last frame.
    bool WantsPointer(const Vector2& screenPosition) const;

    // One ImGui frame: input, `OnGui`, Render, conversion into `out`.
    void RunFrame(float deltaSeconds, DrawList& out);

    ImGuiContext* Context() const { return context; }

    // Makes the characters of `text` drawable: those outside the atlas's Latin, Greek and Cyrillic
    // ranges are added (from DejaVu, else the system's CJK fallback face) and the atlas is baked
    // again before the next frame. Call it with every text an immediate-mode window will show.
    void RequireGlyphs(std::string_view text);
    bool HasGlyph(char32_t c);   // in the atlas as baked for the next frame (baked now if due)
    // Whether the font atlas has been baked: not before the first frame with immediate-mode code.
    bool FontsBaked() const;

    ~ImGuiLayer();

private:
    ImGuiLayer() = default;
    void CreateContext();
    void BuildFonts();
    const Texture* AtlasTexture();
    void OnPointerSample(const Vector2& position, bool pressed);

    struct PointerSample {
        Vector2 position;   // ImGui pixels, origin top-left
        bool pressed;
    };

    ImGuiContext* context = nullptr;
    std::unique_ptr<Texture> fontTexture;    // made from the baked atlas when first drawn
    std::unique_ptr<Texture> retiredTexture;
    Event<> onGui;
    std::deque<PointerSample> pointerQueue;
    PointerSample pointer{{-1.0f, -1.0f}, false};
    bool installed = false;
    int layerToken = 0;
    int hookToken = 0;
    int sampleToken = 0;
    std::string clipboard;
    std::set<char32_t> extraGlyphs;        // asked for beyond the base ranges
    std::vector<unsigned short> extraRanges; // pairs for ImGui, zero-terminated; alive while baked
    bool fontsDirty = false;
    bool drewLastFrame = true;             // the last frame had something to draw
    bool ranFrame = false;                 // an ImGui frame has run since the context was made
};

}  // namespace engine
