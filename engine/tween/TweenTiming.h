#pragma once

// The clock of one tween: delay, duration and loops, independent of what the tween moves.
//
// Loops count whole passes: 1 plays once, 2 plays twice, -1 repeats until killed. A restart
// loop begins every pass at the start value; a yoyo loop plays every second pass backwards, so a
// yoyo of 2 passes goes out and back. Time left over when a pass (or the delay) ends carries into
// the next one, so the timeline does not drift with the frame length.

#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

class TweenTiming {
public:
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;                          // passes; -1 forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;

    // Advances by `dt` seconds. Returns true on the call where the delay ends (the tween starts).
    bool Advance(float dt);

    bool Started() const { return started; }
    bool Finished() const { return finished; }
    int CompletedPasses() const { return passes; }

    // The eased factor of the current moment (0 at the start value, 1 at the end value). Before
    // the start it is 0; once finished it is the final pass's end (0 after an even yoyo).
    float Factor() const;
    // The factor of the end state: where a kill with completion leaves the target.
    float FinalFactor() const;

private:
    float Progress() const;                 // un-eased progress of the current pass, 0..1
    bool Backwards(int pass) const { return loopType == LoopType::Yoyo && pass % 2 == 1; }

    float delayLeft = -1.0f;                // set from `delay` on the first advance
    float elapsed = 0.0f;                   // in the current pass
    int passes = 0;                         // passes completed
    bool started = false;
    bool finished = false;
};

} // namespace engine
