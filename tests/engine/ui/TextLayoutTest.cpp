/*
 * Checks how parsed markup is broken into lines, aligned in a rectangle and given link areas. Lay
 * parses a string at size 10 and passes the spans to LayoutText with a measurer over the headless
 * renderer, whose fixed metrics make each expected number workable by hand. Tests then inspect the
 * runs, the links, the content size and the fits flag. Y grows upwards from the rectangle's
 * bottom, and a run's position is the top left of its box.
 */
#include "engine/ui/TextLayout.h"

#include "engine/render/HeadlessRenderer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The headless metric at size 10: every character 5 wide, lines 12 high, ascent 9.5.
class TextLayoutTest : public ::testing::Test {
protected:
    TextLayout Lay(const std::string& markup, float width, float height, TextAnchor alignment = TextAnchor::UpperLeft,
                   bool wrap = true)
    {
        TextLayoutSettings settings;
        settings.width = width;
        settings.height = height;
        settings.alignment = alignment;
        settings.wrap = wrap;
        return LayoutText(ParseRichText(markup, Color::White(), 10.0f), settings, measurer);
    }

    // Rebuilds the text of each line by joining neighbouring runs with the same y. This holds
    // while a line uses one font size, because runs of different sizes on a shared baseline have
    // different tops.
    std::vector<std::string> Lines(const TextLayout& layout)
    {
        std::vector<std::string> lines;
        // A height no run here has, so the first run opens a line before back() is used.
        float lastY = 1e9f;
        for (const auto& run : layout.runs) {
            if (run.position.y != lastY) {
                lines.emplace_back();
                lastY = run.position.y;
            }
            lines.back() += run.span.text;
        }
        return lines;
    }

    HeadlessRenderer renderer;
    // Declared after the renderer because it is built from it; members are initialised in order
    // and destroyed in reverse.
    RendererTextMeasurer measurer{renderer};
};

