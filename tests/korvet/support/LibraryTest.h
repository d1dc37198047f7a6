#pragma once

// A test on a freshly reset engine (manual clock, in-memory preferences) with the library's
// process-wide state and the stand-ins of outside services back at their start.

#include "engine/core/Log.h"
#include "engine/core/testing/FramePump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace korvet::testing {

// Resets everything a library test may have touched; safe to call at any time.
void ResetLibraryState();

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void RunFrames(int frames = 1) { pump->Run(frames); }

    std::optional<engine::testing::FramePump> pump;
};

// A fresh directory under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

// Collects log lines while alive.
class LogLines {
public:
    LogLines();
    ~LogLines();
    bool Contains(const std::string& text) const;
    std::vector<std::string> lines;

private:
    engine::Log::SinkId id = 0;
};

} // namespace korvet::testing
