#pragma once

// The drawing back-end: turns one frame's draw list into pixels and measures text.
//
// - `Render` draws a whole frame: clear, every command in order, present. World sprites reach it
//   already projected to screen space (see `Graphics`).
// - Text metrics come from the same fonts the renderer draws with, so layout matches the pixels.
//   The headless renderer answers with a fixed, deterministic metric.
// - Main thread only.

#include "engine/render/DrawList.h"

#include <string>
#include <string_view>

namespace engine {

struct FontMetrics {
    float ascent = 0.0f;      // pixels from the top of the line box to the baseline
    float descent = 0.0f;     // pixels from the baseline to the bottom of the line box
    float lineHeight = 0.0f;  // distance between two baselines
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // ---- Frames ---------------------------------------------------------------------------------
    virtual void Render(const DrawList& frame, const Color& clearColor) = 0;
    virtual int Width() const = 0;                 // output size in pixels
    virtual int Height() const = 0;
    virtual void Resize(int width, int height) = 0; // the window or surface changed size
    virtual bool IsHeadless() const = 0;            // true when nothing is really drawn
    // True when the last frame drew something provisionally (a resampled copy still to be made),
    // so the same list drawn again would look better: the next frame is drawn even unchanged.
    virtual bool WantsAnotherPass() const { return false; }

    // Writes the last rendered frame as a PNG; false (and a log line) when there is no frame or
    // the file cannot be written.
    virtual bool SaveLastFrame(const std::string& pngPath) = 0;

    // ---- Text -----------------------------------------------------------------------------------
    virtual FontMetrics GetFontMetrics(const std::string& font, float size, FontStyle style) = 0;
    // Advance width in pixels of one line of UTF-8 text (no tags, no line breaks).
    virtual float MeasureText(const std::string& font, float size, FontStyle style,
                              std::string_view text) = 0;
};

}  // namespace engine
