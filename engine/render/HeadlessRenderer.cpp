/*
 * Records frames instead of drawing them: each render replaces the stored draw list with a copy
 * and raises a counter. Text is measured from size, style and code point count alone, and the font
 * name is ignored, so no font file is needed.
 */
#include "engine/render/HeadlessRenderer.h"

#include "engine/core/Log.h"

namespace engine {

HeadlessRenderer::HeadlessRenderer(int w, int h) : width(w), height(h) {}

void HeadlessRenderer::Render(const DrawList& frame, const Color&) {
    lastFrame = frame;
    ++frames;
}

void HeadlessRenderer::Resize(int newWidth, int newHeight) {
    width = newWidth;
    height = newHeight;
}

bool HeadlessRenderer::SaveLastFrame(const std::string& pngPath) {
    Log::Warning("headless renderer: no pixels to write to " + pngPath);
    return false;
}

FontMetrics HeadlessRenderer::FixedMetrics(float size) {
    FontMetrics m;
    m.ascent = 0.95f * size;
    m.descent = 0.25f * size;
    m.lineHeight = m.ascent + m.descent;
    return m;
}

float HeadlessRenderer::FixedWidth(float size, FontStyle style, std::string_view text) {
    std::size_t codePoints = 0;
    for (char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx, so the two bytes 0xC3 0xA9 count as one
        // code point; in bold at size 20 that gives 1 x 0.55 x 20 = 11 pixels.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++codePoints;                                 // count lead bytes only
        }
    }
    const float advance = HasStyle(style, FontStyle::Bold) ? 0.55f : 0.5f;
    return static_cast<float>(codePoints) * advance * size;
}

FontMetrics HeadlessRenderer::GetFontMetrics(const std::string&, float size, FontStyle) {
    return FixedMetrics(size);
}

float HeadlessRenderer::MeasureText(const std::string&, float size, FontStyle style, std::string_view text) {
    return FixedWidth(size, style, text);
}

}  // namespace engine
