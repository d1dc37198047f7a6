// Filling "{0}", "{1}", ... of localized format texts: a text a translator got wrong must never
// throw; what cannot be filled stays as written.

#include "game/view/ui/TextFormat.h"

#include <gtest/gtest.h>

namespace solitaire {
namespace {

TEST(TextFormatTest, FillsKnownPlaceholdersAndKeepsEverythingElse)
{
    struct Case {
        const char* format;
        std::vector<std::string> arguments;
        const char* expected;
    };
    const Case cases[] = {
        {"{0} ({1}%)", {"7", "53.85"}, "7 (53.85%)"},
        {"{1} before {0}, {0} again", {"a", "b"}, "b before a, a again"},
        {"<color=#{0}><size={1}>{2}</size></color>", {"FFFFFFFF", "30", "x"}, "<color=#FFFFFFFF><size=30>x</size></color>"},
        {"no placeholder", {}, "no placeholder"},
        {"", {"x"}, ""},
        // Faults of translated texts: kept as they stand.
        {"stray { brace", {"x"}, "stray { brace"},
        {"stray } brace", {"x"}, "stray } brace"},
        {"{", {"x"}, "{"},
        {"}", {"x"}, "}"},
        {"{0", {"x"}, "{0"},
        {"{2} of {0}", {"x"}, "{2} of x"},
        {"{name} {0}", {"x"}, "{name} x"},
        {"{-1}{ 0}{0 }", {"x"}, "{-1}{ 0}{0 }"},
        {"{99999999999999999999}", {"x"}, "{99999999999999999999}"},
        {"{{0}} is literal", {"x"}, "{0} is literal"},
        {"{0}{0}", {"{1}"}, "{1}{1}"}, // arguments are not formatted again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        std::string out;
        EXPECT_NO_THROW(out = FormatText(c.format, c.arguments));
        EXPECT_EQ(out, c.expected);
    }
}

} // namespace
} // namespace solitaire
