#pragma once

// A library test with the remote-configuration SDK and module at their start, a data directory of
// its own, and resource roots whose defaults the test writes.

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "korvet/core/threads/ThreadManager.h"
#include "korvet/remoteconfig/RemoteConfigSystem.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "tests/korvet/support/LibraryTest.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace korvet::testing {

class RemoteConfigTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        RemoteConfigSystem::ResetForTests();
        engine::Application::SetPersistentDataPath(dataDir.Path());
        std::filesystem::create_directories(resources.Path() / "RemoteConfig");
        engine::Resources::SetRoots({resources.Path()});
        ThreadManager::Instance();
    }
    void TearDown() override
    {
        RemoteConfigSystem::ResetForTests();
        engine::Application::SetPersistentDataPath({});
        engine::Resources::ResetForTests();
        LibraryTest::TearDown();
    }

    // Writes "RemoteConfig/<name>.json"; none removes it.
    void WriteDefaults(const std::string& name, const std::optional<std::string>& text)
    {
        const auto path = resources.Path() / "RemoteConfig" / (name + ".json");
        std::filesystem::remove(path);
        if (text) std::ofstream(path) << *text;
    }

    // Lets the fetch's worker finish, then runs the frames that deliver its notification.
    void Settle(int frames = 2)
    {
        ASSERT_TRUE(sdk::RemoteConfig::WaitIdle(std::chrono::seconds(20)));
        RunFrames(frames);
    }

    // Forgets the module and the SDK's memory, as a new start of the program does; the data
    // directory (and its stored state) stays.
    void Restart()
    {
        RemoteConfigSystem* module = RemoteConfigSystem::Instance();
        if (module) engine::Destroy(&module->GetGameObject());
        RunFrames(1);
        RemoteConfigSystem::ResetForTests();
        engine::Application::SetPersistentDataPath(dataDir.Path());
    }

    TempDir dataDir;
    TempDir resources;
};

} // namespace korvet::testing
