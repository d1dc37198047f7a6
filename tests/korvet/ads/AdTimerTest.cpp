/*
 * Drives a one-second ad timer over frames of 0.1 s and counts how often its time-out callback
 * runs. A start or a resume takes effect as frames run, so the tests put Step or Wait between such
 * a call and the check of its effect. The count is read together with the remaining time, which is
 * -1 before a run has begun and after it has ended.
 */
#include "korvet/ads/AdTimer.h"

#include "tests/korvet/ads/AdsTestSupport.h"

namespace {

using korvet::AdTimer;

class AdTimerTest : public korvet::testing::AdsTest {
protected:
    int timeOuts = 0;
    AdTimer timer{1.0f, [this] { ++timeOuts; }};
};

TEST_F(AdTimerTest, APauseBeforeTheFirstStepFailsAndDoesNotPause)
{
    timer.Start();
    EXPECT_FALSE(timer.Pause());
    EXPECT_FALSE(timer.Paused());
    EXPECT_FLOAT_EQ(timer.RemainingTimeInSeconds(), -1.0f);
    Wait(1.2);
    EXPECT_EQ(timeOuts, 1);
}

TEST_F(AdTimerTest, AResumeIsReportedAtOnceButTakesEffectAtTheEndOfALaterFrame)
{
    timer.Start();
    Wait(0.3);
    ASSERT_TRUE(timer.Pause());
    EXPECT_TRUE(timer.ResumeIfPaused());
    EXPECT_TRUE(timer.Paused());
    Step();
    EXPECT_FALSE(timer.Paused());
    EXPECT_FALSE(timer.ResumeIfPaused());
}

TEST_F(AdTimerTest, APausedTimerCountsOnlyWhatWasLeftAfterItsResume)
{
    timer.Start();
    Wait(0.5);
    ASSERT_TRUE(timer.Pause());
    const float left = timer.RemainingTimeInSeconds();
    // The margin is a little over one 0.1 s frame, so a run that begins to count one frame late
    // still passes.
    EXPECT_NEAR(left, 0.5f, 0.11f);
    Wait(30.0);   // a paused timer never times out
    EXPECT_EQ(timeOuts, 0);
    EXPECT_FLOAT_EQ(timer.RemainingTimeInSeconds(), left);
    ASSERT_TRUE(timer.ResumeIfPaused());
    Step();       // the resume takes effect here
    // With about 0.5 s left, 0.35 s stops short of the time-out and the further 0.3 s carries the
    // run past it.
    Wait(left - 0.15);
    EXPECT_EQ(timeOuts, 0);
    Wait(0.3);
    EXPECT_EQ(timeOuts, 1);
    EXPECT_FLOAT_EQ(timer.RemainingTimeInSeconds(), -1.0f);
    EXPECT_FLOAT_EQ(timer.ElapsedTimeInSeconds(), 0.0f);
}

TEST_F(AdTimerTest, StopOnANeverStartedTimerLeavesItsCountersAlone)
{
    timer.Stop();
    EXPECT_FLOAT_EQ(timer.RemainingTimeInSeconds(), -1.0f);
    EXPECT_FLOAT_EQ(timer.ElapsedTimeInSeconds(), 0.0f);
    timer.Start();
    Wait(0.4);
    timer.Stop();
    EXPECT_FLOAT_EQ(timer.RemainingTimeInSeconds(), -1.0f);
    Wait(2.0);
    EXPECT_EQ(timeOuts, 0);
}

TEST_F(AdTimerTest, ADurationOfZeroOrLessTimesOutAtTheFirstStep)
{
    for (float duration : {0.0f, -3.0f}) {
        SCOPED_TRACE(duration);
        timeOuts = 0;
        timer.SetDurationInSeconds(duration);
        timer.Start();
        Step();
        EXPECT_EQ(timeOuts, 1);
    }
}

TEST_F(AdTimerTest, ChangingTheDurationDuringARunKeepsThatRunsLength)
{
    timer.Start();
    Step();
    timer.SetDurationInSeconds(10.0f);
    Wait(1.3);
    EXPECT_EQ(timeOuts, 1);
    timer.Start();   // the next run takes the new length
    // This run lasts 10 s, so after 5 s the count still stands at the 1 of the first run.
    Wait(5.0);
    EXPECT_EQ(timeOuts, 1);
}

TEST_F(AdTimerTest, APauseRightAfterAResumeHoldsAndCancelsTheQueuedResume)
{
    timer.Start();
    Wait(0.3);
    ASSERT_TRUE(timer.Pause());
    ASSERT_TRUE(timer.ResumeIfPaused());
    EXPECT_TRUE(timer.Pause());   // a ban added as the last one lifted
    Wait(5.0);
    EXPECT_TRUE(timer.Paused());
    EXPECT_EQ(timeOuts, 0);
    ASSERT_TRUE(timer.ResumeIfPaused());
    // About 0.7 s was left at the pause, so one second covers both the resume and the rest.
    Wait(1.0);
    EXPECT_EQ(timeOuts, 1);
}

TEST_F(AdTimerTest, ADestroyedTimerNeverCallsBack)
{
    timer.Start();
    Wait(0.5);
    timer.DestroyTimer();
    // A start after the destruction must not revive the timer.
    timer.Start();
    Wait(3.0);
    EXPECT_EQ(timeOuts, 0);
}

TEST_F(AdTimerTest, StartAndStopFromAnotherThreadReachTheRoutineThroughTheQueue)
{
    std::thread worker([this] { timer.Start(); });
    worker.join();
    Wait(1.3);
    EXPECT_EQ(timeOuts, 1);
    timer.Start();
    // This frame lets the start take effect, so that the stop meets a run under way.
    Step();
    std::thread stopper([this] { timer.Stop(); });
    stopper.join();
    Wait(2.0);
    EXPECT_EQ(timeOuts, 1);
}

} // namespace
