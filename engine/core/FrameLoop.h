#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// The phases of a frame, in the order they run. Flags so one handler can take several.
enum class Phase : unsigned {
    None = 0,
    Input = 1u << 0,        // input devices turn pending events into this frame's state
    Update = 1u << 1,       // Start (first time) and Update of every active component
    Routines = 1u << 2,     // routines waiting for a later frame, seconds or a predicate resume
    LateUpdate = 1u << 3,
    Tweens = 1u << 4,
    Render = 1u << 5,
    EndOfFrame = 1u << 6,   // routines waiting for the end of the frame resume
    Destroy = 1u << 7,      // deferred destruction
};
constexpr Phase operator|(Phase a, Phase b) { return static_cast<Phase>(static_cast<unsigned>(a) | static_cast<unsigned>(b)); }
constexpr bool HasPhase(Phase set, Phase p) { return (static_cast<unsigned>(set) & static_cast<unsigned>(p)) != 0; }
const char* ToString(Phase phase);

using PhaseHandlerId = std::uint64_t;

// Runs frames. Other engine libraries plug into phases with AddPhaseHandler instead of being known
// here. Within a phase, handlers with a negative order run before the engine's own work of that
// phase and the others after it, each group by ascending order, then by registration.
// At the end of a frame in which Application::Quit was called, the quit sequence runs.
class FrameLoop {
public:
    static PhaseHandlerId AddPhaseHandler(Phase phases, std::function<void(Phase)> handler, int order = 0);
    static void RemovePhaseHandler(PhaseHandlerId id);
    static bool HasPhaseHandler(PhaseHandlerId id);

    // One whole frame: pending scene loads, time, then every phase in order, then a requested quit.
    static void RunFrame();
    static Phase CurrentPhase();           // None between frames
    static void ResetForTests();           // no handlers
};

} // namespace engine
