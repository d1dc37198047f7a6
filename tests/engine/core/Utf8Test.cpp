/*
 * Converts case and decodes UTF-8 text, with valid words from several scripts and with broken
 * bytes.
 */
#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8Test, CaseFollowsTheLetterNotTheByte)
{
    struct Case {
        const char* text;
        const char* upper;
        const char* lower;
    };
    const Case cases[] = {
        {"Züge", "ZÜGE", "züge"},
        {"Straße", "STRAßE", "straße"},
        {"Κινήσεις", "ΚΙΝΉΣΕΙΣ", "κινήσεις"},
        {"Ходы", "ХОДЫ", "ходы"},
        {"Łódź", "ŁÓDŹ", "łódź"},
        {"déplacements", "DÉPLACEMENTS", "déplacements"},
        {"手数 Score", "手数 SCORE", "手数 score"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::utf8::ToUpper(c.text), c.upper) << c.text;
        EXPECT_EQ(engine::utf8::ToLower(c.upper), c.lower) << c.text;
    }
}

TEST(Utf8Test, MalformedBytesAreKeptAndDecodeAsReplacements)
{
    // The literals are split because a hex escape takes in all the hex digits that follow: "\xC3b"
    // would be read as one number. 0xC3 opens a two-byte letter that b can't complete.
    const std::string broken = std::string("a\xC3") + "b\xFF";
    EXPECT_EQ(engine::utf8::ToUpper(broken), std::string("A\xC3") + "B\xFF");
    EXPECT_EQ(engine::utf8::Decode(broken), (std::u32string{U'a', 0xFFFD, U'b', 0xFFFD}));
    std::string out;
    // These characters take 3, 4 and 2 bytes, so Append has to write each of those lengths.
    for (char32_t c : engine::utf8::Decode("€𝄞ü")) engine::utf8::Append(out, c);
    EXPECT_EQ(out, "€𝄞ü");
}

} // namespace
