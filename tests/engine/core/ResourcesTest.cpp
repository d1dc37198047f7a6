/*
 * Builds two small folder trees on disk, names them as search roots and checks what lookups
 * return. SetUp writes the files before it sets the roots, generated ahead of authored; TearDown
 * resets Resources before it deletes the folders. The two trees share one file name with different
 * text, so a result shows which root answered. One more file lies beside the roots, as the target
 * for paths that try to climb out.
 */
#include "engine/core/Resources.h"

#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the file is written out before
    // the next step.
    std::ofstream(file, std::ios::binary) << text;
}

// Two roots: generated files (searched first) and authored ones.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::SetConsoleEnabled(false);
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        base = fs::path(::testing::TempDir()) / ("engine_resources_test_" + std::to_string(::getpid()));
        fs::remove_all(base);
        generated = base / "build";
        authored = base / "source";
        Write(authored / "Config/app.json", "{\"authored\":true}");
        Write(authored / "Localization/en/a.json", "A");
        Write(authored / "Localization/en/b.json", "B authored");
        Write(authored / "Localization/en/sub/c.json", "C");
        Write(authored / "Localization/en/.hidden", "H");
        Write(generated / "Localization/en/b.json", "B generated");
        Write(base / "secret.txt", "outside");
        Resources::SetRoots({generated, authored});
    }
    void TearDown() override
    {
        Resources::ResetForTests();
        Log::ResetForTests();
        fs::remove_all(base);
    }
    fs::path base, generated, authored;
};

} // namespace

TEST(ResourcePaths, OnlyRelativePathsWithoutParentStepsAreSafe)
{
    struct Case {
        const char* path;
        bool safe;
    };
    // A step counts as a parent step only when it is exactly "..", so "..name" passes; a backslash
    // separates steps as a slash does.
    const Case cases[] = {
        {"Config/app.json", true}, {"a", true},      {"..name", true},   {"a/./b", true},
        {"", false},               {"..", false},    {"../x", false},    {"a/../b", false},
        {"a/..", false},           {"/etc/passwd", false}, {"a\\..\\b", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Resources::IsSafeRelativePath(c.path), c.safe);
    }
}

TEST_F(ResourcesTest, FindsFilesWithOrWithoutTheirExtension)
{
    EXPECT_EQ(Resources::LoadText("Config/app.json"), "{\"authored\":true}");
    EXPECT_EQ(Resources::LoadText("Config/app"), "{\"authored\":true}");
    EXPECT_EQ(Resources::LoadBytes("Localization/en/a")->size(), 1u);
    EXPECT_FALSE(Resources::LoadText("Config/missing").has_value());
    EXPECT_FALSE(Resources::LoadText("Config").has_value());   // a folder is not a file
}

TEST_F(ResourcesTest, TheGeneratedTreeIsSearchedFirst)
{
    EXPECT_EQ(Resources::LoadText("Localization/en/b"), "B generated");
}

TEST_F(ResourcesTest, PathsLeavingTheRootsFindNothing)
{
    EXPECT_FALSE(Resources::LoadText("../secret.txt").has_value());
    EXPECT_FALSE(Resources::LoadText("Config/../../secret.txt").has_value());
    EXPECT_FALSE(Resources::LoadText((base / "secret.txt").string()).has_value());
    EXPECT_TRUE(Resources::LoadAllTexts("../").empty());
}

TEST_F(ResourcesTest, LoadsEveryTextUnderAFolderInNameOrder)
{
    const auto texts = Resources::LoadAllTexts("Localization/en");
    // Five files lie below this folder in the two roots: the hidden one is skipped and both b.json
    // count as one, which leaves a, b and sub/c.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].name, "a");
    EXPECT_EQ(texts[1].text, "B generated");
    EXPECT_EQ(texts[2].path, "Localization/en/sub/c.json");
    EXPECT_TRUE(Resources::LoadAllTexts("Nowhere").empty());
}
