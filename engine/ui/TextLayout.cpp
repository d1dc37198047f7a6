/*
 * Breaks styled spans into lines and places them in a rectangle. Split cuts the spans into words,
 * blanks and line breaks, and Builder collects these into lines, wrapping where a word no longer
 * fits. LayoutText then makes two passes over the lines: the first finds their heights and the
 * total, which vertical alignment needs, and the second places runs and link areas from the top
 * down. Pieces and items refer to their style by index into the caller's spans, so that vector
 * must stay unchanged throughout.
 */
#include "engine/ui/TextLayout.h"

#include "engine/core/Utf8.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// One unbreakable piece: a word, a run of blanks or a line break, in one style.
struct Piece {
    enum Kind { Word, Blank, Break } kind;
    size_t span;
    std::string text;
};

// The byte count comes from the lead byte's high bits: 0xC3 gives 2 and 0xE2 gives 3. A byte that
// cannot start a character counts as 1, so the caller's loop still moves forward.
size_t Utf8Length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead >> 5) == 0x6)
        return 2;
    if ((lead >> 4) == 0xE)
        return 3;
    if ((lead >> 3) == 0x1E)
        return 4;
    return 1;
}

// Pieces never cross a span, so a word whose style changes midway becomes two pieces. An empty
// span yields none.
std::vector<Piece> Split(const std::vector<RichTextSpan>& spans)
{
    std::vector<Piece> pieces;
    for (size_t s = 0; s < spans.size(); ++s) {
        const std::string& text = spans[s].text;
        size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '\n') {
                pieces.push_back({Piece::Break, s, {}});
                ++i;
                continue;
            }
            // Dropped, so "\r\n" makes a single break.
            if (c == '\r') {
                ++i;
                continue;
            }
            const bool blank = c == ' ' || c == '\t';
            size_t j = i;
            while (j < text.size() && text[j] != '\n' && text[j] != '\r' &&
                   ((text[j] == ' ' || text[j] == '\t') == blank)) {
                // Scripts without blanks between words may break at any of their characters:
                // each such character is a word of its own.
                size_t next = j;
                const char32_t c32 = utf8::Next(text, next);
                // At the start of a piece the character is taken alone; later it ends the piece
                // before it and is met again on the next round. Two Latin letters followed by one
                // such character give two pieces.
                if (!blank && utf8::BreaksAnywhere(c32)) {
                    if (j == i)
                        j = next;
                    break;
                }
                j = next;
            }
            pieces.push_back({blank ? Piece::Blank : Piece::Word, s, text.substr(i, j - i)});
            i = j;
        }
    }
    return pieces;
}

struct Item {
    size_t span;
    std::string text;
    float width;
    bool blank;
};

// The two widths differ only while blanks end the line. After a word of 30 and a blank of 5 they
// are 30 and 35; a further word of 20 brings both to 55.
struct Line {
    std::vector<Item> items;
    float width = 0.0f;                     // without trailing blanks
    float fullWidth = 0.0f;
};

// Collects pieces into lines for LayoutText. It holds references to its arguments, so it must not
// outlive them.
class Builder {
public:
    Builder(const std::vector<RichTextSpan>& spans, const TextLayoutSettings& settings, TextMeasurer& measurer)
        : spans(spans), settings(settings), measurer(measurer)
    {
        // There is at least one line from the start, so lines.back() is valid and an empty text
        // still gets one line with a height.
        lines.emplace_back();
    }

    float Measure(size_t span, std::string_view text)
    {
        const auto& s = spans[span];
        return measurer.Width(settings.font, s.size, s.style, text);
    }

    void Add(size_t span, std::string text, float width, bool blank)
    {
        Line& line = lines.back();
        line.items.push_back({span, std::move(text), width, blank});
        line.fullWidth += width;
        if (!blank)
            line.width = line.fullWidth;
    }

    void NewLine() { lines.emplace_back(); }

    // The test includes the blanks before the word. At a width of 100, a line of 80 plus a blank
    // of 5 cannot take a word of 30, so the blank is dropped and the word opens the next line.
    void AddWord(size_t span, const std::string& word)
    {
        const float width = Measure(span, word);
        Line& line = lines.back();
        if (!settings.wrap || line.fullWidth + width <= settings.width) {
            Add(span, word, width, false);
            return;
        }
        if (line.width > 0.0f) {
            DropTrailingBlanks();
            NewLine();
            if (width <= settings.width) {
                Add(span, word, width, false);
                return;
            }
        }
        // A word wider than the whole rectangle is broken between characters; the text then does
        // not count as fitting, so a text that may shrink takes a size where the word is whole.
        brokenWord = true;
        size_t i = 0;
        while (i < word.size()) {
            const size_t n = Utf8Length(static_cast<unsigned char>(word[i]));
            const std::string glyph = word.substr(i, n);
            const float w = Measure(span, glyph);
            // Glyphs are measured one by one: at a width of 25, four glyphs of 10 make two lines
            // of two. The check for width above zero gives each line at least one glyph, so one
            // wider than the rectangle is still placed. The last line is looked up afresh because
            // NewLine may move the lines in memory.
            if (lines.back().fullWidth + w > settings.width && lines.back().width > 0.0f)
                NewLine();
            AppendToLast(span, glyph, w);
            i += n;
        }
    }

