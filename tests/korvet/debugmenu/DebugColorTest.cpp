/*
 * Compares two sources of the same colours: the helper functions that wrap a text in a colour tag,
 * and the palette constants that turn themselves into hex. One table drives both checks, so a
 * colour changed in only one of the two places fails here.
 */
#include "korvet/debugmenu/DebugColor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using korvet::DebugColor;
using korvet::DebugColorHelper;

TEST(DebugColorHelper, WrapsTheTextInTheTagOfItsColour) {
    struct Case {
        std::string (*wrap)(std::string_view);
        // A pointer to the palette constant, so ToHex runs inside the loop, under the trace of its
        // own row.
        const engine::Color* color;
        // Eight digits with the alpha last; each row ends in FF, so the colours are opaque.
        const char* hex;
    };
    const Case cases[] = {
        {DebugColorHelper::White, &DebugColor::White, "FFFFFFFF"},
        {DebugColorHelper::Yellow, &DebugColor::Yellow, "FFFF62FF"},
        {DebugColorHelper::Green, &DebugColor::Green, "61FF72FF"},
        {DebugColorHelper::Red, &DebugColor::Red, "FF7862FF"},
        {DebugColorHelper::Cyan, &DebugColor::Cyan, "6CFFFDFF"},
        {DebugColorHelper::Gray, &DebugColor::Gray, "C3C3C3FF"},
        {DebugColorHelper::Blue, &DebugColor::Blue, "5698FFFF"},
        {DebugColorHelper::YellowDark, &DebugColor::YellowDark, "7B7200FF"},
        {DebugColorHelper::GreenDark, &DebugColor::GreenDark, "00961AFF"},
        {DebugColorHelper::RedDark, &DebugColor::RedDark, "BA0801FF"},
        {DebugColorHelper::CyanDark, &DebugColor::CyanDark, "008B91FF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(c.wrap("Ready"), std::string("<color=#") + c.hex + ">Ready</color>");
        EXPECT_EQ(c.color->ToHex(), c.hex) << "the palette and its tags agree";
    }
}

TEST(DebugColorHelper, AnEmptyTextGivesAnEmptyTag) {
    EXPECT_EQ(DebugColorHelper::Gray(""), "<color=#C3C3C3FF></color>");
}

}  // namespace
