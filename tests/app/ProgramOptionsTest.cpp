/*
 * Checks the command-line parser by handing it argument lists and reading back either the parsed
 * values or the error text. The tests go through one small helper, so each case is a plain list of
 * words. Good lines are compared value by value, while bad lines must fail with a message that
 * contains the word at fault. The usage text is searched separately for option names.
 */
#include "app/ProgramOptions.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

// Takes the vector by value so that a test can pass a braced list. The list holds arguments alone:
// a leading program name would count as a stray word, which is an error.
ParsedOptions Parse(std::vector<std::string> args) { return ParseProgramOptions(args); }

} // namespace

TEST(ProgramOptions, ReadsEveryOptionInBothForms)
{
    const ParsedOptions spaced = Parse({"--data-dir", "/tmp/d", "--frames", "30", "--offscreen", "--screenshot", "out.png",
                                        "--device", "tablet", "--window", "720x1280", "--remote-config", "file:///r.json"});
    const ParsedOptions joined = Parse({"--data-dir=/tmp/d", "--frames=30", "--offscreen", "--screenshot=out.png",
                                        "--device=tablet", "--window=720x1280", "--remote-config=file:///r.json"});
    // Both spellings must give equal values, so one set of checks serves both. The ASSERT stops at
    // a failed parse, before the optionals are read.
    for (const ParsedOptions* parsed : {&spaced, &joined}) {
        ASSERT_TRUE(parsed->Ok()) << parsed->error;
        const ProgramOptions& o = parsed->options;
        EXPECT_EQ(o.dataDir, "/tmp/d");
        EXPECT_EQ(o.frames, 30);
        EXPECT_TRUE(o.offscreen);
        EXPECT_EQ(o.screenshot, "out.png");
        EXPECT_EQ(o.device, DeviceClass::Tablet);
        ASSERT_TRUE(o.window.has_value());
        EXPECT_EQ(o.window->width, 720);
        EXPECT_EQ(o.window->height, 1280);
        EXPECT_EQ(o.remoteConfig, "file:///r.json");
        EXPECT_FALSE(o.help);
    }
}

TEST(ProgramOptions, NothingGivenMeansTheDefaults)
{
    const ParsedOptions parsed = Parse({});
    ASSERT_TRUE(parsed.Ok());
    EXPECT_TRUE(parsed.options.dataDir.empty());
    EXPECT_FALSE(parsed.options.frames.has_value());
    EXPECT_FALSE(parsed.options.device.has_value());
    EXPECT_TRUE(Parse({"--help"}).options.help);
}

TEST(ProgramOptions, BadCommandLinesNameTheCulprit)
{
    struct Case {
        std::vector<std::string> args;
        const char* mentioned;
    };
    // Frame counts start at 1 and must fit an int, which 99999999999 does not. "0x100" is a window
    // of zero width, not a hexadecimal number.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"stray"}, "stray"},
        {{"--frames"}, "--frames"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "12abc"}, "12abc"},
        {{"--frames", "99999999999"}, "--frames"},
        {{"--device", "watch"}, "watch"},
        {{"--remote-config", ""}, "--remote-config"},
        {{"--window", "720"}, "--window"},
        {{"--window", "0x100"}, "--window"},
        {{"--window", "100x"}, "--window"},
        {{"--window", "100000x100"}, "--window"},
        {{"--data-dir="}, "--data-dir"},
        {{"--offscreen=yes"}, "--offscreen"},
    };
    for (const Case& c : cases) {
        // Names the failing case by its last argument; back() needs a case with at least one.
        SCOPED_TRACE(c.args.back());
        const ParsedOptions parsed = Parse(c.args);
        ASSERT_FALSE(parsed.Ok());
        EXPECT_NE(parsed.error.find(c.mentioned), std::string::npos) << parsed.error;
    }
}

TEST(ProgramOptions, TheUsageListsEveryOption)
{
    const std::string usage = ProgramUsage("solitaire");
    for (const char* option : {"--data-dir", "--frames", "--offscreen", "--screenshot", "--device", "--window", "--help"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

TEST(ProgramOptions, InstalledAppsAreACommaListWhoseEmptyItemsAreSkipped)
{
    const struct {
        std::string value;
        // ",com.a,,com.b," splits into five pieces, three of them empty, which leaves the two ids.
        std::vector<std::string> ids;
    } cases[] = {{"com.a", {"com.a"}}, {"com.a,com.b", {"com.a", "com.b"}}, {",com.a,,com.b,", {"com.a", "com.b"}}, {"", {}}};
    for (const auto& c : cases) {
        const ParsedOptions parsed = Parse({"--installed-apps=" + c.value});
        ASSERT_TRUE(parsed.Ok()) << parsed.error;
        ASSERT_TRUE(parsed.options.installedApps.has_value()) << c.value;
        EXPECT_EQ(*parsed.options.installedApps, c.ids) << c.value;
    }
    // Not giving the option leaves no value at all, which differs from giving it an empty list.
    EXPECT_FALSE(Parse({}).options.installedApps.has_value());
}
