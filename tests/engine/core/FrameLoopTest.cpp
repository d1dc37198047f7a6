/*
 * Tests of the frame loop that check the order of its phases, when handlers run, what happens when
 * one throws, and which phase is reported. Components and phase handlers write into the fixture's
 * journal or a local list, pump.Run(n) drives n frames, and the test compares the result with the
 * expected sequence. Handlers and components must be registered before the pump call whose frames
 * they are to appear in. Setup output is cleared or cut off first, so that the comparisons cover
 * just the frames of interest.
 */
#include "engine/core/FrameLoop.h"

#include <stdexcept>

#include "EngineTest.h"
#include "engine/core/Routine.h"

using namespace engine;

namespace {

class FrameLoopTest : public EngineTest {};

// Writes every frame step into the journal: updates, a routine waiting a frame and one waiting for
// the end of the frame.
class Stepper : public Component {
public:
    explicit Stepper(std::vector<std::string>& journal) : journal(journal) {}
    void Start() override
    {
        // Both loops never end by themselves. Each suspends before its first journal entry, so
        // starting them writes nothing at once.
        StartRoutine(EachFrame());
        StartRoutine(EachEndOfFrame());
    }
    void Update() override { journal.push_back("Update"); }
    void LateUpdate() override { journal.push_back("LateUpdate"); }

private:
    Routine EachFrame()
    {
        while (true) {
            co_await NextFrame{};
            journal.push_back("Routine");
        }
    }
    Routine EachEndOfFrame()
    {
        while (true) {
            co_await EndOfFrame{};
            journal.push_back("EndOfFrame");
        }
    }
    // A reference to the test's journal, so the vector has to outlive the component.
    std::vector<std::string>& journal;
};

class Doomed : public Component {
public:
    explicit Doomed(std::vector<std::string>& journal) : journal(journal) {}
    void OnDestroy() override { journal.push_back("OnDestroy"); }

private:
    std::vector<std::string>& journal;
};

} // namespace

TEST_F(FrameLoopTest, RunsThePhasesInTheirOrder)
{
    // One handler per phase, each writing the name of the phase it was called for. These entries
    // mark where the component callbacks fall between the phases.
    for (Phase phase : {Phase::Input, Phase::Tweens, Phase::Render}) {
        FrameLoop::AddPhaseHandler(phase, [this](Phase p) { journal.push_back(ToString(p)); });
    }
    GameObject::Create("stepper").AddComponent<Stepper>(journal);
    GameObject& doomed = GameObject::Create("doomed");
    doomed.AddComponent<Doomed>(journal);
    pump.Run(1);   // Start runs and starts the routines; the end-of-frame one already resumes
    // Drops what the warm-up frame wrote, so that the list below holds exactly one settled frame
    // without Start.
    journal.clear();

    // Destruction is deferred: OnDestroy is expected last, after EndOfFrame, and not at this call.
    Destroy(&doomed);
    pump.Run(1);

    const std::vector<std::string> expected = {"Input", "Update", "Routine", "LateUpdate", "Tweens",
                                               "Render", "EndOfFrame", "OnDestroy"};
    EXPECT_EQ(journal, expected);
}

TEST_F(FrameLoopTest, HandlersWithNegativeOrderRunBeforeTheEnginesOwnWork)
{
    // Registered in the order 5, -1, 0, -9 so that registration order cannot pass for sorting. The
    // expected run is -9, -1, the engine's Start and Update, then 0 and 5; order 0 already counts
    // as after.
    FrameLoop::AddPhaseHandler(Phase::Update, [this](Phase) { journal.push_back("after, 5"); }, 5);
    FrameLoop::AddPhaseHandler(Phase::Update, [this](Phase) { journal.push_back("before, -1"); }, -1);
    FrameLoop::AddPhaseHandler(Phase::Update, [this](Phase) { journal.push_back("after, 0"); }, 0);
    FrameLoop::AddPhaseHandler(Phase::Update, [this](Phase) { journal.push_back("before, -9"); }, -9);
    GameObject::Create("r").AddComponent<Recorder>(journal, "r");
    pump.Run(1);
    journal.erase(journal.begin(), journal.begin() + 2);   // Awake, OnEnable at creation

    const std::vector<std::string> expected = {"before, -9", "before, -1", "r.Start", "r.Update",
                                               "after, 0", "after, 5", "r.LateUpdate"};
    EXPECT_EQ(journal, expected);
}

TEST_F(FrameLoopTest, OneHandlerCanServeSeveralPhasesAndBeRemoved)
{
    std::vector<Phase> seen;
    // The two phases are combined as flags into one registration with one id, and the handler is
    // told which of them is running. The second frame, run after the removal, must add nothing to
    // seen.
    const PhaseHandlerId id = FrameLoop::AddPhaseHandler(Phase::Input | Phase::Render, [&](Phase p) { seen.push_back(p); });
    pump.Run(1);
    FrameLoop::RemovePhaseHandler(id);
    pump.Run(1);
    EXPECT_EQ(seen, (std::vector<Phase>{Phase::Input, Phase::Render}));
    EXPECT_FALSE(FrameLoop::HasPhaseHandler(id));
}

TEST_F(FrameLoopTest, AThrowingCallbackOrHandlerIsLoggedAndTheFrameGoesOn)
{
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("update failed"); }
    };
    std::vector<std::string> errors;
    // Keeps error lines alone, so other log output cannot disturb the count below.
    Log::AddSink([&](LogLevel level, const std::string& message) {
        if (level == LogLevel::Error) errors.push_back(message);
    });
    FrameLoop::AddPhaseHandler(Phase::Tweens, [](Phase) { throw std::logic_error("tween failed"); });
    GameObject::Create("thrower").AddComponent<Thrower>();
    GameObject::Create("r").AddComponent<Recorder>(journal, "r");

    pump.Run(2);

    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.Update"), 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.LateUpdate"), 2);
    // Two frames with two failures each give four errors. The component's Update comes before the
    // Tweens phase, so index 0 is the update and index 1 the tween of the first frame.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("update failed"), std::string::npos);
    EXPECT_NE(errors[1].find("tween failed"), std::string::npos);
}

TEST_F(FrameLoopTest, ReportsTheCurrentPhaseToHandlersAndNoneBetweenFrames)
{
    // Starts as None, so the Render expectation also fails if the handler is never called.
    Phase during = Phase::None;
    FrameLoop::AddPhaseHandler(Phase::Render, [&](Phase) { during = FrameLoop::CurrentPhase(); });
    pump.Run(1);
    EXPECT_EQ(during, Phase::Render);
    EXPECT_EQ(FrameLoop::CurrentPhase(), Phase::None);
}
