#pragma once

// The pausable one-shot countdown behind the ad units' refresh, retry and time-out decisions. It
// counts game time in a routine on the main thread; Start, Stop and ResumeIfPaused reach that
// routine through the thread manager's queue, so they may be called from any thread, and every
// field is read and written under the timer's own lock.
//
// A Pause that comes while a resume is still queued cancels that resume and holds, so a pause
// always wins over a resume asked for before it. After DestroyTimer the timer never calls back.

#include <functional>
#include <memory>

namespace korvet {

class AdTimer {
public:
    AdTimer(float durationInSeconds, std::function<void()> timeoutCallback);
    ~AdTimer();   // destroys the timer
    AdTimer(const AdTimer&) = delete;
    AdTimer& operator=(const AdTimer&) = delete;

    float DurationInSeconds() const;
    void SetDurationInSeconds(float seconds);   // read when a run starts
    float RemainingTimeInSeconds() const;       // -1 when no run is being measured
    float ElapsedTimeInSeconds() const;
    bool Paused() const;

    void Start();              // a fresh run, abandoning any run in progress
    void Stop();               // abandons the run and resets the counters; nothing when never started
    bool Pause();              // true when the count is (now) frozen
    bool ResumeIfPaused();     // true when it was paused; takes effect at the end of a later frame
    void DestroyTimer();       // abandons the run and forgets the callback for good

    struct State;

private:
    std::shared_ptr<State> state;   // shared with the running routine
};

} // namespace korvet
