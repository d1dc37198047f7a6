#pragma once

#include <cstdint>
#include <functional>
#include <limits>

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
    static void ResetForTests();           // no handlers, no pacing sources or requests

    // ---- Pacing between frames -----------------------------------------------------------------
    // The program loop sleeps between frames while nothing can change what is shown. Whatever
    // moves says when it needs its next frame: a pacing source answers, after each frame, how many
    // realtime seconds may pass before it (0: the very next frame; Never: nothing pending).
    // Built in: routines waiting for a frame (every frame), for seconds (when due) or for a
    // condition (every 50 ms for its first half second, then at the idle cadence), a scene load
    // in progress, and the requests below. Main thread only, except Wake.
    static constexpr double Never = std::numeric_limits<double>::infinity();
    static constexpr double MaximumIdleWait = 0.25;   // the longest sleep: polled state stays fresh
    using PacingSource = std::function<double()>;
    static PhaseHandlerId AddPacingSource(PacingSource source);
    static void RemovePacingSource(PhaseHandlerId id);
    static void RequestFrame();                       // run the next frame without sleeping
    static void RequestFrameIn(double seconds);       // a frame no later than this (realtime) from now
    // Realtime seconds the loop may sleep now, from 0 (go on) to MaximumIdleWait.
    static double SecondsUntilNextFrame();

    // Any thread: a sleeping loop wakes now (work was handed to the main thread). The waker is
    // how the program's wait is interrupted (for example an SDL user event); without one, Wake
    // ends WaitForWake.
    static void Wake();
    static void SetWaker(std::function<void()> waker);
    // Sleeps up to `seconds` unless Wake is called first (or was called since the last wait);
    // true when woken.
    static bool WaitForWake(double seconds);
};

} // namespace engine
