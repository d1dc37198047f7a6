#pragma once

// Rich-text markup: the tags labels understand and the spans they turn into.
//
// Tags (names ignore case):
//   <b>…</b>  <i>…</i>  <u>…</u>                  bold, italic, underline (they nest)
//   <color=#RRGGBB> <color=#RRGGBBAA> …</color>    colour (value may be quoted)
//   <size=N> <size=N%> …</size>                    size in pixels, or percent of the label's size
//   <link="id"> <link=id> …</link>                 a clickable area reporting `id`
// A closing tag ends the innermost open tag of its kind. Anything that is not a well-formed tag of
// this list (an unknown name, a colour that is not hex, a missing ">") is shown as plain text.

#include "engine/math/Color.h"
#include "engine/render/DrawList.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A piece of text in one style. `text` may hold line breaks.
struct RichTextSpan {
    std::string text;
    FontStyle style = FontStyle::Normal;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float size = 16.0f;
    std::string link;                       // empty outside links
    bool hasColor = false;                  // the colour comes from a colour tag, not the base

    friend bool operator==(const RichTextSpan&, const RichTextSpan&) = default;
};

// Splits `text` into styled spans; text outside every tag takes `baseColor` and `baseSize`.
// With `richText` false the whole text is one plain span, tags included. Adjacent spans of the
// same style are merged; empty spans are dropped.
std::vector<RichTextSpan> ParseRichText(std::string_view text, const Color& baseColor, float baseSize,
                                        bool richText = true);

// The text without its recognised tags (what a player reads).
std::string StripRichText(std::string_view text);

} // namespace engine
