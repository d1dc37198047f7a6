/*
 * Checks how markup becomes a flat list of spans, where nesting is gone and each span carries its
 * final style, colour, size and link. ParseCase rows give the markup and the spans expected for a
 * white, 20-pixel base. Further tests cover parsing with tags switched off and stripping tags to
 * plain text. Malformed or unknown opening tags are expected to survive as text, so no input
 * counts as an error.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

const Color kBase = Color::White();
constexpr float kSize = 20.0f;

// The defaults equal the base values handed to the parser in the Spans test, so a row names just
// what its markup changes. Changing the base there means changing it here.
RichTextSpan Span(std::string text, FontStyle style = FontStyle::Normal, Color color = kBase, float size = kSize,
                  std::string link = {})
{
    return RichTextSpan{std::move(text), style, color, size, std::move(link)};
}

struct ParseCase {
    const char* name;
    const char* markup;
    std::vector<RichTextSpan> expected;
};

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, Spans)
{
    const ParseCase& c = GetParam();
    const auto spans = ParseRichText(c.markup, kBase, kSize);
    // Spans with the same attributes must arrive joined, so the count is part of the result and
    // also guards the indexing below.
    ASSERT_EQ(spans.size(), c.expected.size());
    for (size_t i = 0; i < spans.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(spans[i].text, c.expected[i].text);
        EXPECT_EQ(spans[i].style, c.expected[i].style);
        EXPECT_EQ(spans[i].color, c.expected[i].color);
        EXPECT_FLOAT_EQ(spans[i].size, c.expected[i].size);
        EXPECT_EQ(spans[i].link, c.expected[i].link);
    }
}

const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
// The alpha byte 80 in hexadecimal is 128, and a full byte of 255 stands for 1.
const Color kHalfGreen{0.0f, 1.0f, 0.0f, 128.0f / 255.0f};

// Closing a tag restores the enclosing value, as when ColorsNest returns to red for "c".
// Percentages count from the base size: 150% of 20 is 30. In BadColourIsText the opening tag stays
// as text, yet its closing tag is still swallowed.
INSTANTIATE_TEST_SUITE_P(
    RichText, RichTextParse,
    ::testing::Values(
        ParseCase{"Plain", "Score 120", {Span("Score 120")}},
        ParseCase{"Bold", "a<b>b</b>c", {Span("a"), Span("b", FontStyle::Bold), Span("c")}},
        ParseCase{"NestedStyles", "<b><i>x</i></b><u>y</u>",
                  {Span("x", FontStyle::Bold | FontStyle::Italic), Span("y", FontStyle::Underline)}},
        ParseCase{"TagNamesIgnoreCase", "<B>x</b>", {Span("x", FontStyle::Bold)}},
        ParseCase{"ColorSixDigits", "<color=#FF0000>r</color>", {Span("r", FontStyle::Normal, kRed)}},
        ParseCase{"ColorEightDigitsQuoted", "<color=\"#00ff0080\">g</color>", {Span("g", FontStyle::Normal, kHalfGreen)}},
        ParseCase{"ColorsNest", "<color=#FF0000>a<color=#00FF0080>b</color>c</color>",
                  {Span("a", FontStyle::Normal, kRed), Span("b", FontStyle::Normal, kHalfGreen),
                   Span("c", FontStyle::Normal, kRed)}},
        ParseCase{"SizeInPixels", "<size=40>big</size>", {Span("big", FontStyle::Normal, kBase, 40.0f)}},
        ParseCase{"SizeInPercent", "<size=150%>big</size>", {Span("big", FontStyle::Normal, kBase, 30.0f)}},
        ParseCase{"LinkQuoted", "see <link=\"rules\">rules</link>",
                  {Span("see "), Span("rules", FontStyle::Normal, kBase, kSize, "rules")}},
        ParseCase{"LinkBare", "<link=https://example.org/x>here</link>",
                  {Span("here", FontStyle::Normal, kBase, kSize, "https://example.org/x")}},
        ParseCase{"UnclosedTagsRunToTheEnd", "<b>open", {Span("open", FontStyle::Bold)}},
        ParseCase{"StrayClosingTagIsSwallowed", "a</b>b", {Span("ab")}},
        ParseCase{"UnknownTagIsText", "<quad>x", {Span("<quad>x")}},
        ParseCase{"BadColourIsText", "<color=red>x</color>", {Span("<color=red>x")}},
        ParseCase{"BadSizeIsText", "<size=big>x", {Span("<size=big>x")}},
        ParseCase{"MissingBracketIsText", "a < b", {Span("a < b")}},
        ParseCase{"LineBreaksStayInTheText", "a\n<b>b</b>", {Span("a\n"), Span("b", FontStyle::Bold)}},
        ParseCase{"EmptyText", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichText, PlainModeKeepsTheTags)
{
    // The last argument turns tag handling off, so the whole string comes back as one span in the
    // base style.
    const auto spans = ParseRichText("<b>x</b>", kBase, kSize, false);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].text, "<b>x</b>");
    EXPECT_EQ(spans[0].style, FontStyle::Normal);
}

TEST(RichText, StripLeavesWhatThePlayerReads)
{
    EXPECT_EQ(StripRichText("<color=#FFFFFFFF><size=50>SCORE</size></color> <b>12</b>"), "SCORE 12");
    // A bracket that starts no tag is kept, and an opening tag without its partner is still
    // removed.
    EXPECT_EQ(StripRichText("1 < 2 <i>ok"), "1 < 2 ok");
}

} // namespace
} // namespace engine
