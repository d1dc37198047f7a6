/*
 * Checks Color's hex parsing and writing and its clamped interpolation, using fixed values and a
 * round trip.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Color, ParsesHexInItsForms)
{
    struct Case {
        const char* hex;
        std::optional<Color> expected;
    };
    // Digits are read as RGBA with an optional #, and alpha is 1 when left out. Short forms double
    // each digit, so F0F8 reads as FF00FF88. A letter beyond F or a count of five digits gives no
    // color.
    const Case cases[] = {
        {"#FF000080", Color{1, 0, 0, 128 / 255.0f}},
        {"#00ff00", Color{0, 1, 0, 1}},
        {"0000FFFF", Color{0, 0, 1, 1}},
        {"#F0F", Color{1, 0, 1, 1}},
        {"#F0F8", Color{1, 0, 1, 0x88 / 255.0f}},
        {"#GG0000", std::nullopt},
        {"", std::nullopt},
        {"#12345", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        const auto parsed = Color::FromHex(c.hex);
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) {
            EXPECT_EQ(*parsed, *c.expected);
        }
    }
}

TEST(Color, WritesHexThatReadsBack)
{
    const Color c{0.2f, 0.4f, 0.6f, 0.8f};
    // Each channel is scaled by 255: 0.2 gives 51, which is 33 in hex, and 0.8 gives 204, which is
    // CC.
    EXPECT_EQ(c.ToHex(), "336699CC");
    EXPECT_EQ(*Color::FromHex("#" + c.ToHex()), c);
    EXPECT_EQ((Color{2.0f, -1.0f, 0.5f, 1.0f}.ToHex()), "FF0080FF");   // clamped when written
}

TEST(Color, LerpIsClamped)
{
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 3.0f), Color::White());
}