    // A blank never starts a new line itself. It may run past the right edge, and the next word
    // then wraps and removes it.
    void AddBlank(size_t span, const std::string& blank)
    {
        // Blanks at the start of a wrapped line are dropped; an explicit line start keeps them.
        if (settings.wrap && lines.back().items.empty() && wrappedStart)
            return;
        Add(span, blank, Measure(span, blank), true);
    }

    void DropTrailingBlanks()
    {
        Line& line = lines.back();
        while (!line.items.empty() && line.items.back().blank) {
            line.fullWidth -= line.items.back().width;
            line.items.pop_back();
        }
        // Marks the coming line as a wrapped one, for AddBlank. LayoutText clears the mark at an
        // explicit break and once a word has been placed.
        wrappedStart = true;
    }

    std::vector<Line> lines;
    bool wrappedStart = false;
    bool brokenWord = false;

private:
    void AppendToLast(size_t span, const std::string& glyph, float width)
    {
        Line& line = lines.back();
        // Glyphs of one broken word on the same line grow a single item, so they become one run
        // instead of one per glyph.
        if (!line.items.empty() && line.items.back().span == span && !line.items.back().blank) {
            line.items.back().text += glyph;
            line.items.back().width += width;
            line.fullWidth += width;
            line.width = line.fullWidth;
        } else {
            Add(span, glyph, width, false);
        }
    }

    const std::vector<RichTextSpan>& spans;
    const TextLayoutSettings& settings;
    TextMeasurer& measurer;
};

// The share of the spare width that goes to the left of a line.
float HorizontalFactor(TextAnchor a)
{
    switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter: return 0.5f;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight: return 1.0f;
    default: return 0.0f;
    }
}

// The share of the spare height that goes above the text.
float VerticalFactor(TextAnchor a)
{
    switch (a) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight: return 0.5f;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight: return 1.0f;
    default: return 0.0f;
    }
}

} // namespace

// A scale of zero or less becomes 1, since the results are divided by it.
RendererTextMeasurer::RendererTextMeasurer(Renderer& renderer, float pixelsPerUnit)
    : renderer(renderer), scale(pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f)
{
}

FontMetrics RendererTextMeasurer::Metrics(const std::string& font, float size, FontStyle style)
{
    FontMetrics m = renderer.GetFontMetrics(font, size * scale, style);
    m.ascent /= scale;
    m.descent /= scale;
    m.lineHeight /= scale;
    return m;
}

// At a scale of 2, size 14 is measured at 28, and a result of 60 pixels is returned as 30 units.
float RendererTextMeasurer::Width(const std::string& font, float size, FontStyle style, std::string_view text)
{
    return renderer.MeasureText(font, size * scale, style, text) / scale;
}

// Edges count as inside, so on an edge shared by two areas the earlier one wins.
std::optional<std::string> TextLayout::LinkAt(const Vector2& point) const
{
    for (const auto& area : links) {
        if (point.x >= area.rect.x && point.x <= area.rect.x + area.rect.width && point.y >= area.rect.y &&
            point.y <= area.rect.y + area.rect.height)
            return area.id;
    }
    return std::nullopt;
}

