#pragma once

// A renderer that draws nothing. It keeps the last frame's commands so tests can see what would
// have been drawn, and measures text with a fixed metric: every code point advances 0.5 x size
// (0.55 x size in bold), ascent 0.95 x size, descent 0.25 x size.

#include "engine/render/Renderer.h"

namespace engine {

class HeadlessRenderer : public Renderer {
public:
    HeadlessRenderer(int width = 1280, int height = 800);

    void Render(const DrawList& frame, const Color& clearColor) override;
    int Width() const override { return width; }
    int Height() const override { return height; }
    void Resize(int newWidth, int newHeight) override;
    bool IsHeadless() const override { return true; }
    bool SaveLastFrame(const std::string& pngPath) override;     // always false: no pixels

    FontMetrics GetFontMetrics(const std::string& font, float size, FontStyle style) override;
    float MeasureText(const std::string& font, float size, FontStyle style, std::string_view text) override;

    const DrawList& LastFrame() const { return lastFrame; }
    int FrameCount() const { return frames; }

    // The fixed metric, also the fallback of renderers that lack a font.
    static FontMetrics FixedMetrics(float size);
    static float FixedWidth(float size, FontStyle style, std::string_view text);

private:
    int width;
    int height;
    int frames = 0;
    DrawList lastFrame;
};

}  // namespace engine
