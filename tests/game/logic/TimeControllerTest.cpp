/*
 * Tests the game clock by feeding it seconds by hand and watching three results: elapsed time, the
 * event at each ten-second mark, and the score. The fixture subscribes a counter to the mark event
 * and starts the score at 100 so that deductions show. One test instead connects the clock to the
 * engine's frame events through a frame pump, and the last checks how times are written.
 */
#include "game/logic/rules/TimeController.h"

#include "game/logic/controller/GameController.h"
#include "game/logic/rules/ScoreController.h"
#include "game/logic/rules/TimeClock.h"
#include "tests/game/logic/TableNotation.h"
#include "engine/core/GameObject.h"
#include "engine/core/testing/FramePump.h"

#include <gtest/gtest.h>

namespace solitaire {
namespace {

class GameClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        token = TimeModel::TenSecondPassedEventHandler().Add([this] { ++marks; });
        score.SetScoreData(ScoreModel(false, false));
        score.ScoreData().SetValue(100);
    }
    // The handler is reached through the class and outlives the fixture, while the callback
    // captures this; left in place, it would be called on a destroyed object.
    void TearDown() override { TimeModel::TenSecondPassedEventHandler().Remove(token); }

    ScoreController score;
    // Built from score, which therefore has to be declared before it.
    TimeController clock{score};
    int marks = 0;
    engine::EventToken token = 0;
};

TEST_F(GameClock, CountsOnlyWhileRunning)
{
    clock.OnTimeChanged(5.0f);
    EXPECT_FLOAT_EQ(clock.TimeData().GameTime(), 0.0f);
    clock.Start();
    clock.Start();
    clock.OnTimeChanged(4.0f);
    clock.Pause();
    clock.Pause();
    clock.OnTimeChanged(4.0f);
    EXPECT_FLOAT_EQ(clock.TimeData().GameTime(), 4.0f);
}

TEST_F(GameClock, EachTenSecondMarkCostsTwoPointsInATimedGame)
{
    clock.Start();
    // Marks fall at 10 and 20 seconds: 100 - 2 * 2 = 96 points, with 25 - 20 = 5 seconds left in
    // the counter.
    for (int i = 0; i < 25; ++i) clock.OnTimeChanged(1.0f);
    EXPECT_EQ(marks, 2);
    EXPECT_EQ(score.ScoreData().Value(), 96);
    EXPECT_FLOAT_EQ(clock.TimeData().TenSecondCounter(), 5.0f);
}

TEST_F(GameClock, OneTickFiresAtMostOneMark)
{
    clock.Start();
    clock.OnTimeChanged(25.0f);
    EXPECT_EQ(marks, 1);
    // The long tick used up ten of its 25 seconds, so the counter still holds 15 and even a tick
    // of no length fires the second mark.
    clock.OnTimeChanged(0.0f);
    EXPECT_EQ(marks, 2);
}

TEST_F(GameClock, WithTheTimedSettingOffTheMarkStillFiresButCostsNothing)
{
    clock.SetTimedGameSetting([] { return false; });
    clock.Start();
    // Exactly ten seconds is enough for a mark.
    clock.OnTimeChanged(10.0f);
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(score.ScoreData().Value(), 100);
}

TEST_F(GameClock, TheMagicMoveAddsTwoMinutesWithoutAMark)
{
    clock.ApplyWizardPenalty();
    EXPECT_FLOAT_EQ(clock.TimeData().GameTime(), 120.0f);
    EXPECT_FLOAT_EQ(clock.TimeData().TenSecondCounter(), 0.0f);
    EXPECT_EQ(marks, 0);
}

TEST_F(GameClock, ARestoredTimeResumesTheCounterFromItsRemainder)
{
    auto game = testing::MakeGame("S1: kh");
    game->Time().TimeData().SetGameTime(37.5f);
    const GameDataSaved record = game->BuildSavedGame();
    // 37.5 seconds leave 7.5 past the last mark, so 2.0 more reach 9.5 and another 0.5 reaches the
    // next one. The clock is started after this call because a new time model stops it.
    clock.SetTimeData(TimeModel(record));
    EXPECT_FLOAT_EQ(clock.TimeData().TenSecondCounter(), 7.5f);
    clock.Start();
    clock.OnTimeChanged(2.0f);
    EXPECT_EQ(marks, 0);
    clock.OnTimeChanged(0.5f);
    EXPECT_EQ(marks, 1);
}

TEST_F(GameClock, ANewTimeModelStopsTheClock)
{
    clock.Start();
    clock.SetTimeData(TimeModel());
    EXPECT_FALSE(clock.IsRunning());
}

TEST(TimeClock, DrivesTheClockOncePerFrame)
{
    engine::testing::ResetEngine();
    {
        engine::testing::FramePump pump(0.05);
        ScoreController score;
        TimeController clock(score);
        clock.SetClockSource([] { return &TimeClock::Instance().TimeChangeEventHandler; });
        clock.Start();
        // Four frames of 0.05 seconds make 0.2; the four after the pause must add nothing.
        pump.Run(4);
        clock.Pause();
        pump.Run(4);
        EXPECT_NEAR(clock.TimeData().GameTime(), 0.2f, 1e-5);
    }
    engine::testing::ResetEngine();
    EXPECT_EQ(TimeClock::Registered(), nullptr);
}

TEST(TimeUtility, FormatsWholeMinutesAndSeconds)
{
    // Minutes run past 59 instead of turning into hours, 62 * 60 + 5 = 3725, and fractions of a
    // second are cut off, not rounded.
    EXPECT_EQ(TimeUtility::FormatTime(3725.0f), "62:05");
    EXPECT_EQ(TimeUtility::FormatTime(59.0f), "00:59");
    EXPECT_EQ(TimeUtility::FormatTime(61.9f), "01:01");
}

} // namespace
} // namespace solitaire
