/*
 * Starts coroutines on components, pumps frames by hand and checks in which frame they continue,
 * end or are stopped. A routine runs up to its first wait inside StartRoutine; after that it moves
 * on only while the pump runs frames. Results leave a routine through references, mostly to locals
 * of the test, which must therefore outlive the last pumped frame. Two parameterized suites cover
 * the kinds of wait and the ways an owner can stop its routines; the other tests cover nesting,
 * exceptions and handles.
 */
#include "engine/core/Routine.h"

#include <functional>
#include <stdexcept>

#include "EngineTest.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Hosts routines written as lambdas in the tests.
class Host : public Component {};

class RoutineTest : public EngineTest {
protected:
    Host& MakeHost(const char* name = "host") { return GameObject::Create(name).AddComponent<Host>(); }
};

// Ends without suspending, so a caller that awaits it need not wait for a frame. The text is taken
// by value because the coroutine frame must own it.
Routine Note(std::vector<std::string>& journal, std::string text)
{
    journal.push_back(text);
    co_return;
}

} // namespace

struct WaitCase {
    const char* name;
    std::function<Routine(int& resumedAt)> make;
    // Counted from the start after frame 1, at 0.0625 s a frame: 0.25 s is exactly 4 frames, so 5;
    // 0.3 s is 4.8 frames and rounds up to 5, so 6; 0.5 s is 8 frames, so 9. A wait that is
    // already over still costs one frame and gives 2.
    int expectedFrame;    // the frame in which the routine continued after its wait
};

class RoutineWaits : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaits, ResumeInTheExpectedFrame)
{
    const WaitCase& c = GetParam();
    Time::SetTimeScale(1.0f);
    int resumedAt = -1;
    Host& host = MakeHost();
    // With a frame already counted, a wait that wrongly resumed at once would record 1, apart from
    // the 2 of a wait for the next frame.
    pump.Run(1, 0.0625);
    host.StartRoutine(c.make(resumedAt));
    pump.Run(10, 0.0625);
    EXPECT_EQ(resumedAt, c.expectedFrame);
}

// The auto parameter lets one body serve all the wait types. The wait lives in the coroutine frame
// and is moved from there into the await.
static Routine WaitThen(auto wait, int& resumedAt)
{
    co_await std::move(wait);
    resumedAt = Time::FrameCount();
}

// Frames of 1/16 s, so every sum is exact; the routine starts after frame 1.
INSTANTIATE_TEST_SUITE_P(
    AllWaits, RoutineWaits,
    ::testing::Values(
        WaitCase{"NextFrame", [](int& r) { return WaitThen(NextFrame{}, r); }, 2},
        WaitCase{"EndOfFrame", [](int& r) { return WaitThen(EndOfFrame{}, r); }, 2},
        WaitCase{"SecondsOnAFrameBoundary", [](int& r) { return WaitThen(WaitForSeconds{0.25f}, r); }, 5},
        WaitCase{"SecondsBetweenFrames", [](int& r) { return WaitThen(WaitForSeconds{0.3f}, r); }, 6},
        WaitCase{"ZeroSecondsIsTheNextFrame", [](int& r) { return WaitThen(WaitForSeconds{0.0f}, r); }, 2},
        WaitCase{"Realtime", [](int& r) { return WaitThen(WaitForSecondsRealtime{0.5f}, r); }, 9},
        WaitCase{"UntilAlreadyTrue", [](int& r) { return WaitThen(WaitUntil{[] { return true; }}, r); }, 2},
        WaitCase{"Until", [](int& r) { return WaitThen(WaitUntil{[] { return Time::FrameCount() >= 4; }}, r); }, 4},
        WaitCase{"While", [](int& r) { return WaitThen(WaitWhile{[] { return Time::FrameCount() < 5; }}, r); }, 5}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return info.param.name; });

TEST_F(RoutineTest, TheFirstStepRunsWhenStarted)
{
    int steps = 0;
    // The counter comes in as a parameter and not as a capture: a coroutine's frame keeps its
    // parameters, while captures stay in the lambda object and would dangle if that went first.
    auto body = [](int& s) -> Routine {
        ++s;
        co_await NextFrame{};
        ++s;
    };
    MakeHost().StartRoutine(body(steps));
    EXPECT_EQ(steps, 1);
    pump.Run(1);
    EXPECT_EQ(steps, 2);
}

TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroButRealtimeWaitsDoNot)
{
    Time::SetTimeScale(0.0f);
    bool scaledDone = false;
    bool realtimeDone = false;
    auto scaled = [](bool& done) -> Routine {
        co_await WaitForSeconds{0.5f};
        done = true;
    };
    auto realtime = [](bool& done) -> Routine {
        co_await WaitForSecondsRealtime{0.5f};
        done = true;
    };
    Host& host = MakeHost();
    host.StartRoutine(scaled(scaledDone));
    host.StartRoutine(realtime(realtimeDone));
    // Sixty frames make one real second, twice the 0.5 s both routines wait for; scaled time gains
    // nothing at scale 0.
    pump.Run(60, 1.0 / 60.0);
    EXPECT_TRUE(realtimeDone);
    EXPECT_FALSE(scaledDone);
}

TEST_F(RoutineTest, AnAwaitedRoutineRunsToItsEndBeforeTheCallerContinues)
{
    auto inner = [](std::vector<std::string>& j) -> Routine {
        j.push_back("inner start");
        co_await NextFrame{};
        j.push_back("inner end");
    };
    auto outer = [&inner](std::vector<std::string>& j) -> Routine {
        j.push_back("outer start");
        co_await inner(j);
        // The wait of inner ends in frame 1 and outer continues within that same frame, not one
        // later.
        j.push_back("outer after inner, frame " + std::to_string(Time::FrameCount()));
        co_await Note(j, "finished at once");
        j.push_back("outer end");
    };
    MakeHost().StartRoutine(outer(journal));
    pump.Run(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer after inner, frame 1",
                                                 "finished at once", "outer end"}));
}

TEST_F(RoutineTest, ANestedRoutinesExceptionReachesItsCaller)
{
    auto failing = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("inner failed");
    };
    auto outer = [&failing](std::string& caught) -> Routine {
        try {
            // The throw comes in frame 1, after a suspension, so it has to travel through the
            // awaiting coroutine and not up the call stack of StartRoutine.
            co_await failing();
        } catch (const std::exception& e) {
            caught = e.what();
        }
    };
    std::string caught;
    MakeHost().StartRoutine(outer(caught));
    pump.Run(2);
    EXPECT_EQ(caught, "inner failed");
}

TEST_F(RoutineTest, AnEscapingExceptionIsLoggedAndEndsOnlyThatRoutine)
{
    std::vector<std::string> errors;
    Log::AddSink([&](LogLevel level, const std::string& m) {
        if (level == LogLevel::Error) errors.push_back(m);
    });
    auto failing = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    auto counting = [](int& n) -> Routine {
        while (true) {
            co_await NextFrame{};
            ++n;
        }
    };
    int count = 0;
    Host& host = MakeHost();
    // Both routines share one host, so a count that goes on to 3 shows that the failure did not
    // stop its neighbour.
    const RoutineHandle bad = host.StartRoutine(failing());
    host.StartRoutine(counting(count));
    pump.Run(3);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_EQ(count, 3);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST_F(RoutineTest, AwaitingAStartedRoutineWaitsForItsEnd)
{
    auto slow = []() -> Routine {
        co_await WaitForSeconds{1.0f};
    };
    auto waiter = [](RoutineHandle other, int& doneAt) -> Routine {
        co_await other;
        doneAt = Time::FrameCount();
    };
    Host& host = MakeHost();
    const RoutineHandle first = host.StartRoutine(slow());
    int doneAt = 0;
    host.StartRoutine(waiter(first, doneAt));
    // Started before any frame, slow needs 1 / 0.0625 = 16 frames, so 20 leave a margin.
    pump.Run(20, 0.0625);
    EXPECT_EQ(doneAt, 16);   // slow ends in the routine phase of frame 16; the waiter follows at once
}

struct StopCase {
    const char* name;
    std::function<void(Host&)> stop;
    // Two ticks come before the stop. Destroy leaves the owner alive for frame 3, which adds a
    // third; the disabling cases and StopAllRoutines stay at 2.
    int ticksAtTheEnd;    // destruction waits for the end of the frame; disabling acts at once
};

class RoutinesStopWithTheirOwner : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutinesStopWithTheirOwner, AndNeverResumeAgain)
{
    auto ticking = [](int& n) -> Routine {
        while (true) {
            co_await NextFrame{};
            ++n;
        }
    };
    int ticks = 0;
    Host& host = MakeHost();
    const RoutineHandle routine = host.StartRoutine(ticking(ticks));
    pump.Run(2);
    ASSERT_EQ(ticks, 2);