TextLayout LayoutText(const std::vector<RichTextSpan>& spans, const TextLayoutSettings& settings, TextMeasurer& measurer)
{
    TextLayout layout;
    Builder builder(spans, settings, measurer);
    for (const Piece& piece : Split(spans)) {
        switch (piece.kind) {
        case Piece::Break:
            builder.DropTrailingBlanks();
            // Must come after DropTrailingBlanks, which sets the flag; otherwise blanks that
            // indent the new line would be lost.
            builder.wrappedStart = false;
            builder.NewLine();
            break;
        case Piece::Blank: builder.AddBlank(piece.span, piece.text); break;
        case Piece::Word:
            builder.AddWord(piece.span, piece.text);
            if (builder.lines.back().items.size() > 0)
                builder.wrappedStart = false;
            break;
        }
    }

    // Line boxes: each line is as tall as its tallest run (the base size of the first span for an
    // empty line), runs share the line's baseline.
    const float baseSize = spans.empty() ? 16.0f : spans.front().size;
    struct Metrics {
        float ascent;
        float height;
    };
    // Kept for the second pass, which needs each line's ascent and height again.
    std::vector<Metrics> metrics;
    float total = 0.0f;
    for (const Line& line : builder.lines) {
        float ascent = 0.0f;
        float height = 0.0f;
        float descent = 0.0f;
        if (line.items.empty()) {
            const FontMetrics m = measurer.Metrics(settings.font, baseSize, FontStyle::Normal);
            ascent = m.ascent;
            descent = m.lineHeight - m.ascent;
        }
        for (const Item& item : line.items) {
            const auto& s = spans[item.span];
            const FontMetrics m = measurer.Metrics(settings.font, s.size, s.style);
            ascent = std::max(ascent, m.ascent);
            // The parts above and below the baseline are maximised separately. Runs with ascent 12
            // and height 16, and ascent 9 and height 14, need 12 + 5 = 17, more than either alone.
            descent = std::max(descent, m.lineHeight - m.ascent);
        }
        // Line spacing scales the height but not the ascent, so the extra room falls below the
        // baseline.
        height = (ascent + descent) * settings.lineSpacing;
        metrics.push_back({ascent, height});
        total += height;
        layout.contentWidth = std::max(layout.contentWidth, line.width);
    }
    layout.lineCount = static_cast<int>(builder.lines.size());
    layout.contentHeight = total;
    // The small margin absorbs float rounding from summed widths and heights. Text::Layout
    // searches for its best-fit size by this flag.
    layout.fits = total <= settings.height + 0.001f && (settings.wrap || layout.contentWidth <= settings.width + 0.001f);
    if (settings.wrap && layout.contentWidth > settings.width + 0.001f)
        layout.fits = false;                    // a single glyph wider than the rectangle
    if (builder.brokenWord)
        layout.fits = false;

    const float hf = HorizontalFactor(settings.alignment);
    const float vf = VerticalFactor(settings.alignment);
    // With y up this is the top edge of the first line. For a height of 100 and a total of 40 it
    // is 100, 70 or 40 for upper, middle and lower. Text that is too tall runs over the bottom,
    // both edges or the top respectively.
    float top = settings.height - (settings.height - total) * vf;
    for (size_t l = 0; l < builder.lines.size(); ++l) {
        const Line& line = builder.lines[l];
        // Trailing blanks are left out, so they do not shift centred or right-aligned text. An
        // unwrapped line of 120 centred in 100 starts at -10.
        float x = (settings.width - line.width) * hf;
        for (const Item& item : line.items) {
            const auto& s = spans[item.span];
            const FontMetrics m = measurer.Metrics(settings.font, s.size, s.style);
            LaidOutRun run;
            run.span = s;
            run.span.text = item.text;
            // Lowers a run with a smaller ascent onto the shared baseline: in a line of ascent 12,
            // a run of ascent 9 starts 3 lower.
            run.position = Vector2{x, top - (metrics[l].ascent - m.ascent)};
            run.width = item.width;
            run.height = m.lineHeight;
            // The area takes the full line height, not the run's, so pieces of different sizes in
            // one link share the same y and can be joined.
            if (!s.link.empty()) {
                // Consecutive pieces of one link on a line make one area.
                const Rect area{x, top - metrics[l].height, item.width, metrics[l].height};
                if (!layout.links.empty() && layout.runs.size() > 0 && layout.links.back().id == s.link &&
                    layout.links.back().rect.y == area.y &&
                    std::abs(layout.links.back().rect.x + layout.links.back().rect.width - x) < 0.001f)
                    layout.links.back().rect.width += item.width;
                else
                    layout.links.push_back({s.link, area});
            }
            // Pieces of the same style next to each other draw as one run.
            if (!layout.runs.empty() && layout.runs.back().position.y == run.position.y &&
                layout.runs.back().span.style == s.style && layout.runs.back().span.color == s.color && layout.runs.back().span.hasColor == s.hasColor &&
                layout.runs.back().span.size == s.size && layout.runs.back().span.link == s.link &&
                std::abs(layout.runs.back().position.x + layout.runs.back().width - x) < 0.001f) {
                layout.runs.back().span.text += item.text;
                layout.runs.back().width += item.width;
            } else {
                layout.runs.push_back(std::move(run));
            }
            x += item.width;
        }
        top -= metrics[l].height;
    }
    return layout;
}

// The rectangle stays at zero size: without wrapping, the content width and height do not depend
// on it.
Vector2 PreferredTextSize(const std::vector<RichTextSpan>& spans, const std::string& font, float lineSpacing,
                          TextMeasurer& measurer)
{
    TextLayoutSettings settings;
    settings.font = font;
    settings.wrap = false;
    settings.lineSpacing = lineSpacing;
    const TextLayout layout = LayoutText(spans, settings, measurer);
    return Vector2{layout.contentWidth, layout.contentHeight};
}

} // namespace engine
