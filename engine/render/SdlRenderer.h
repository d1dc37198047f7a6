#pragma once

// The SDL2 renderer: quads and triangles through SDL_RenderGeometry, text through SDL_ttf, images
// decoded by SDL_image. It draws either into a window or into an off-screen software surface
// (no video device needed). Every SDL call is checked: a failure is logged with SDL_GetError(),
// the error cleared, and the frame goes on without the failed element.
//
// Fonts: a font name is looked up as the resource "Fonts/<name>.ttf", then in the system's DejaVu
// folder; the empty name is "DejaVuSans". Bold and italic use the family's "-Bold", "-Oblique" or
// "-BoldOblique" file when there is one, else SDL_ttf's synthetic style. A character the font has
// no glyph for is drawn (and measured) in the system's CJK fallback face when one is installed
// (Droid Sans Fallback or Noto Sans CJK).

#include "engine/render/Renderer.h"

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace engine {

class SdlRenderer : public Renderer {
public:
    // A software renderer over a fresh surface; null (logged) when SDL cannot make one.
    static std::unique_ptr<SdlRenderer> CreateOffscreen(int width, int height);
    // A renderer for the window: SDL's software renderer, or the driver SDL_RENDER_DRIVER names
    // (software when that fails); null (logged) on failure.
    // The window is not owned and must outlive the renderer.
    static std::unique_ptr<SdlRenderer> CreateForWindow(SDL_Window* window);
    ~SdlRenderer() override;

    void Render(const DrawList& frame, const Color& clearColor) override;
    int Width() const override;
    int Height() const override;
    void Resize(int width, int height) override;
    bool IsHeadless() const override { return false; }
    bool WantsAnotherPass() const override;
    // Off-screen: writes the surface. In a window: writes the copy of the last frame, which is
    // kept only after `KeepFrameCopies(true)`.
    bool SaveLastFrame(const std::string& pngPath) override;
    // In a window, read every frame back before presenting it (costly; for screenshots).
    void KeepFrameCopies(bool keep);

    FontMetrics GetFontMetrics(const std::string& font, float size, FontStyle style) override;
    float MeasureText(const std::string& font, float size, FontStyle style, std::string_view text) override;

    // The characters of `text` that neither the font nor the fallback face can draw (controls
    // excepted), each once.
    std::u32string MissingGlyphs(const std::string& font, std::string_view text);

    bool IsOffscreen() const;
    // Bytes of the pictures' copies the renderer holds besides the textures themselves: uploads
    // to SDL and copies resampled to a drawn size.
    std::size_t HeldPictureBytes() const;
    SDL_Renderer* NativeRenderer() const;

    struct State;                          // SDL objects, caches; defined in the .cpp

private:
    explicit SdlRenderer(std::unique_ptr<State> state);
    std::unique_ptr<State> state;
};

}  // namespace engine
