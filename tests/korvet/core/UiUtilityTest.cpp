/*
 * Pins down the exact text that the colour and formatting helpers produce: hex colours, rich text
 * tags, labelled value lines, cleaned strings, times and percentages. The functions are called
 * directly with fixed values, so no engine or fixture is needed.
 */
#include "korvet/core/utilities/UiUtility.h"

#include "korvet/core/utilities/ColorHelper.h"
#include "korvet/core/time/TimeProvider.h"

#include <gtest/gtest.h>

using korvet::ColorHelper;
using korvet::UiUtility;

TEST(ColorHelper, BytesRoundHalfToEvenAndParsingCountsStrangeDigitsAsFifteen)
{
    // The middle channel is 0.5 * 255 = 127.5, which rounds to the even 128, or 80 in hex.
    EXPECT_EQ(UiUtility::EncodeColor({1.0f, 0.5f, 0.0f, 1.0f}), "#FF8000FF");
    EXPECT_EQ(ColorHelper::Encode({1.0f, 0.5f, 0.0f, 1.0f}), "FF8000");
    // Values above 1 are clamped, so 2.0 still gives two digits.
    EXPECT_EQ(ColorHelper::EncodeAlpha(2.0f), "FF");

    const engine::Color parsed = ColorHelper::ParseColor32("FF8000FF", 0);
    EXPECT_FLOAT_EQ(parsed.r, 1.0f);
    EXPECT_NEAR(parsed.g, 0.502f, 0.001f);
    EXPECT_FLOAT_EQ(parsed.b, 0.0f);
    EXPECT_FLOAT_EQ(parsed.a, 1.0f);
    EXPECT_NEAR(ColorHelper::ParseColor24("zz0000", 0).r, 1.0f, 0.001f);   // "zz" reads as 0xFF
    // A leading # is accepted and skipped.
    EXPECT_NEAR(ColorHelper::ParseAlpha("#80", 0), 128.0f / 255.0f, 0.001f);

    const engine::Color back = ColorHelper::IntToColor(ColorHelper::ColorToInt({0.2f, 0.4f, 0.6f, 0.8f}));
    // The tolerance is smaller than one byte step, 1/255 or about 0.0039, so an error of one step
    // fails.
    EXPECT_NEAR(back.b, 0.6f, 0.003f);
}

TEST(UiUtility, TagsAndValueLines)
{
    // A missing text still gives a complete pair of tags with nothing between them.
    EXPECT_EQ(UiUtility::ColoredText(std::nullopt, engine::Color::White()), "<color=#FFFFFFFF></color>");
    EXPECT_EQ(UiUtility::HyperlinkUnderlined("Terms", "https://x"), "<link=\"https://x\"><u>Terms</u></link>");
    EXPECT_EQ(UiUtility::SizedText("a", 0.5f), "<size=50%>a</size>");

    std::string nullLine, emptyLine, toColoredNull;
    // A missing value and an empty one get different markers, so a reader of the log can tell them
    // apart.
    UiUtility::AppendNonEmptyStr(nullLine, "Token", std::nullopt);
    UiUtility::AppendNonEmptyStr(emptyLine, "Token", "");
    EXPECT_NE(nullLine.find("NULL"), std::string::npos);
    EXPECT_NE(emptyLine.find("EMPTY"), std::string::npos);
    EXPECT_NE(UiUtility::ToColoredString(nullptr).find("NULL"), std::string::npos);
    EXPECT_NE(UiUtility::ToColoredString(std::string()).find("Empty"), std::string::npos);

    std::string dateLine;
    // The date goes in as its packed number, and the output has to show it as a readable date.
    const auto stamp = korvet::DateBinary::ToLong(korvet::DateTime::Utc(2024, 3, 1, 12, 0, 0));
    UiUtility::AppendField(dateLine, "LastModifiedDate", stamp);
    EXPECT_NE(dateLine.find("2024-03-01 12:00:00"), std::string::npos);
    EXPECT_EQ(dateLine.back(), '\n');
}

TEST(UiUtility, CleaningTags)
{
    EXPECT_EQ(UiUtility::RemoveRichTags("<b>x</B> <i>y</i>"), "<b>x<b> <i>y<i>");
    // Leading spaces go, runs of spaces shrink to one, and a doubled @ becomes single.
    EXPECT_EQ(UiUtility::ValidateText("  a   b @@c"), "a b @c");
    EXPECT_EQ(UiUtility::StripJson("{ \"a\" :\n 1 }"), "{\"a\":1}");
}

TEST(UiUtility, TimeAndPercentTexts)
{
    struct Case {
        long long seconds;
        const char* expected;
    };
    // 3725 is 1 * 3600 + 2 * 60 + 5. Below an hour the hours part is left out, and a negative time
    // gives a plain 0 whatever the format.
    const Case cases[] = {{3725, "01:02:05"}, {59, "00:59"}, {25 * 3600, "01:00:00"}, {-3, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(UiUtility::SecondsToString(c.seconds, "00"), c.expected);
    }
    // Fractions round up, so 58.2 shows as 59 seconds.
    EXPECT_EQ(UiUtility::SecondsToStringFloat(58.2, "00"), "00:59");
    EXPECT_EQ(UiUtility::SecondsToFormat(1.5), "00:01:0500");
    EXPECT_EQ(UiUtility::Percent(0.256), "26%");
    EXPECT_EQ(UiUtility::GetIntIDs(3), (std::vector<int>{0, 1, 2}));
    // A negative count gives an empty list and not an error.
    EXPECT_TRUE(UiUtility::GetIntIDs(-1).empty());
}
