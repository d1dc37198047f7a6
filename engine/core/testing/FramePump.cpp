/*
 * Steps the frame loop on a clock that tests move by hand, and resets the engine's global state
 * between tests.
 */
#include "engine/core/testing/FramePump.h"

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"

namespace engine::testing {

namespace {

// The reference is taken before the move and stays valid because only ownership passes to Time.
ManualClock& CurrentManualClock()
{
    if (auto* clock = dynamic_cast<ManualClock*>(&Time::GetClock())) return *clock;
    auto fresh = std::make_unique<ManualClock>();
    ManualClock& ref = *fresh;
    Time::UseClock(std::move(fresh));
    return ref;
}

} // namespace

FramePump::FramePump(double frameSeconds) : frameSeconds(frameSeconds)
{
    Time::UseClock(std::make_unique<ManualClock>());
}

void FramePump::Run(int frames) { Run(frames, frameSeconds); }

void FramePump::Run(int frames, double seconds)
{
    for (int i = 0; i < frames; ++i) {
        // The clock is looked up again for each frame, since a frame may replace it, and is moved
        // before the frame reads the time.
        CurrentManualClock().Advance(seconds);
        FrameLoop::RunFrame();
    }
}

void FramePump::Advance(double seconds) { CurrentManualClock().Advance(seconds); }

ManualClock& FramePump::Clock() { return CurrentManualClock(); }

// A FramePump that outlives this call still works: its next use installs a ManualClock if none is
// in place.
void ResetEngine()
{
    SceneManager::ResetForTests();
    Routines::ResetForTests();
    Prefabs::ResetForTests();
    FrameLoop::ResetForTests();
    Time::ResetForTests();
    Application::ResetForTests();
    PreferenceStore::ResetForTests();
    Random::ResetForTests();
    Resources::ResetForTests();
    Log::ResetForTests();
}

} // namespace engine::testing
