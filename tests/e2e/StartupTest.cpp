// Starts the whole program headless for a few frames.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/e2e/RunProgram.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        dataDir = fs::path(::testing::TempDir()) / ("e2e_startup_" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }
    fs::path dataDir;
};

} // namespace

TEST_F(Startup, RunsThirtyFramesQuitsAndLeavesItsStoreAndLog)
{
    const e2e::ProgramRun run = e2e::RunProgram(KV_SOLITAIRE_PATH, {"--data-dir", dataDir.string(), "--frames", "30"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(fs::exists(dataDir / "prefs.json"));
    const std::string log = ReadAll(dataDir / "log.txt");
    EXPECT_NE(log.find("starting "), std::string::npos) << log;
    EXPECT_NE(log.find("data directory: " + dataDir.string()), std::string::npos) << log;
    EXPECT_NE(log.find("stopped after 30 frames"), std::string::npos) << log;
}

TEST_F(Startup, ADamagedStoreDoesNotStopTheProgram)
{
    fs::create_directories(dataDir);
    std::ofstream(dataDir / "prefs.json") << "{\"half\": \"writ";
    const e2e::ProgramRun run = e2e::RunProgram(KV_SOLITAIRE_PATH, {"--data-dir", dataDir.string(), "--frames", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadAll(dataDir / "prefs.json.damaged"), "{\"half\": \"writ");
    EXPECT_TRUE(fs::exists(dataDir / "prefs.json"));
}

TEST_F(Startup, HelpAndBadOptionsAnswerWithoutRunning)
{
    const e2e::ProgramRun help = e2e::RunProgram(KV_SOLITAIRE_PATH, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--frames N"), std::string::npos) << help.output;

    const e2e::ProgramRun bad = e2e::RunProgram(KV_SOLITAIRE_PATH, {"--frames", "many"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("--frames"), std::string::npos) << bad.output;
}
