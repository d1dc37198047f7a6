#pragma once

#include <memory>

namespace engine {

// A source of seconds. The program uses SteadyClock; tests use ManualClock (see testing::FramePump).
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Seconds() const = 0;    // monotonic
};

class SteadyClock : public Clock {
public:
    double Seconds() const override;
};

class ManualClock : public Clock {
public:
    explicit ManualClock(double start = 0.0) : now(start) {}
    double Seconds() const override { return now; }
    void Advance(double seconds) { now += seconds > 0.0 ? seconds : 0.0; }

private:
    double now;
};

// Frame timing, read by game code; the frame loop advances it once at the start of each frame.
// The unscaled delta is capped at MaximumDeltaTime, so a long suspend is not a long frame;
// RealtimeSinceStartup is not capped. A sleep of the program loop between frames (see
// CountIdleWait) is not a stall: it is added to the cap of the frame that follows it.
class Time {
public:
    static float DeltaTime();               // scaled by TimeScale; 0 before the first frame
    static float UnscaledDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);  // negative becomes 0
    static double Seconds();                // scaled game time since start-up (sum of DeltaTime)
    static double UnscaledSeconds();        // sum of UnscaledDeltaTime
    static double RealtimeSinceStartup();   // clock time since the clock was installed
    static int FrameCount();                // frames begun so far; 0 before the first
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);

    static void UseClock(std::unique_ptr<Clock> clock);   // restarts realtime at 0
    static Clock& GetClock();

    // The program loop slept this long on purpose since the last frame, with nothing moving: that
    // time counts in full in the next frame's delta (the cap is for stalls such as a suspend).
    static void CountIdleWait(double seconds);

    static void BeginFrame();               // called by the frame loop
    static void ResetForTests();            // steady clock, scale 1, counters 0
};

} // namespace engine
