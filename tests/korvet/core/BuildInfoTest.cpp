/*
 * Checks how the version text and the build number are read from resource files and cached. The
 * fixture points the resource root at an empty temporary directory, so a test decides through
 * Write which files exist. Both readers keep what they have loaded, so ResetState clears them
 * along with the resource state. The last two tests look at the files written by the build and at
 * the build options.
 */
#include "korvet/core/config/BuildNumber.h"
#include "ResourceRoots.h"
#include "korvet/core/config/BuildOptions.h"
#include "korvet/core/config/Version.h"

#include "EngineTest.h"
#include "LogCapture.h"

#include "engine/core/Resources.h"

#include <filesystem>
#include <fstream>

namespace {

class BuildInfoTest : public EngineTest {
protected:
    void ResetState() override
    {
        korvet::Version::ResetForTests();
        korvet::BuildNumber::ResetForTests();
        engine::Resources::ResetForTests();
    }
    void SetUp() override
    {
        EngineTest::SetUp();
        root = std::filesystem::temp_directory_path() /
               ("kv-buildinfo-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A directory left under the same name is deleted first, so no test starts with old files.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        engine::Resources::SetRoots({root});
    }
    void TearDown() override
    {
        std::filesystem::remove_all(root);
        EngineTest::TearDown();
    }
    // Binary mode keeps line ends as given, and the temporary stream closes at the end of the
    // statement, so the file is complete before the next read.
    void Write(const char* name, const std::string& text) { std::ofstream(root / name, std::ios::binary) << text; }

    std::filesystem::path root;
};

TEST_F(BuildInfoTest, VersionIsTheResourceTextUnchangedAndRetriedWhileMissing)
{
    // A missing file gives an empty text that is not cached, which is why the file written next is
    // picked up.
    EXPECT_EQ(korvet::Version::Get(), "");
    EXPECT_FALSE(korvet::Version::IsValid());
    Write("korvet-version.txt", "2.3.1");
    EXPECT_EQ(korvet::Version::Get(), "2.3.1");
    EXPECT_TRUE(korvet::Version::IsValid());
    Write("korvet-version.txt", "9.9.9");
    EXPECT_EQ(korvet::Version::Get(), "2.3.1"); // loaded once
}

TEST_F(BuildInfoTest, BuildNumberIsParsedOnceAndABadTextGivesZeroLoggedOnce)
{
    struct Case {
        const char* text; // null: no resource
        int expected;
        int errors;
    };
    // Blanks around the digits are accepted. Trailing letters, no digits, a value above the int
    // limit of 2147483647 and a missing file each give 0 and one error.
    const Case cases[] = {{"123", 123, 0}, {" 42\n", 42, 0}, {"12a", 0, 1}, {"", 0, 1}, {"99999999999", 0, 1}, {nullptr, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(missing)");
        korvet::BuildNumber::ResetForTests();
        std::filesystem::remove(root / "build_number.txt");
        if (c.text) Write("build_number.txt", c.text);
        // The capture spans both reads, so a count of 1 also shows that a failed result is cached
        // and not logged again.
        LogCapture capture;
        EXPECT_EQ(korvet::BuildNumber::GetBuildNumber(), c.expected);
        Write("build_number.txt", "7");
        EXPECT_EQ(korvet::BuildNumber::GetBuildNumber(), c.expected); // cached
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), c.errors);
    }
}

TEST_F(BuildInfoTest, TheBuildWritesItsVersionAndNumberAsResources)
{
    engine::Resources::SetRoots({KV_BUILD_RESOURCES_DIR});
    EXPECT_EQ(korvet::Version::Get(), KV_TEST_PROJECT_VERSION);
    EXPECT_EQ(korvet::BuildNumber::GetBuildNumber(), KV_TEST_BUILD_NUMBER);
}

TEST(BuildOptions, AreAllOffWithOneEmptyList)
{
    EXPECT_TRUE(korvet::BuildOptions::GetBuildOptions().empty());
    // Comparing addresses shows that callers share one list and do not get a new one per call.
    EXPECT_EQ(&korvet::BuildOptions::GetBuildOptions(), &korvet::BuildOptions::GetBuildOptions());
    EXPECT_FALSE(korvet::BuildOptions::DebugMenuEnabled || korvet::BuildOptions::LogEnabled ||
                 korvet::BuildOptions::WithoutAdsMode || korvet::BuildOptions::DoNotFetchRemoteConfig);
}

} // namespace
