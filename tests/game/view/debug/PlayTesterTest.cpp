/*
 * Runs the play tester on a manually pumped clock and checks how it works through its jobs. A
 * class entry pairs a factory for the instance with methods, each either a plain function or a
 * routine that may last several frames. The tester calls them with the instance as an untyped
 * pointer and keeps a result per job, from which UiPlayTester builds its text. The tests cover a
 * default tester that removes itself, a run without jobs, and a run with failing ones.
 */
#include "game/view/debug/PlayTester.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/FramePump.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace solitaire {
namespace {

// Serves as the instance the jobs run on; the fixture keeps a share of it, so the test can read
// the counts afterwards.
struct Counter {
    int plain = 0;
    int steps = 0;
};

class PlayTesterTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        engine::testing::ResetEngine();
        PlayTester::ResetForTests();
    }
    PlayTester& Tester()
    {
        engine::GameObject& object = engine::GameObject::Create("PlayTester");
        // Built with false the tester stays for the test to use, while the default one removes
        // itself, as the first test shows.
        return object.AddComponent<PlayTester>(false);
    }

    engine::testing::FramePump pump;
    std::shared_ptr<Counter> counter = std::make_shared<Counter>();
};

TEST_F(PlayTesterTest, TheGamesTesterRemovesItselfAndTheRunnerFindsNone)
{
    engine::GameObject& object = engine::GameObject::Create("PlayTester");
    object.AddComponent<PlayTester>();
    object.AddComponent<UiPlayTester>();
    engine::GameObject::Create("Runner").AddComponent<PlayTesterRunner>();
    pump.Run(90);
    EXPECT_EQ(PlayTester::Instance(), nullptr);
}

TEST_F(PlayTesterTest, AnEmptyRunEndsAtOnce)
{
    PlayTester& tester = Tester();
    tester.RunTests();
    pump.Run(1);
    EXPECT_FALSE(tester.IsRunning());
    EXPECT_EQ(tester.CurrentJob, nullptr);
    EXPECT_EQ(UiPlayTester::BuildInfo(tester), "");
}

TEST_F(PlayTesterTest, JobsRunInOrderAndAFailureNeitherStopsNorHidesTheRest)
{
    PlayTester& tester = Tester();
    auto c = counter;
    // The factory hands out the fixture's counter as a void pointer, so the casts in the jobs must
    // name Counter again.
    tester.classes.push_back({"Moves", [c] { return std::static_pointer_cast<void>(c); },
                              {{"Throws", [](void*) { throw std::runtime_error("boom"); }, {}},
                               {"Plain", [](void* self) { ++static_cast<Counter*>(self)->plain; }, {}},
                               {"AcrossFrames", {}, [](void* self) -> engine::Routine {
                                    // The routine resumes in later frames, so the object behind
                                    // self has to live that long; the fixture's share of the
                                    // counter sees to that.
                                    auto* counter = static_cast<Counter*>(self);
                                    for (int i = 0; i < 3; ++i) {
                                        ++counter->steps;
                                        co_await engine::NextFrame{};
                                    }
                                }}}});
    // With no instance to call on, the method must not run, yet its job is still listed as failed
    // and keeps the exception.
    tester.classes.push_back({"Broken", []() -> std::shared_ptr<void> { throw std::runtime_error("no constructor"); },
                              {{"NeverRun", [](void*) { ADD_FAILURE() << "run without an instance"; }, {}}}});
    tester.RunTests();
    // The routine waits three times for a next frame, so after two frames the run is still going
    // and the second RunTests call meets it halfway.
    pump.Run(2);
    EXPECT_TRUE(tester.IsRunning());
    tester.RunTests();   // ignored while running
    pump.Run(20);
    EXPECT_FALSE(tester.IsRunning());
    // A second run would have raised this to 2.
    EXPECT_EQ(counter->plain, 1);
    EXPECT_EQ(counter->steps, 3);
    // Three jobs from Moves and one from Broken, in the order they were added.
    ASSERT_EQ(tester.Jobs.size(), 4u);
    EXPECT_EQ(tester.Jobs[0].Success, std::optional<bool>(false));
    EXPECT_EQ(tester.Jobs[1].Success, std::optional<bool>(true));
    EXPECT_EQ(tester.Jobs[2].Success, std::optional<bool>(true));
    EXPECT_EQ(tester.Jobs[3].Success, std::optional<bool>(false));
    EXPECT_TRUE(tester.Jobs[3].Exception);
    const std::string info = UiPlayTester::BuildInfo(tester);
    EXPECT_NE(info.find(" FAIL </color>Throws"), std::string::npos) << info;
    EXPECT_NE(info.find(" OK </color>AcrossFrames"), std::string::npos) << info;
    EXPECT_NE(info.find(" FAIL </color>NeverRun"), std::string::npos) << info;
}

} // namespace
} // namespace solitaire
