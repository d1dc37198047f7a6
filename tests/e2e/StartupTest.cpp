// Starts the whole program headless for a few frames.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <csignal>
#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/e2e/RunProgram.h"

namespace fs = std::filesystem;

namespace {

using e2e::ReadAll;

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

// With nothing moving the program sleeps between frames and draws nothing new, yet the frame it
// leaves behind is the whole table.
TEST_F(Startup, AnIdleTableSleepsBetweenFramesAndStillShowsTheTable)
{
    fs::create_directories(dataDir);
    // The user agreement accepted, so the dealt table is all there is.
    std::ofstream(dataDir / "prefs.json")
        << R"({"terms":"eyJDb25zZW50R2l2ZW4iOnRydWV9","data_cache_keylist":"eyJJZHMiOltdfQ=="})";
    const fs::path shot = dataDir / "idle.png";
    const std::string data = dataDir.string();
    const std::string png = shot.string();
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl(KV_SOLITAIRE_PATH, KV_SOLITAIRE_PATH, "--offscreen", "--data-dir", data.c_str(), "--screenshot",
                png.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(child, 0);
    constexpr int Seconds = 8;
    ::sleep(Seconds);
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    const std::string log = ReadAll(dataDir / "log.txt");
    const std::size_t at = log.find("stopped after ");
    ASSERT_NE(at, std::string::npos) << log;
    int frames = 0;
    int drawn = 0;
    ASSERT_EQ(std::sscanf(log.c_str() + at, "stopped after %d frames, %d drawn", &frames, &drawn), 2) << log;
    // The deal moves for about two seconds at the frame rate; afterwards a few frames a second.
    EXPECT_LT(frames, Seconds * 60 / 2) << log;
    EXPECT_GT(frames, 0);
    EXPECT_LT(drawn, frames);
    const std::string image = ReadAll(shot);
    ASSERT_GT(image.size(), 10000u) << "a table, not a blank frame";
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

// Command lines that name something the program cannot do: a clear message and an exit code
// other than 0, before any frame runs.
TEST_F(Startup, AScreenshotThatCannotBeWrittenStopsTheStart)
{
    fs::create_directories(dataDir);
    std::ofstream(dataDir / "a-file") << "x";
    struct Case {
        const char* what;
        fs::path shot;
    };
    const Case cases[] = {
        {"a folder that does not exist", dataDir / "missing" / "shot.png"},
        {"a folder that is a file", dataDir / "a-file" / "shot.png"},
        {"a path that is a folder", dataDir},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const e2e::ProgramRun run = e2e::RunProgram(
            KV_SOLITAIRE_PATH, {"--data-dir", dataDir.string(), "--offscreen", "--frames", "2", "--screenshot", c.shot.string()});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("the screenshot cannot be written to " + c.shot.string()), std::string::npos) << run.output;
    }
}

// The store file as the program finds it: unreadable ones are left alone, locally damaged ones
// keep what can be read.
TEST_F(Startup, TheStoreFileIsNeverLostToAReadErrorOrLocalDamage)
{
    // A US locale: the terms are accepted without the agreement screen and a game is dealt.
    ::setenv("LANG", "en_US.UTF-8", 1);
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    const e2e::ProgramRun first = e2e::RunProgram(KV_SOLITAIRE_PATH, {"--data-dir", dataDir.string(), "--frames", "20"});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::string store = ReadAll(dataDir / "prefs.json");
    ASSERT_NE(store.find("\"terms\""), std::string::npos);

    // The last brace lost: the records are all still there after the run.
    const std::string cut = store.substr(0, store.rfind('}'));
    std::ofstream(dataDir / "prefs.json", std::ios::trunc) << cut;
    const e2e::ProgramRun salvaged = e2e::RunProgram(KV_SOLITAIRE_PATH, {"--data-dir", dataDir.string(), "--frames", "20"});
    ASSERT_EQ(salvaged.exitCode, 0) << salvaged.output;
    EXPECT_EQ(ReadAll(dataDir / "prefs.json.damaged"), cut);
    const std::string after = ReadAll(dataDir / "prefs.json");
    EXPECT_NE(after.find("\"terms\""), std::string::npos) << after;
    EXPECT_NE(after.find("\"Games_Normal\""), std::string::npos) << after;

    // A store that cannot be read (here: a folder in its place) is neither moved nor written over.
    fs::remove(dataDir / "prefs.json");
    fs::create_directories(dataDir / "prefs.json" / "kept");
    const e2e::ProgramRun unreadable = e2e::RunProgram(KV_SOLITAIRE_PATH, {"--data-dir", dataDir.string(), "--frames", "20"});
    EXPECT_EQ(unreadable.exitCode, 0) << unreadable.output;
    EXPECT_TRUE(fs::is_directory(dataDir / "prefs.json" / "kept"));
    EXPECT_FALSE(fs::exists(dataDir / "prefs.json.damaged.1"));
    const std::string log = ReadAll(dataDir / "log.txt");
    EXPECT_NE(log.find("cannot be read"), std::string::npos) << log;
    EXPECT_EQ(log.find("preferences saved"), std::string::npos) << log;
}
