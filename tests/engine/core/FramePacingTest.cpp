// How long the program loop may sleep between frames: what each kind of pending work asks for,
// and the wake-up other threads use.
#include "engine/core/FrameLoop.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

#include "EngineTest.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

class Host : public Component {};

class FramePacing : public EngineTest {
protected:
    Host& MakeHost() { return GameObject::Create("host").AddComponent<Host>(); }
    static double Wait() { return FrameLoop::SecondsUntilNextFrame(); }
};

// Wraps a routine in another one, so that the wait sits one level down. The factory is taken by
// value and therefore lives in the coroutine frame for as long as the routine is suspended.
Routine Awaiting(std::function<Routine()> make) { co_await make(); }

template <class W>
Routine Waiting(W wait)
{
    co_await std::move(wait);
}

} // namespace

TEST_F(FramePacing, NothingPendingSleepsTheLongestWait)
{
    pump.Run(2);
    EXPECT_DOUBLE_EQ(Wait(), FrameLoop::MaximumIdleWait);
}

struct PacingCase {
    const char* name;
    // A factory instead of a finished routine: each test makes its own, after the time scale is
    // set and a frame has run.
    std::function<Routine()> make;
    float timeScale;
    double expected;     // seconds the loop may sleep right after the routine started
};

class RoutinePacing : public FramePacing, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(RoutinePacing, AWaitingRoutineAsksForItsFrame)
{
    const PacingCase& c = GetParam();
    // The scale has to be in place before the routine starts, because scaled waits are turned into
    // real seconds with it.
    Time::SetTimeScale(c.timeScale);
    // The frame lengths here are powers of two, or sums of them, which binary floating point holds
    // exactly, so the sums stay within the 1e-9 tolerance.
    pump.Run(1, 0.0625);
    MakeHost().StartRoutine(c.make());
    EXPECT_NEAR(Wait(), c.expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWait, RoutinePacing,
    ::testing::Values(
        PacingCase{"NextFrame", [] { return Waiting(NextFrame{}); }, 1.0f, 0.0},
        PacingCase{"EndOfFrame", [] { return Waiting(EndOfFrame{}); }, 1.0f, 0.0},
        PacingCase{"ShortSeconds", [] { return Waiting(WaitForSeconds{0.125f}); }, 1.0f, 0.125},
        PacingCase{"SlowedSeconds", [] { return Waiting(WaitForSeconds{0.0625f}); }, 0.5f, 0.125},
        PacingCase{"LongSecondsAreCapped", [] { return Waiting(WaitForSeconds{30.0f}); }, 1.0f, FrameLoop::MaximumIdleWait},
        PacingCase{"FrozenSecondsNeverCome", [] { return Waiting(WaitForSeconds{0.0625f}); }, 0.0f, FrameLoop::MaximumIdleWait},
        PacingCase{"Realtime", [] { return Waiting(WaitForSecondsRealtime{0.1875f}); }, 0.0f, 0.1875},
        PacingCase{"FreshCondition", [] { return Waiting(WaitUntil{[] { return false; }}); }, 1.0f, 0.05},
        PacingCase{"NestedRoutine", [] { return Awaiting([] { return Waiting(WaitForSecondsRealtime{0.125f}); }); }, 1.0f, 0.125}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FramePacing, AConditionWaitedOnForLongIsCheckedAtTheIdleCadence)
{
    pump.Run(1);
    // The condition stays true, so this routine never finishes and only the polling interval can
    // change.
    MakeHost().StartRoutine(Waiting(WaitWhile{[] { return true; }}));
    pump.Run(1);
    EXPECT_DOUBLE_EQ(Wait(), 0.05);
    // Ten frames of 0.1 s make about one second of waiting, enough for the polling to drop from
    // 0.05 s to the longest wait.
    pump.Run(10, 0.1);
    EXPECT_DOUBLE_EQ(Wait(), FrameLoop::MaximumIdleWait);
}

TEST_F(FramePacing, ADueWaitCountsDownAndEndsWithTheRoutine)
{
    pump.Run(1, 0.0625);
    MakeHost().StartRoutine(Waiting(WaitForSeconds{0.1875f}));
    pump.Run(1, 0.0625);
    // One frame of 0.0625 s has passed since the start: 0.1875 - 0.0625 = 0.125.
    EXPECT_NEAR(Wait(), 0.125, 1e-9);
    pump.Run(3, 0.0625);   // resumed and finished
    EXPECT_DOUBLE_EQ(Wait(), FrameLoop::MaximumIdleWait);
}

TEST_F(FramePacing, RequestsLastUntilTheFrameTheyAskedFor)
{
    pump.Run(1, 0.0625);
    FrameLoop::RequestFrame();
    EXPECT_DOUBLE_EQ(Wait(), 0.0);
    pump.Run(1, 0.0625);
    EXPECT_DOUBLE_EQ(Wait(), FrameLoop::MaximumIdleWait);   // that frame ran

    FrameLoop::RequestFrameIn(0.1875);
    // The nearer request decides the wait, although it was made second.
    FrameLoop::RequestFrameIn(0.125);
    EXPECT_NEAR(Wait(), 0.125, 1e-9);
    pump.Run(2, 0.0625);
    // Two frames use up 0.125 s, which spends the nearer request and leaves 0.1875 - 0.125 =
    // 0.0625 for the other.
    EXPECT_NEAR(Wait(), 0.0625, 1e-9);                       // the later request is still there
    pump.Run(1, 0.0625);
    EXPECT_DOUBLE_EQ(Wait(), FrameLoop::MaximumIdleWait);
}

TEST_F(FramePacing, SourcesAnswerUntilRemovedAndAFailingOneIsIgnored)
{
    double answer = 0.0;
    // The source captures answer by reference and is asked again on each query, so changing the
    // variable changes the next wait without registering anew.
    const PhaseHandlerId id = FrameLoop::AddPacingSource([&answer] { return answer; });
    // Stays registered to the end of the test, so every expectation below also holds with a
    // throwing source present.
    FrameLoop::AddPacingSource([]() -> double { throw std::runtime_error("broken source"); });
    EXPECT_DOUBLE_EQ(Wait(), 0.0);
    answer = 0.2;
    EXPECT_DOUBLE_EQ(Wait(), 0.2);
    answer = FrameLoop::Never;
    EXPECT_DOUBLE_EQ(Wait(), FrameLoop::MaximumIdleWait);
    // Zero would be the shortest possible answer, so a source still asked after its removal would
    // show up in the next check.
    answer = 0.0;
    FrameLoop::RemovePacingSource(id);
    EXPECT_DOUBLE_EQ(Wait(), FrameLoop::MaximumIdleWait);
}

TEST_F(FramePacing, AWakeFromAnotherThreadEndsTheWait)
{
    // Uses up a wake that may be pending from earlier; otherwise the next line could return true
    // at once.
    FrameLoop::WaitForWake(0.0);   // no wake left over
    EXPECT_FALSE(FrameLoop::WaitForWake(0.01));
    std::atomic<int> waked{0};
    FrameLoop::SetWaker([&waked] { ++waked; });
    std::thread other([] {
        // Gives the main thread time to be inside WaitForWake, so that the wake normally
        // interrupts a wait already under way.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        FrameLoop::Wake();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(FrameLoop::WaitForWake(60.0));
    other.join();
    // The waker refers to the local counter, so it is taken out before that goes out of scope. It
    // also keeps the later Wake from being counted.
    FrameLoop::SetWaker(nullptr);
    // The limit of 30 s lies well below the 60 s timeout, so a wait that merely ran out would fail
    // here, while a slow machine still passes.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(waked.load(), 1);

    FrameLoop::Wake();   // a wake before the wait is not lost
    EXPECT_TRUE(FrameLoop::WaitForWake(60.0));
}
