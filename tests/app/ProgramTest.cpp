/*
 * Runs the whole program object for a few frames over a temporary data directory, with hooks that
 * count and take notes in place of a display. The startup hook registers a scene whose component
 * writes its life-cycle calls into the same list as the hooks, so one comparison checks the order
 * across both. The fixture resets the engine before and after each test, because its state is
 * global.
 */
#include "app/Program.h"

#include <fstream>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/SceneManager.h"
#include "engine/core/testing/FramePump.h"

namespace fs = std::filesystem;

namespace {

// Writes into the fixture's list through a reference, so the list must outlive the component; the
// engine reset in TearDown runs while the fixture still exists.
class Journal : public engine::Component {
public:
    explicit Journal(std::vector<std::string>& j) : journal(j) {}
    void OnApplicationPause(bool paused) override { journal.push_back(paused ? "paused" : "resumed"); }
    void OnApplicationQuit() override
    {
        journal.push_back("quit");
        // Set during the quit callback, so finding it in prefs.json later shows that the store is
        // saved after the components have heard of the quit.
        engine::PreferenceStore::Instance().SetString("said", "goodbye");
    }
    void OnDestroy() override { journal.push_back("destroyed"); }

private:
    std::vector<std::string>& journal;
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::testing::ResetEngine();
        engine::Log::SetConsoleEnabled(false);
        // The process id keeps test runs at the same time apart. Tests within one process share
        // the path, hence the removal before and after each.
        dataDir = fs::path(::testing::TempDir()) / ("app_program_test_" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
        options.dataDir = dataDir;
        options.frames = 5;
    }
    void TearDown() override
    {
        engine::testing::ResetEngine();
        fs::remove_all(dataDir);
    }

    // Hooks that count and never wait for a display.
    void Record(app::Program& program)
    {
        // Call this before Run. A test that needs a different hook assigns it after this call,
        // which replaces the one set here.
        auto& hooks = program.Hooks();
        hooks.pacesItself = true;
        hooks.startUp = [this](const app::ProgramOptions&) {
            journal.push_back("startUp");
            engine::SceneManager::Register(0, "first", [this](engine::Scene&) {
                engine::GameObject::Create("journal").AddComponent<Journal>(journal);
            });
            return true;
        };
        hooks.beginFrame = [this] { ++begun; };
        hooks.endFrame = [this] { ++ended; };
        hooks.shutDown = [this] { journal.push_back("shutDown"); };
    }

    fs::path dataDir;
    app::ProgramOptions options;
    std::vector<std::string> journal;
    int begun = 0;
    int ended = 0;
};

} // namespace

TEST_F(ProgramTest, RunsTheFramesThenQuitsLikeAPlayerAndSavesTheStore)
{
    app::Program program(options);
    Record(program);

    EXPECT_EQ(program.Run(), 0);

    EXPECT_EQ(begun, 5);
    EXPECT_EQ(ended, 5);
    EXPECT_EQ(journal, (std::vector<std::string>{"startUp", "paused", "quit", "destroyed", "shutDown"}));
    ASSERT_TRUE(fs::exists(dataDir / "prefs.json"));
    // A second store opened on the file reads what reached the disk, not what the shared instance
    // holds in memory.
    EXPECT_EQ(engine::FilePreferenceStore(dataDir / "prefs.json").GetString("said"), "goodbye");
    EXPECT_EQ(engine::Application::PersistentDataPath(), dataDir);

    std::ifstream log(dataDir / app::Program::LogFileName);
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("starting " + engine::Application::ProductName()), std::string::npos);
}

TEST_F(ProgramTest, AFailedStartUpStopsWithExitCodeOne)
{
    app::Program program(options);
    Record(program);
    program.Hooks().startUp = [](const app::ProgramOptions&) { return false; };
    EXPECT_EQ(program.Run(), 1);
    EXPECT_EQ(begun, 0);
}

TEST_F(ProgramTest, AQuitAskedForDuringAFrameEndsTheRunAfterThatFrame)
{
    // With no frame count, the quit is what ends the run. It comes in the third beginFrame, and
    // three endFrame calls show that this frame was still completed.
    options.frames.reset();
    app::Program program(options);
    Record(program);
    program.Hooks().beginFrame = [this] {
        if (++begun == 3) engine::Application::Quit();
    };
    EXPECT_EQ(program.Run(), 0);
    EXPECT_EQ(ended, 3);
    EXPECT_TRUE(engine::Application::IsQuitting());
}
