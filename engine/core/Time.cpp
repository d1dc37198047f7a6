/*
 * Keeps the frame timing: BeginFrame reads the installed clock once and turns the time since the
 * last reading into the deltas and totals that the getters return until the next frame.
 * CountIdleWait raises the cap for the next BeginFrame, while RealtimeSinceStartup reads the clock
 * afresh on each call. All of it sits in one shared state without locking.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {

struct TimeState {
    std::unique_ptr<Clock> clock = std::make_unique<SteadyClock>();
    double start = 0.0;
    double lastFrame = 0.0;
    bool started = false;
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    float scale = 1.0f;
    float maximumDelta = 0.1f;
    double idleWait = 0.0;                  // slept on purpose before the next frame
    double scaledSeconds = 0.0;
    double unscaledSeconds = 0.0;
    int frameCount = 0;
};

TimeState& State()
{
    static TimeState state = [] {
        TimeState s;
        s.start = s.clock->Seconds();
        s.lastFrame = s.start;
        return s;
    }();
    return state;
}

} // namespace

double SteadyClock::Seconds() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

float Time::DeltaTime() { return State().delta; }
float Time::UnscaledDeltaTime() { return State().unscaledDelta; }
float Time::TimeScale() { return State().scale; }
void Time::SetTimeScale(float scale) { State().scale = std::max(0.0f, scale); }
double Time::Seconds() { return State().scaledSeconds; }
double Time::UnscaledSeconds() { return State().unscaledSeconds; }
double Time::RealtimeSinceStartup() { return State().clock->Seconds() - State().start; }
int Time::FrameCount() { return State().frameCount; }
float Time::MaximumDeltaTime() { return State().maximumDelta; }
void Time::SetMaximumDeltaTime(float seconds) { State().maximumDelta = std::max(0.001f, seconds); }

void Time::UseClock(std::unique_ptr<Clock> clock)
{
    TimeState& s = State();
    // Null installs a steady clock. Both bases are taken again so that the next delta does not
    // span two unrelated clocks; totals, scale and frame count carry on.
    s.clock = clock ? std::move(clock) : std::make_unique<SteadyClock>();
    s.start = s.clock->Seconds();
    s.lastFrame = s.start;
}

Clock& Time::GetClock() { return *State().clock; }

void Time::CountIdleWait(double seconds) { State().idleWait += std::max(0.0, seconds); }

void Time::BeginFrame()
{
    TimeState& s = State();
    const double now = s.clock->Seconds();
    const double elapsed = std::max(0.0, now - s.lastFrame);
    s.lastFrame = now;
    // With a cap of 0.1 and 0.5 seconds slept, a gap of 0.55 counts in full and one of 3 is cut to
    // 0.6. The allowance is then spent.
    s.unscaledDelta = static_cast<float>(std::min<double>(elapsed, s.maximumDelta + s.idleWait));
    s.idleWait = 0.0;
    s.delta = s.unscaledDelta * s.scale;
    s.unscaledSeconds += s.unscaledDelta;
    s.scaledSeconds += s.delta;
    ++s.frameCount;
}

void Time::ResetForTests()
{
    // The initializer inside State runs only once, so the bases of the fresh clock are taken here.
    State() = TimeState{};
    State().start = State().clock->Seconds();
    State().lastFrame = State().start;
}

} // namespace engine
