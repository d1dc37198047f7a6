/*
 * Drives TweenTiming by hand through Advance, then reads back the factor, the started and finished
 * flags and the pass count. A table covers combinations of delay, loop count and loop type in
 * small equal steps; the separate tests cover single frames that span a delay or several passes,
 * the final factor and easing. Each run builds its own TweenTiming and sets its fields before the
 * first Advance.
 */
#include "engine/tween/TweenTiming.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

struct TimingCase {
    const char* name;
    float duration;
    float delay;
    int loops;
    LoopType loopType;
    float advanceBy;                        // in steps of 0.05 s
    bool started;
    bool finished;
    float factor;
};

class TweenTimingCases : public ::testing::TestWithParam<TimingCase> {};

TEST_P(TweenTimingCases, FactorAfterTime)
{
    const TimingCase& c = GetParam();
    TweenTiming timing;
    timing.duration = c.duration;
    timing.delay = c.delay;
    timing.loops = c.loops;
    timing.loopType = c.loopType;
    // The division can land just below a whole number in float, so 0.5 is added before the cast
    // drops the fraction: 0.25 s gives 5 steps, not 4.
    const int steps = static_cast<int>(c.advanceBy / 0.05f + 0.5f);
    for (int i = 0; i < steps; ++i)
        timing.Advance(0.05f);
    EXPECT_EQ(timing.Started(), c.started);
    EXPECT_EQ(timing.Finished(), c.finished);
    EXPECT_NEAR(timing.Factor(), c.factor, 1e-3f);
}

// A yoyo runs every second pass backwards: at 1.25 s it is 0.25 into the second pass, so the
// factor is 1 - 0.25 = 0.75. A loop count of -1 is endless, except that a zero duration still ends
// at once.
INSTANTIATE_TEST_SUITE_P(
    Tween, TweenTimingCases,
    ::testing::Values(
        TimingCase{"HalfWay", 1.0f, 0.0f, 1, LoopType::Restart, 0.5f, true, false, 0.5f},
        TimingCase{"EndsOnTheDuration", 1.0f, 0.0f, 1, LoopType::Restart, 1.0f, true, true, 1.0f},
        TimingCase{"WaitsOutTheDelay", 1.0f, 0.5f, 1, LoopType::Restart, 0.25f, false, false, 0.0f},
        TimingCase{"DelayThenRuns", 1.0f, 0.5f, 1, LoopType::Restart, 0.75f, true, false, 0.25f},
        TimingCase{"DelayThenEnds", 1.0f, 0.5f, 1, LoopType::Restart, 1.5f, true, true, 1.0f},
        TimingCase{"RestartBeginsAgain", 1.0f, 0.0f, 2, LoopType::Restart, 1.25f, true, false, 0.25f},
        TimingCase{"RestartEndsAtTheEnd", 1.0f, 0.0f, 2, LoopType::Restart, 2.0f, true, true, 1.0f},
        TimingCase{"YoyoComesBack", 1.0f, 0.0f, 2, LoopType::Yoyo, 1.25f, true, false, 0.75f},
        TimingCase{"YoyoEndsAtTheStart", 1.0f, 0.0f, 2, LoopType::Yoyo, 2.0f, true, true, 0.0f},
        TimingCase{"OddYoyoEndsAtTheEnd", 1.0f, 0.0f, 3, LoopType::Yoyo, 3.0f, true, true, 1.0f},
        TimingCase{"EndlessYoyoNeverEnds", 1.0f, 0.0f, -1, LoopType::Yoyo, 10.5f, true, false, 0.5f},
        TimingCase{"EndlessYoyoGoingBack", 1.0f, 0.0f, -1, LoopType::Yoyo, 11.25f, true, false, 0.75f},
        TimingCase{"ZeroDurationEndsAtOnce", 0.0f, 0.0f, 1, LoopType::Restart, 0.05f, true, true, 1.0f},
        TimingCase{"ZeroDurationEndlessStillEnds", 0.0f, 0.0f, -1, LoopType::Restart, 0.05f, true, true, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TweenTiming, SixtyFramesOfASixtiethEndASecondTweenOnTheLastFrame)
{
    TweenTiming timing;
    timing.duration = 1.0f;
    // Sixty float additions of 1/60 need not sum to exactly 1, so this pins the end to frame 60,
    // neither one early nor one late.
    for (int frame = 1; frame <= 59; ++frame) {
        timing.Advance(1.0f / 60.0f);
        ASSERT_FALSE(timing.Finished()) << "frame " << frame;
    }
    timing.Advance(1.0f / 60.0f);
    EXPECT_TRUE(timing.Finished());
    EXPECT_EQ(timing.CompletedPasses(), 1);
}

TEST(TweenTiming, AdvanceReportsTheStartOnceAndCarriesTheRestOfTheFrame)
{
    TweenTiming timing;
    timing.duration = 1.0f;
    timing.delay = 0.3f;
    EXPECT_FALSE(timing.Advance(0.2f));
    EXPECT_TRUE(timing.Advance(0.2f));       // 0.1 s of this frame is already tween time
    EXPECT_NEAR(timing.Factor(), 0.1f, 1e-5f);
    EXPECT_FALSE(timing.Advance(0.2f));
}

TEST(TweenTiming, ALongFrameSkipsWholePasses)
{
    TweenTiming timing;
    timing.duration = 0.2f;
    timing.loops = 3;
    // 0.5 s is two passes of 0.2 s with 0.1 s left over, which is half of the third.
    timing.Advance(0.5f);
    EXPECT_EQ(timing.CompletedPasses(), 2);
    EXPECT_NEAR(timing.Factor(), 0.5f, 1e-4f);
    // This runs far past the total of 0.6 s; the count stops at the 3 passes asked for.
    timing.Advance(5.0f);
    EXPECT_TRUE(timing.Finished());
    EXPECT_EQ(timing.CompletedPasses(), 3);
}

TEST(TweenTiming, FinalFactorIsWhereACompletedKillLeavesTheTarget)
{
    struct Case {
        int loops;
        LoopType type;
        float advance;
        float expected;
    };
    // A finite yoyo ends at 0 after an even number of passes and at 1 after an odd number, however
    // little time has run. An endless one has no last pass, so the pass it is in decides.
    const Case cases[] = {
        {1, LoopType::Restart, 0.0f, 1.0f},
        {2, LoopType::Yoyo, 0.5f, 0.0f},
        {3, LoopType::Yoyo, 0.5f, 1.0f},
        {-1, LoopType::Yoyo, 0.5f, 1.0f},    // endless, killed in its first (forward) pass
        {-1, LoopType::Yoyo, 1.5f, 0.0f},    // endless, killed while coming back
        {-1, LoopType::Restart, 1.5f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.loops) + (c.type == LoopType::Yoyo ? " yoyo" : " restart"));
        TweenTiming timing;
        timing.duration = 1.0f;
        timing.loops = c.loops;
        timing.loopType = c.type;
        timing.Advance(c.advance);
        EXPECT_NEAR(timing.FinalFactor(), c.expected, 1e-5f);
    }
}

TEST(TweenTiming, EaseShapesTheFactor)
{
    TweenTiming timing;
    timing.duration = 1.0f;
    timing.ease = Ease::InQuad;
    timing.Advance(0.5f);
    EXPECT_NEAR(timing.Factor(), 0.25f, 1e-5f);
}

} // namespace
} // namespace engine
