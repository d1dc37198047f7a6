// The per-step timings of the shape's follow-up effects: the loop's step count and the flip
// wave's delays, including the degenerate steps and spans that must neither hang nor divide by zero.

#include "game/view/win/WinAnimation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace solitaire {
namespace {

struct LoopCase { float duration, step; int expectedSteps; };

TEST(ShapeDrawAnimation, LoopStepCountEndsForEveryStep)
{
    const LoopCase cases[] = {
        {1.0f, 0.25f, 4},  {1.0f, 0.3f, 4},   {0.0f, 0.25f, 0}, {2.0f, 2.0f, 1},
        {1.0f, 0.0f, 0},   {1.0f, -0.5f, 0},  {5.0f, NAN, 0},   {-1.0f, 0.25f, 0},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "duration " << c.duration << ", step " << c.step);
        EXPECT_EQ(ShapeDrawAnimation::LoopStepCount(c.duration, c.step), c.expectedSteps);
    }
}

struct FlipCase { float distance, span, duration, expectedDelay; };

TEST(ShapeDrawAnimation, FlipDelayRunsTheWaveOverHalfTheDurationAndIsZeroWithoutASpan)
{
    const FlipCase cases[] = {
        {0.0f, 4.0f, 2.0f, 0.0f}, {2.0f, 4.0f, 2.0f, 0.5f}, {4.0f, 4.0f, 2.0f, 1.0f},
        {0.0f, 0.0f, 2.0f, 0.0f}, {3.0f, 0.0f, 2.0f, 0.0f}, {1.0f, 1e-9f, 2.0f, 0.0f},
    };
    for (const FlipCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "distance " << c.distance << ", span " << c.span);
        const float delay = ShapeDrawAnimation::FlipDelay(c.distance, c.span, c.duration);
        EXPECT_TRUE(std::isfinite(delay));
        EXPECT_FLOAT_EQ(delay, c.expectedDelay);
    }
}

} // namespace
} // namespace solitaire
