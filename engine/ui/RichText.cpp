/*
 * Turns marked-up text into runs of one style each, in a single pass from left to right. The loop
 * gathers plain characters; when a tag is recognised, the text gathered so far is emitted in the
 * style of the tags open before it, and only then does the tag change the set of open tags. A "<"
 * that starts no recognised tag is kept as an ordinary character. Stripping runs the same pass and
 * keeps just the text.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace engine {
namespace {

// The tags open at the current point. Each kind is tracked on its own, so tags may overlap instead
// of nesting strictly: in "<b><i>x</b>y</i>" the y is still italic. Kinds with a value need a
// stack, so that closing one brings back the value outside it.
struct State {
    int bold = 0;
    int italic = 0;
    int underline = 0;
    std::vector<Color> colors;
    std::vector<float> sizes;
    std::vector<std::string> links;
};

enum class TagKind { Bold, Italic, Underline, Color, Size, Link };

// The value fields are filled by an opening tag of the matching kind and otherwise keep their
// defaults.
struct Tag {
    TagKind kind;
    bool closing = false;
    Color color;
    float size = 0.0f;
    std::string link;
    size_t length = 0;                      // characters the tag takes, "<" to ">"
};

std::string Lower(std::string_view s)
{
    std::string out(s);
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // of UTF-8 text can be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view Unquote(std::string_view v)
{
    // The length check stops a lone quote from counting as both the opening and the closing one.
    // Unmatched quotes stay in the value.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads two hex digits per channel; alpha stays 1 when it is not given. "#FF8000" gives 1, 128/255
// (about 0.502), 0 and 1.
std::optional<Color> ParseHexColor(std::string_view v)
{
    if (v.empty() || v.front() != '#' || (v.size() != 7 && v.size() != 9))
        return std::nullopt;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Seven characters give three rounds and nine give four, so v[2 + i * 2] stays inside the
    // text.
    for (size_t i = 0; i * 2 + 1 < v.size(); ++i) {
        const int hi = HexDigit(v[1 + i * 2]);
        const int lo = HexDigit(v[2 + i * 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<float> ParseNumber(std::string_view v)
{
    float value = 0.0f;
    const auto* end = v.data() + v.size();
    const auto result = std::from_chars(v.data(), end, value);
    // The whole value must be a number, so "12px" is refused. The negated comparison turns away
    // NaN as well as negatives; zero passes.
    if (result.ec != std::errc() || result.ptr != end || !(value >= 0.0f))
        return std::nullopt;
    return value;
}

// Reads the tag starting at text[0] == '<'; nothing when it is not one of ours.
std::optional<Tag> ReadTag(std::string_view text, float baseSize)
{
    // The first ">" ends the tag, even inside quotes. In "a <3 <b>c" the first candidate is "3
    // <b", which is no known name, so the caller steps one character on and still finds the "<b>".
    const size_t close = text.find('>');
    if (close == std::string_view::npos)
        return std::nullopt;
    std::string_view body = text.substr(1, close - 1);
    Tag tag;
    tag.length = close + 1;
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    const size_t eq = body.find('=');
    // Without "=" the position is npos and substr takes the whole body. Spaces are not trimmed, so
    // "< b>" stays plain text.
    const std::string name = Lower(body.substr(0, eq));
    const bool hasValue = eq != std::string_view::npos;
    const std::string_view value = hasValue ? Unquote(body.substr(eq + 1)) : std::string_view();

    if (name == "b" || name == "i" || name == "u") {
        if (hasValue)
            return std::nullopt;
        tag.kind = name == "b" ? TagKind::Bold : name == "i" ? TagKind::Italic : TagKind::Underline;
        return tag;
    }
    if (name == "color" || name == "size" || name == "link") {
        tag.kind = name == "color" ? TagKind::Color : name == "size" ? TagKind::Size : TagKind::Link;
        // A closing tag carries no value: "</color>" is accepted, "</color=#FF0000>" is not.
        if (tag.closing)
            return hasValue ? std::nullopt : std::optional<Tag>(tag);
        if (!hasValue)
            return std::nullopt;
        if (tag.kind == TagKind::Color) {
            const auto color = ParseHexColor(value);
            if (!color)
                return std::nullopt;
            tag.color = *color;
        } else if (tag.kind == TagKind::Size) {
            const bool percent = !value.empty() && value.back() == '%';
            const auto number = ParseNumber(percent ? value.substr(0, value.size() - 1) : value);
            if (!number)
                return std::nullopt;
            // A percentage is taken of the base size, not of the enclosing size tag: with a base
            // of 16, 50% inside 200% gives 8, not 16.
            tag.size = percent ? baseSize * *number / 100.0f : *number;
        } else {
            tag.link = std::string(value);
        }
        return tag;
    }
    return std::nullopt;
}

// A closing tag with nothing to close is consumed without effect. Were the counts allowed below
// zero, the stray tag in "</b><b>x" would cancel the opening one after it.
void Apply(State& state, const Tag& tag)
{
    const int step = tag.closing ? -1 : 1;
    switch (tag.kind) {
    case TagKind::Bold: state.bold = std::max(0, state.bold + step); break;
    case TagKind::Italic: state.italic = std::max(0, state.italic + step); break;
    case TagKind::Underline: state.underline = std::max(0, state.underline + step); break;
    case TagKind::Color:
        if (!tag.closing)
            state.colors.push_back(tag.color);
        else if (!state.colors.empty())
            state.colors.pop_back();
        break;
    case TagKind::Size:
        if (!tag.closing)
            state.sizes.push_back(tag.size);
        else if (!state.sizes.empty())
            state.sizes.pop_back();
        break;
    case TagKind::Link:
        if (!tag.closing)
            state.links.push_back(tag.link);
        else if (!state.links.empty())
            state.links.pop_back();
        break;
    }
}

RichTextSpan StyleOf(const State& state, const Color& baseColor, float baseSize)
{
    RichTextSpan span;
    FontStyle style = FontStyle::Normal;
    if (state.bold > 0)
        style = style | FontStyle::Bold;
    if (state.italic > 0)
        style = style | FontStyle::Italic;
    if (state.underline > 0)
        style = style | FontStyle::Underline;
    span.style = style;
    span.color = state.colors.empty() ? baseColor : state.colors.back();
    // Recorded separately because a colour tag may name the very colour of the base, which
    // comparing colours could not tell apart.
    span.hasColor = !state.colors.empty();
    span.size = state.sizes.empty() ? baseSize : state.sizes.back();
    if (!state.links.empty())
        span.link = state.links.back();
    return span;
}

bool SameStyle(const RichTextSpan& a, const RichTextSpan& b)
{
    return a.style == b.style && a.color == b.color && a.hasColor == b.hasColor && a.size == b.size && a.link == b.link;
}

// Drops empty runs and joins equal neighbours, so tags that enclose nothing leave no trace:
// "a<b></b>b" becomes one span "ab".
void Emit(std::vector<RichTextSpan>& out, RichTextSpan span)
{
    if (span.text.empty())
        return;
    if (!out.empty() && SameStyle(out.back(), span))
        out.back().text += span.text;
    else
        out.push_back(std::move(span));
}

} // namespace

std::vector<RichTextSpan> ParseRichText(std::string_view text, const Color& baseColor, float baseSize, bool richText)
{
    std::vector<RichTextSpan> out;
    if (!richText) {
        Emit(out, RichTextSpan{std::string(text), FontStyle::Normal, baseColor, baseSize, {}, false});
        return out;
    }
    State state;
    std::string pending;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            if (auto tag = ReadTag(text.substr(i), baseSize)) {
                RichTextSpan span = StyleOf(state, baseColor, baseSize);
                span.text = std::move(pending);
                // A moved-from string has an unspecified value, so it is cleared before more text
                // is gathered.
                pending.clear();
                Emit(out, std::move(span));
                Apply(state, *tag);
                i += tag->length;
                continue;
            }
        }
        pending += text[i];
        ++i;
    }
    // The text after the last tag is still pending here. Tags left open simply apply up to the
    // end.
    RichTextSpan span = StyleOf(state, baseColor, baseSize);
    span.text = std::move(pending);
    Emit(out, std::move(span));
    return out;
}

std::string StripRichText(std::string_view text)
{
    std::string out;
    // Colour and size are placeholders: neither affects which tags are recognised, and just the
    // text is used.
    for (const auto& span : ParseRichText(text, Color{1.0f, 1.0f, 1.0f, 1.0f}, 16.0f))
        out += span.text;
    return out;
}

} // namespace engine
