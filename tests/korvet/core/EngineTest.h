#pragma once

#include "engine/core/testing/FramePump.h"

#include <gtest/gtest.h>

#include <optional>

// A test on a freshly reset engine driven by a manual clock. Subclasses reset their own singletons
// in ResetState, which runs before every test and again after it.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { Restart(); }
    void TearDown() override
    {
        pump.reset();
        engine::testing::ResetEngine();
        ResetState();
    }
    // Engine and singletons back to their start, with a new manual clock.
    void Restart()
    {
        pump.reset();
        engine::testing::ResetEngine();
        ResetState();
        pump.emplace();
    }
    virtual void ResetState() {}
    void RunFrames(int frames = 1) { pump->Run(frames); }

    std::optional<engine::testing::FramePump> pump;
};
