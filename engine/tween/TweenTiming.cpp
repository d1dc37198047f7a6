#include "engine/tween/TweenTiming.h"

#include <algorithm>

namespace engine {
namespace {
// Frame lengths summed in floats land a hair short of a round duration; such a pass counts as
// complete rather than taking one more frame.
constexpr float kTolerance = 1e-5f;
} // namespace

bool TweenTiming::Advance(float dt)
{
    if (finished)
        return false;
    bool startedNow = false;
    if (delayLeft < 0.0f)
        delayLeft = std::max(0.0f, delay);
    if (!started) {
        if (dt + kTolerance < delayLeft) {
            delayLeft -= dt;
            return false;
        }
        dt = std::max(0.0f, dt - delayLeft);
        delayLeft = 0.0f;
        started = true;
        startedNow = true;
    }
    if (duration <= 0.0f) {
        // A zero-length tween ends the moment it starts, whatever its loops (an infinite one
        // would otherwise never finish).
        passes = loops < 0 ? 1 : std::max(1, loops);
        finished = true;
        return startedNow;
    }
    elapsed += dt;
    while (elapsed + kTolerance >= duration) {
        ++passes;
        if (loops >= 0 && passes >= std::max(1, loops)) {
            elapsed = duration;
            finished = true;
            break;
        }
        elapsed = std::max(0.0f, elapsed - duration);
    }
    return startedNow;
}

float TweenTiming::Progress() const
{
    if (finished)
        return 1.0f;
    if (!started || duration <= 0.0f)
        return 0.0f;
    return std::clamp(elapsed / duration, 0.0f, 1.0f);
}

float TweenTiming::Factor() const
{
    if (!started)
        return 0.0f;
    const int pass = finished ? passes - 1 : passes;
    const float t = Progress();
    return Backwards(pass) ? Evaluate(ease, 1.0f - t) : Evaluate(ease, t);
}

float TweenTiming::FinalFactor() const
{
    // The last pass of a finite tween; an endless one ends where its current pass would.
    const int lastPass = loops < 0 ? passes : std::max(1, loops) - 1;
    return Backwards(lastPass) ? Evaluate(ease, 0.0f) : Evaluate(ease, 1.0f);
}

} // namespace engine
