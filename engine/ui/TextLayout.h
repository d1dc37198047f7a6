#pragma once

// Lays styled spans out in a rectangle: line breaks, word wrapping, alignment and link areas.
//
// Coordinates are local to the text rectangle: origin at its bottom-left corner, y up, in the
// same units as the font sizes. A run's `position` is the top-left of its line box, as the draw
// list's text runs expect. Widths come from a `TextMeasurer`, normally the renderer's own text
// measurement (the headless renderer's fixed metric in tests), so layout and drawing agree.

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RichText.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Renderer;
struct FontMetrics;

// Font metrics for layout, in layout units.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual FontMetrics Metrics(const std::string& font, float size, FontStyle style) = 0;
    virtual float Width(const std::string& font, float size, FontStyle style, std::string_view text) = 0;
};

// Measures with a renderer at `pixelsPerUnit` times the size (text drawn on a scaled canvas is
// rasterised at its pixel size) and answers in layout units.
class RendererTextMeasurer : public TextMeasurer {
public:
    RendererTextMeasurer(Renderer& renderer, float pixelsPerUnit = 1.0f);
    FontMetrics Metrics(const std::string& font, float size, FontStyle style) override;
    float Width(const std::string& font, float size, FontStyle style, std::string_view text) override;

private:
    Renderer& renderer;
    float scale;
};

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextLayoutSettings {
    std::string font;                       // empty: the default font
    float width = 0.0f;                     // of the text rectangle
    float height = 0.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;                       // break lines at the rectangle's width
    float lineSpacing = 1.0f;               // multiplies each line's height
};

struct LaidOutRun {
    RichTextSpan span;                      // one line's piece in one style, no line breaks
    Vector2 position;                       // top-left of the line box
    float width = 0.0f;
    float height = 0.0f;                    // the line box's height at this run's size
};

struct LinkArea {
    std::string id;
    Rect rect;
};

struct TextLayout {
    std::vector<LaidOutRun> runs;
    std::vector<LinkArea> links;            // one area per piece of a link (a wrapped link has several)
    int lineCount = 0;
    float contentWidth = 0.0f;              // widest line, trailing blanks left out
    float contentHeight = 0.0f;             // all lines
    bool fits = true;                       // the content fits the rectangle (width only without wrap)

    // The id of the link whose area holds `point` (rectangle-local); nothing beside the links.
    std::optional<std::string> LinkAt(const Vector2& point) const;
};

TextLayout LayoutText(const std::vector<RichTextSpan>& spans, const TextLayoutSettings& settings, TextMeasurer& measurer);

// The width the spans take on one line each (line breaks only, no wrapping) and their height:
// what a label prefers before any rectangle constrains it.
Vector2 PreferredTextSize(const std::vector<RichTextSpan>& spans, const std::string& font, float lineSpacing,
                          TextMeasurer& measurer);

} // namespace engine