    GetParam().stop(host);
    pump.Run(3);
    EXPECT_EQ(ticks, GetParam().ticksAtTheEnd);
    // The host may be gone after a Destroy, so the check goes through the handle.
    EXPECT_FALSE(routine.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(
    AllWays, RoutinesStopWithTheirOwner,
    ::testing::Values(StopCase{"ComponentDestroyed", [](Host& h) { Destroy(&h); }, 3},
                      StopCase{"ObjectDestroyed", [](Host& h) { Destroy(&h.GetGameObject()); }, 3},
                      StopCase{"ParentDestroyed", [](Host& h) {
                                   // The host is moved under a new parent and only that parent is
                                   // destroyed, so the stop must reach down the hierarchy.
                                   GameObject& parent = GameObject::Create("parent");
                                   h.GetTransform().SetParent(&parent.GetTransform());
                                   Destroy(&parent);
                               }, 3},
                      StopCase{"ComponentDisabled", [](Host& h) { h.SetEnabled(false); }, 2},
                      StopCase{"ObjectDeactivated", [](Host& h) { h.GetGameObject().SetActive(false); }, 2},
                      StopCase{"StopAllRoutines", [](Host& h) { h.StopAllRoutines(); }, 2}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

TEST_F(RoutineTest, ARoutineCanStopItselfMidStep)
{
    struct SelfStopper : Component {
        RoutineHandle self;
        int after = 0;
        Routine Body()
        {
            // This wait lets StartRoutine return and s.self be set before the body uses it;
            // without it StopRoutine would get an empty handle.
            co_await NextFrame{};
            StopRoutine(self);
            ++after;   // the step still finishes; the routine never resumes
            co_await NextFrame{};
            ++after;
        }
    };
    auto& s = GameObject::Create("s").AddComponent<SelfStopper>();
    s.self = s.StartRoutine(s.Body());
    pump.Run(3);
    EXPECT_EQ(s.after, 1);
    EXPECT_FALSE(s.self.IsRunning());
}

TEST_F(RoutineTest, StoppingAnotherOwnersRoutineOrAnEndedOneDoesNothing)
{
    auto ticking = [](int& n) -> Routine {
        while (true) {
            co_await NextFrame{};
            ++n;
        }
    };
    int ticks = 0;
    Host& owner = MakeHost("owner");
    Host& other = MakeHost("other");
    const RoutineHandle routine = owner.StartRoutine(ticking(ticks));
    // Had this call taken effect, ticks would stay at 0. The empty handle below is accepted and
    // ignored too.
    other.StopRoutine(routine);
    other.StopRoutine(RoutineHandle{});
    pump.Run(2);
    EXPECT_EQ(ticks, 2);
}

TEST_F(RoutineTest, AnInactiveOwnerStartsNothing)
{
    Host& host = MakeHost();
    host.GetGameObject().SetActive(false);
    int steps = 0;
    auto body = [](int& s) -> Routine {
        ++s;
        co_return;
    };
    const RoutineHandle handle = host.StartRoutine(body(steps));
    // The handle comes back empty and the body never runs, not even the first step that
    // StartRoutine otherwise runs at once.
    EXPECT_FALSE(handle);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineTest, AThrowingPredicateStopsItsRoutine)
{
    auto body = [](bool& after) -> Routine {
        co_await WaitUntil{[]() -> bool { throw std::runtime_error("bad predicate"); }};
        after = true;
    };
    bool after = false;
    const RoutineHandle handle = MakeHost().StartRoutine(body(after));
    pump.Run(2);
    EXPECT_FALSE(after);
    EXPECT_FALSE(handle.IsRunning());
}
