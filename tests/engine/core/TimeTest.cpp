/*
 * Drives the frame clock with exact fractions of a second and checks the frame count, the time
 * scale, the cap on long frames and the credit for idle waits. The sums need no rounding, since
 * 0.0625 and its halves are exact in binary.
 */
#include "engine/core/Time.h"

#include "EngineTest.h"

using namespace engine;

namespace {
class TimeTest : public EngineTest {};
} // namespace

TEST_F(TimeTest, CountsFramesAndSumsScaledAndUnscaledDeltas)
{
    pump.Run(4, 0.0625);
    EXPECT_EQ(Time::FrameCount(), 4);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0625f);
    EXPECT_DOUBLE_EQ(Time::Seconds(), 0.25);

    Time::SetTimeScale(0.5f);
    pump.Run(2, 0.0625);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.03125f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.0625f);
    // Scaled time is 0.25 + 2 * 0.03125 = 0.3125; unscaled time is 6 * 0.0625 = 0.375.
    EXPECT_DOUBLE_EQ(Time::Seconds(), 0.3125);
    EXPECT_DOUBLE_EQ(Time::UnscaledSeconds(), 0.375);
}

TEST_F(TimeTest, ALongSuspendIsNotALongFrame)
{
    pump.Run(1, 0.0625);
    pump.Advance(30.0);   // e.g. the machine slept
    pump.Run(1, 0.0625);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), Time::MaximumDeltaTime());
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 30.125);   // real time is not capped
}

TEST_F(TimeTest, ASleepOfTheLoopCountsInFullButOnlyOnce)
{
    pump.Run(1, 0.0625);
    pump.Advance(0.25);
    // The announced 0.25 s is exempt from the cap, so the next frame measures 0.25 + 0.0625 =
    // 0.3125 s; the credit is then used up.
    Time::CountIdleWait(0.25);
    pump.Run(1, 0.0625);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.3125f);
    EXPECT_DOUBLE_EQ(Time::Seconds(), 0.375);
    pump.Advance(0.25);                       // a stall, not a sleep
    pump.Run(1, 0.0625);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), Time::MaximumDeltaTime());
}

TEST_F(TimeTest, NegativeTimeScaleBecomesZero)
{
    Time::SetTimeScale(-2.0f);
    pump.Run(1);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_GT(Time::UnscaledDeltaTime(), 0.0f);
}
