#pragma once

#include "engine/core/Time.h"

namespace engine::testing {

// Drives the frame loop on a manual clock for tests: installs a fresh ManualClock in Time on
// construction (and again if something replaced it). Each frame first advances the clock by the
// frame length, so the frame's DeltaTime is that length.
class FramePump {
public:
    explicit FramePump(double frameSeconds = 1.0 / 60.0);

    void Run(int frames = 1);                    // frames of the default length
    void Run(int frames, double frameSeconds);
    void Advance(double seconds);                // moves the clock without running a frame
    ManualClock& Clock();                        // owned by Time

private:
    double frameSeconds;
};

// Every engine singleton of engine_core back to its just-constructed state: all objects destroyed
// (with their callbacks), scenes, templates, phase handlers, routines, time, application state,
// log sinks, preferences (in memory), random seed 0.
void ResetEngine();

} // namespace engine::testing
