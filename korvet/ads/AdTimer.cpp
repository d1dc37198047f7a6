/*
 * Counts down in a main-thread routine and calls back when the time is up. The timer object and
 * the routine share the state, so the routine can still end in good order after the object is
 * gone. Starting or stopping moves the run number on, and a routine or queued resume that carries
 * an older number does nothing. A mutex guards the state throughout.
 */
#include "korvet/ads/AdTimer.h"

#include "engine/core/Time.h"
#include "korvet/core/threads/ThreadManager.h"

#include <cstdint>
#include <mutex>

namespace korvet {

struct AdTimer::State {
    mutable std::mutex mutex;
    float duration = 0.0f;
    // Stays at -1 until a run's first look and returns to it when the run times out or is stopped.
    float remaining = -1.0f;
    float elapsed = 0.0f;
    bool paused = false;
    bool resumePending = false;
    // Numbers the resume requests. Resume, pause, resume counts 1, 2, 3, so the first queued
    // resume finds 3 and gives up, and the second one acts.
    std::uint64_t resumeGeneration = 0;
    std::function<void()> callback;
    ThreadManager::RoutineTicket timer = 0;   // the current or last run
    std::uint64_t run = 0;                   // which run the routine may count; others end
    double startTime = 0.0;
    bool destroyed = false;
};

namespace {

using State = AdTimer::State;

engine::Routine TimerRoutine(std::shared_ptr<State> s, float waitTime, std::uint64_t run)
{
    {
        std::lock_guard lock(s->mutex);
        if (s->run != run) co_return;
        s->startTime = engine::Time::Seconds();
        s->elapsed = 0.0f;
    }
    // Each look counts the time that passed unless paused, and says whether the wait is over. The
    // loop looks as often as the frame loop polls conditions, so an idle table sleeps between frames.
    const auto look = [s, waitTime, run] {
        std::lock_guard lock(s->mutex);
        // A superseded run answers true just to end the wait; the check after it then leaves
        // without the callback.
        if (s->run != run) return true;
        if (!s->paused) {
            s->elapsed = static_cast<float>(engine::Time::Seconds() - s->startTime);
            s->remaining = waitTime - s->elapsed;
        }
        return s->elapsed >= waitTime;
    };
    // Looking once before waiting lets a duration of zero time out at once.
    if (!look()) {
        engine::WaitUntil due{look};
        co_await std::move(due);
    }
    std::function<void()> timeOut;
    {
        std::lock_guard lock(s->mutex);
        if (s->run != run) co_return;
        s->paused = false;
        s->resumePending = false;
        s->remaining = -1.0f;
        s->elapsed = 0.0f;
        timeOut = s->callback;
    }
    // Runs on a copy and outside the lock, because the callback may start or stop this timer and
    // the mutex is not recursive.
    if (timeOut) timeOut();
}

// Stops the current run; the caller holds the lock.
void StopLocked(State& s)
{
    if (s.timer == 0) return;
    ThreadManager::StopRunningOnMainThread(s.timer);
    s.timer = 0;
    ++s.run;
    s.paused = false;
    s.resumePending = false;
    s.remaining = -1.0f;
    s.elapsed = 0.0f;
}

} // namespace

AdTimer::AdTimer(float durationInSeconds, std::function<void()> timeoutCallback) : state(std::make_shared<State>())
{
    state->duration = durationInSeconds;
    state->callback = std::move(timeoutCallback);
}

AdTimer::~AdTimer() { DestroyTimer(); }

float AdTimer::DurationInSeconds() const
{
    std::lock_guard lock(state->mutex);
    return state->duration;
}

// Takes effect with the next Start; a running routine keeps the wait time it was given.
void AdTimer::SetDurationInSeconds(float seconds)
{
    std::lock_guard lock(state->mutex);
    state->duration = seconds;
}

float AdTimer::RemainingTimeInSeconds() const
{
    std::lock_guard lock(state->mutex);
    return state->remaining;
}

float AdTimer::ElapsedTimeInSeconds() const
{
    std::lock_guard lock(state->mutex);
    return state->elapsed;
}

bool AdTimer::Paused() const
{
    std::lock_guard lock(state->mutex);
    return state->paused;
}

void AdTimer::Start()
{
    std::lock_guard lock(state->mutex);
    if (state->destroyed) return;
    state->paused = false;
    StopLocked(*state);
    const std::uint64_t run = ++state->run;
    state->timer = ThreadManager::RunOnMainThread(TimerRoutine(state, state->duration, run));
}

void AdTimer::Stop()
{
    std::lock_guard lock(state->mutex);
    StopLocked(*state);
}

bool AdTimer::Pause()
{
    std::lock_guard lock(state->mutex);
    if (state->resumePending) {   // the pause wins over the resume still queued
        state->resumePending = false;
        ++state->resumeGeneration;
        return true;
    }
    // A remaining time of -1 means that no run is being counted, so there is nothing to pause.
    if (state->paused || state->remaining <= 0.0f) return false;
    state->paused = true;
    return true;
}

bool AdTimer::ResumeIfPaused()
{
    std::lock_guard lock(state->mutex);
    if (!state->paused) return false;
    if (state->resumePending) return true;
    state->resumePending = true;
    const std::uint64_t generation = ++state->resumeGeneration;
    const std::uint64_t run = state->run;
    std::weak_ptr<State> weak = state;
    ThreadManager::RunOnMainThread([weak, generation, run] {
        std::shared_ptr<State> s = weak.lock();
        if (!s) return;
        std::lock_guard lock(s->mutex);
        if (!s->resumePending || s->resumeGeneration != generation || s->run != run) return;
        s->resumePending = false;
        // Moves the start forward by the length of the pause: with 10 of 30 seconds elapsed and a
        // resume at 100, the start becomes 90 and 20 seconds remain.
        s->startTime = engine::Time::Seconds() - s->elapsed;
        s->paused = false;
    });
    return true;
}

// Final, unlike Stop: the callback is dropped and a later Start does nothing. The destructor calls
// it again, which does no harm.
void AdTimer::DestroyTimer()
{
    std::lock_guard lock(state->mutex);
    if (state->timer != 0) ThreadManager::StopRunningOnMainThread(state->timer);
    ++state->run;
    state->resumePending = false;
    state->callback = nullptr;
    state->destroyed = true;
}

} // namespace korvet
