// The program with resources missing or damaged: it refuses to start when it cannot show a game
// (a clear message, exit code 1), and shows another theme's picture for a missing one.
#include "tests/e2e/RunProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using e2e::ReadAll;

int Occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The program installed in a folder of its own with "resources" beside it (the build's generated
// resources over the source tree's, as the build finds them), so a case can take pieces away.
class Resources : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A US locale: the terms are accepted without the agreement screen and a game is dealt.
        ::setenv("LANG", "en_US.UTF-8", 1);
        ::setenv("LC_ALL", "en_US.UTF-8", 1);
        root = fs::current_path() / ("e2e_resources_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "resources");
        std::error_code ec;
        fs::create_hard_link(KV_SOLITAIRE_PATH, root / "solitaire", ec);
        if (ec) fs::copy_file(KV_SOLITAIRE_PATH, root / "solitaire");
        for (const char* from : {KV_BUILD_RESOURCES_DIR, KV_SOURCE_RESOURCES_DIR}) {
            fs::copy(from, root / "resources", fs::copy_options::recursive | fs::copy_options::skip_existing);
        }
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path Resource(const std::string& name) const { return root / "resources" / name; }
    e2e::ProgramRun Run() const
    {
        return e2e::RunProgram((root / "solitaire").string(),
                               {"--data-dir", (root / "data").string(), "--offscreen", "--frames", "30"});
    }
    std::string Log() const { return ReadAll(root / "data" / "log.txt"); }

    fs::path root;
};

} // namespace

TEST_F(Resources, WithoutWhatAGameNeedsTheStartFailsWithAClearMessage)
{
    struct Case {
        const char* what;
        const char* resource;   // removed, or with `damaged` cut to "{"
        bool damaged;
        const char* message;
    };
    const Case cases[] = {
        {"the provider directory missing", "Themes/SolitaireProviders.json", false, "provider directory"},
        {"the landscape face list damaged", "Themes/CardFaceThemeProvider_Landscape.json", true,
         "landscape card face list is missing or empty"},
        {"every card face picture missing", "Themes/Faces", false, "no theme of the landscape card face list has its pictures"},
        {"every card back picture missing", "Themes/Backs", false, "no theme of the landscape card back list has its pictures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (c.damaged) std::ofstream(Resource(c.resource), std::ios::trunc) << "{";
        else fs::remove_all(Resource(c.resource));
        const e2e::ProgramRun run = Run();
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("the game cannot be shown"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

TEST_F(Resources, AMissingPictureOfOneThemeShowsAnotherThemesAndAMissingTableIsLoggedOnce)
{
    fs::remove_all(Resource("Themes/Faces/Classic"));   // the default face theme
    fs::remove(Resource("Themes/Backs/Crimson/back.png"));
    fs::remove_all(Resource("Localization/Default/en"));
    const e2e::ProgramRun run = Run();
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string log = Log();
    EXPECT_GE(Occurrences(log, "theme picture \"Themes/Faces/Classic/"), 1) << log;   // the cards face up
    EXPECT_EQ(Occurrences(log, "theme picture \"Themes/Backs/Crimson/back\" is missing"), 1) << log;
    EXPECT_EQ(Occurrences(log, "no string table for en"), 1) << log;
}
