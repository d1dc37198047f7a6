/*
 * Turns a label's fields into laid-out text and draw commands. CurrentKey gathers the inputs of a
 * layout, and Layout, PreferredWidth and PreferredHeight call Compute only when that key differs
 * from the one behind their last result. Compute passes the styled pieces from Spans to
 * LayoutText. Populate and FindIntersectingLink both start from Layout, so links are hit where the
 * text is drawn.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDraw.h"

#include <cmath>

namespace engine {

Text::Key Text::CurrentKey() const
{
    const RectTransform* rect = GetRectTransform();
    const Vector2 size = rect ? rect->Size() : Vector2{};
    const Canvas* canvas = GetComponentInParent<Canvas>();
    const float pixelScale = canvas ? canvas->RootScaleFactor() : 1.0f;
    return Key{text,        font,     fontSize, lineSpacing, minFontSize, maxFontSize, size.x,   size.y,
               pixelScale,  fontStyle, alignment, wrap,      richText,    autoSize};
}

// UiSystem replays its last draw list while these bytes stay equal, so a field that affects the
// drawing but is left out here would leave the old picture on screen.
void Text::WriteDrawState(DrawStateWriter& out) const
{
    Graphic::WriteDrawState(out);
    out.Add(text);
    out.Add(font);
    out.Add(fontSize);
    out.Add(fontStyle);
    out.Add(alignment);
    out.Add(wrap);
    out.Add(lineSpacing);
    out.Add(richText);
    out.Add(autoSize);
    out.Add(minFontSize);
    out.Add(maxFontSize);
}

std::vector<RichTextSpan> Text::Spans(float size) const
{
    // White is a placeholder: Populate uses the label's colour where hasColor is false, so
    // recolouring needs no new layout.
    auto spans = ParseRichText(text, Color::White(), size, richText);
    // Sizes set by tags scale with a best-fit size, as the whole label does.
    const float ratio = fontSize > 0.0f ? size / fontSize : 1.0f;
    for (auto& span : spans) {
        if (span.size != size)
            span.size *= ratio;
        if (fontStyle != FontStyle::Normal)
            span.style = span.style | fontStyle;
    }
    return spans;
}

// Spans reads the text and style from the members, not from the key, so the key must describe the
// label's present state.
TextLayout Text::Compute(const Key& key, float size) const
{
    TextLayoutSettings settings;
    settings.font = key.font;
    settings.width = key.width;
    settings.height = key.height;
    settings.alignment = key.alignment;
    settings.wrap = key.wrap;
    settings.lineSpacing = key.lineSpacing;
    RendererTextMeasurer measurer(Graphics::Instance().GetRenderer(), key.pixelScale);
    return LayoutText(Spans(size), settings, measurer);
}

const TextLayout& Text::Layout()
{
    const Key key = CurrentKey();
    if (cachedKey && *cachedKey == key)
        return cached;
    float size = fontSize;
    if (autoSize) {
        // Whole sizes from the largest down: the first that fits, else the smallest.
        int high = static_cast<int>(std::floor(maxFontSize));
        int low = static_cast<int>(std::ceil(minFontSize));
        if (low < 1)
            low = 1;
        if (high < low)
            high = low;
        // Binary search, relying on smaller sizes fitting whenever a larger one does. With sizes
        // 10 to 40 and 20 the largest that fits, it tries 25, 17, 21, 19 and 20. If nothing fits,
        // best stays at the smallest size.
        int best = low;
        while (low <= high) {
            const int mid = (low + high) / 2;
            if (Compute(key, static_cast<float>(mid)).fits) {
                best = mid;
                low = mid + 1;
            } else {
                high = mid - 1;
            }
        }
        size = static_cast<float>(best);
    }
    cached = Compute(key, size);
    cachedSize = size;
    // Stored last, so an exception in Compute leaves the old key beside the old layout.
    cachedKey = key;
    return cached;
}

float Text::UsedFontSize()
{
    Layout();
    return cachedSize;
}

std::optional<std::string> Text::FindIntersectingLink(const Vector2& screenPoint)
{
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr)
        return std::nullopt;
    const auto local = rect->ScreenToLocalPoint(screenPoint);
    if (!local)
        return std::nullopt;
    const Rect r = rect->GetRect();
    // The local point counts from the pivot, the layout from the bottom-left corner: in a 100 x 20
    // rectangle with r at (-50, -10), local (0, 0) becomes (50, 10).
    return Layout().LinkAt(Vector2{local->x - r.x, local->y - r.y});
}

void Text::Populate(const UiDrawContext& context)
{
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr || text.empty())
        return;
    const Rect r = rect->GetRect();
    const float pixelScale = context.PixelScale();
    const TextLayout& layout = Layout();
    for (const LaidOutRun& run : layout.runs) {
        const float pixelSize = run.span.size * pixelScale;
        if (pixelSize < 0.5f)
            continue;
        Color c = run.span.hasColor ? run.span.color : color;
        c = c * tint;
        // Untagged text already has color.a from the line above, hence the 1. A tagged opaque
        // piece in a label of alpha 0.5 under groups of 0.5 ends at 0.25 with an opaque tint.
        c.a *= (run.span.hasColor ? color.a : 1.0f) * context.alpha;
        if (c.a <= 0.0f)
            continue;
        const Vector3 topLeft = context.toScreen.MultiplyPoint3x4(Vector3{r.x + run.position.x, r.y + run.position.y, 0.0f});
        TextRun out;
        out.font = font;
        out.size = pixelSize;
        out.style = run.span.style;
        out.color = c;
        out.position = Vector2{topLeft.x, topLeft.y};
        out.text = run.span.text;
        context.list.AddText(std::move(out));
    }
}

float Text::PreferredWidth() const
{
    // Unwrapped, the rectangle does not matter.
    Key key = CurrentKey();
    key.wrap = false;
    key.width = 0.0f;
    key.height = 0.0f;
    // Width and height keep separate slots because their keys blank different fields. Both are
    // measured at fontSize, even with autoSize on.
    if (!preferredKey[0] || !(*preferredKey[0] == key)) {
        preferred[0] = Compute(key, fontSize).contentWidth;
        preferredKey[0] = key;
    }
    return preferred[0];
}

float Text::PreferredHeight() const
{
    Key key = CurrentKey();
    key.height = 0.0f;                      // wrapped at the width, whatever the height
    if (!preferredKey[1] || !(*preferredKey[1] == key)) {
        preferred[1] = Compute(key, fontSize).contentHeight;
        preferredKey[1] = key;
    }
    return preferred[1];
}

} // namespace engine
