#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace engine {

class Component;

// ---- What a routine can wait for ----
// Each resumes the routine in the routine phase of a later frame (after Update), except EndOfFrame,
// which resumes it after rendering in the same frame.
struct NextFrame {};
struct EndOfFrame {};
struct WaitForSeconds { float seconds = 0.0f; };            // scaled game time
struct WaitForSecondsRealtime { float seconds = 0.0f; };    // real time, ignores the time scale
// Predicate waits. g++ 12 destroys a lambda's by-value captures twice when the lambda is built
// inside the co_await expression itself: there, capture only `this`, pointers, references and
// plain values, or name the wait first (`WaitUntil ready{...}; co_await std::move(ready);`).
struct WaitUntil { std::function<bool()> predicate; };      // until it returns true
struct WaitWhile { std::function<bool()> predicate; };      // until it returns false
class RoutineHandle;

namespace detail {
struct RoutineTask;
struct RoutineWait;
} // namespace detail

// A routine: a C++20 coroutine run by the engine's frame loop. Write one as a function returning
// Routine and start it with Component::StartRoutine, which owns it from then on:
//
//     engine::Routine Blink() {
//         co_await engine::WaitForSeconds{0.5f};
//         co_await Other();          // runs Other to its end, then continues here
//     }
//
// Awaiting another Routine runs it nested: it starts at once and the caller continues when it ends;
// an exception it lets escape is rethrown in the caller. An exception that escapes the outermost
// routine is logged and ends it. A Routine that is never started or awaited does nothing.
class Routine {
public:
    struct promise_type;
    using handle_type = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsValid() const { return static_cast<bool>(handle); }

    // ---- Coroutine machinery ----
    struct promise_type {
        Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(handle_type h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }

        struct WaitAwaiter {
            bool ready = false;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(handle_type awaiting) noexcept;
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(EndOfFrame);
        WaitAwaiter await_transform(WaitForSeconds wait);
        WaitAwaiter await_transform(WaitForSecondsRealtime wait);
        WaitAwaiter await_transform(WaitUntil wait);
        WaitAwaiter await_transform(WaitWhile wait);
        WaitAwaiter await_transform(const RoutineHandle& other);   // until that routine has ended
        Routine&& await_transform(Routine&& nested) { return std::move(nested); }

        detail::RoutineTask* task = nullptr;   // the started routine this frame belongs to
        handle_type parent;                    // the routine awaiting this one, if nested
        std::exception_ptr exception;
        bool done = false;
    };

    // Awaiting a nested routine (inside another routine only).
    bool await_ready() const noexcept { return !handle || handle.done(); }
    std::coroutine_handle<> await_suspend(handle_type awaiting);
    void await_resume();

private:
    friend class Routines;
    explicit Routine(handle_type h) : handle(h) {}
    handle_type Release();
    handle_type handle;
};

// Refers to a started routine; never owns it. Empty when starting failed.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;       // false once it ended or was stopped
    std::uint64_t Id() const { return id; }
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

private:
    friend class Routines;
    explicit RoutineHandle(std::uint64_t value) : id(value) {}
    std::uint64_t id = 0;
};

// The routine runner the frame loop drives. Not for game code.
class Routines {
public:
    static void ResumeRoutinePhase();      // after Update
    static void ResumeEndOfFramePhase();   // after rendering
    static void StopAllOwnedBy(const Component& owner);
    static std::size_t RunningCount();
    // Realtime seconds until a live routine may resume: 0 for one waiting for a frame or for the
    // end of one, the rest of a wait for seconds (scaled ones at the current time scale),
    // `pollInterval` for a condition checked for less than `pollFor` seconds, `whenNothing`
    // otherwise.
    static double SecondsUntilDue(double pollFor, double pollInterval, double whenNothing);
    // Starts a routine owned by `owner` (checked by Component::StartRoutine) and runs its first step.
    static RoutineHandle Start(Component& owner, Routine routine);
    static void Stop(const RoutineHandle& routine, const Component* owner);   // owner null: any
    static void ResetForTests();           // stops every routine
};

} // namespace engine