TEST_F(TextLayoutTest, WrapsAtWordsAndBreaksWordsWiderThanTheRectangle)
{
    struct Case {
        const char* text;
        float width;
        bool wrap;
        std::vector<std::string> lines;
    };
    // At 5 per character, a width of 30 holds six characters: "hello" takes 25 and "hello w" would
    // take 35. A line feed breaks even with wrapping off. In the last row "ーム Hi" would need 25 of
    // 20, so the break falls at the blank.
    const Case cases[] = {
        {"hello world", 100.0f, true, {"hello world"}},
        {"hello world", 30.0f, true, {"hello", "world"}},
        {"hello world", 30.0f, false, {"hello world"}},
        {"aaaa    bbbb", 25.0f, true, {"aaaa", "bbbb"}},       // blanks at the break are dropped
        {"abcdefghij", 20.0f, true, {"abcd", "efgh", "ij"}},
        {"a\nb", 100.0f, false, {"a", "b"}},
        {"a<b>b</b> c", 100.0f, true, {"ab c"}},
        {"設定を変更", 15.0f, true, {"設定を", "変更"}},          // ideographs break anywhere
        {"新しいゲーム Hi", 20.0f, true, {"新しいゲ", "ーム", "Hi"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TextLayout layout = Lay(c.text, c.width, 100.0f, TextAnchor::UpperLeft, c.wrap);
        EXPECT_EQ(Lines(layout), c.lines);
    }
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockOfLines)
{
    struct Case {
        TextAnchor alignment;
        float x;
        float top;
    };
    // "hello world" is 55 wide and 12 high in a 100 x 50 rectangle.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0.0f, 50.0f},   {TextAnchor::UpperCenter, 22.5f, 50.0f},
        {TextAnchor::MiddleCenter, 22.5f, 31.0f}, {TextAnchor::MiddleRight, 45.0f, 31.0f},
        {TextAnchor::LowerLeft, 0.0f, 12.0f},   {TextAnchor::LowerRight, 45.0f, 12.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        const TextLayout layout = Lay("hello world", 100.0f, 50.0f, c.alignment);
        ASSERT_EQ(layout.runs.size(), 1u);
        EXPECT_FLOAT_EQ(layout.runs[0].position.x, c.x);
        EXPECT_FLOAT_EQ(layout.runs[0].position.y, c.top);
        EXPECT_FLOAT_EQ(layout.contentWidth, 55.0f);
        EXPECT_FLOAT_EQ(layout.contentHeight, 12.0f);
    }
}

TEST_F(TextLayoutTest, RunsOfDifferentSizesShareTheBaseline)
{
    // The larger ascent sets the baseline at 100 - 19 = 81, and the small run's top is 81 + 9.5 =
    // 90.5.
    const TextLayout layout = Lay("a<size=20>B</size>", 100.0f, 100.0f);
    ASSERT_EQ(layout.runs.size(), 2u);
    // Ascents 9.5 and 19: the small run's box starts 9.5 lower.
    EXPECT_FLOAT_EQ(layout.runs[0].position.y, 100.0f - 9.5f);
    EXPECT_FLOAT_EQ(layout.runs[1].position.y, 100.0f);
    EXPECT_FLOAT_EQ(layout.runs[1].position.x, 5.0f);
    EXPECT_FLOAT_EQ(layout.contentHeight, 24.0f);     // ascent 19 + descent 5
}

TEST_F(TextLayoutTest, LinkAreasAnswerHitTests)
{
    const TextLayout layout = Lay("go <link=\"rules\">here</link> now", 200.0f, 50.0f);
    ASSERT_EQ(layout.links.size(), 1u);
    // Three characters come before the link, the blank included, so it starts at 15; four more
    // make it 20 wide. Its area is 15..35 by 38..50.
    EXPECT_FLOAT_EQ(layout.links[0].rect.x, 15.0f);
    EXPECT_FLOAT_EQ(layout.links[0].rect.width, 20.0f);
    struct Probe {
        Vector2 point;
        std::optional<std::string> id;
    };
    const Probe probes[] = {
        {{20.0f, 45.0f}, "rules"},
        {{15.0f, 38.0f}, "rules"},       // the area's corner
        {{5.0f, 45.0f}, std::nullopt},   // on "go"
        {{40.0f, 45.0f}, std::nullopt},  // on "now"
        {{20.0f, 30.0f}, std::nullopt},  // below the line
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(std::to_string(p.point.x) + "," + std::to_string(p.point.y));
        EXPECT_EQ(layout.LinkAt(p.point), p.id);
    }
}

TEST_F(TextLayoutTest, AWrappedLinkHasAnAreaOnEachLine)
{
    // The whole text needs 35 of 20, so it wraps at the blank. The lines cover 38..50 and 26..38,
    // and each piece is 15 wide under the same id.
    const TextLayout layout = Lay("<link=a>aaa bbb</link>", 20.0f, 50.0f);
    ASSERT_EQ(layout.links.size(), 2u);
    EXPECT_EQ(layout.links[0].id, "a");
    EXPECT_EQ(layout.links[1].id, "a");
    EXPECT_EQ(layout.LinkAt(Vector2{5.0f, 45.0f}), "a");
    EXPECT_EQ(layout.LinkAt(Vector2{5.0f, 33.0f}), "a");
    EXPECT_EQ(layout.LinkAt(Vector2{18.0f, 33.0f}), std::nullopt);   // past the second piece
}

TEST_F(TextLayoutTest, ReportsWhetherTheTextFits)
{
    // 12 of height for one line of 12 counts as fitting, so the limit is inclusive.
    EXPECT_TRUE(Lay("one two", 100.0f, 12.0f).fits);
    EXPECT_FALSE(Lay("one two", 20.0f, 12.0f).fits);            // wraps to two lines of 12
    EXPECT_FALSE(Lay("one two", 20.0f, 100.0f, TextAnchor::UpperLeft, false).fits);   // too wide
    // A word cut in two does not fit, however tall the rectangle: a shrinking label takes a
    // size where "Einstellungen" stays whole.
    EXPECT_FALSE(Lay("Einstellungen", 40.0f, 100.0f).fits);
    // Thirteen characters of 5 are exactly 65, the smallest width that keeps the word whole.
    EXPECT_TRUE(Lay("Einstellungen", 65.0f, 100.0f).fits);
}

} // namespace
} // namespace engine
