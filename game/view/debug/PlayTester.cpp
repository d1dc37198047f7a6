/*
 * Runs registered test classes inside the game and shows their progress in a text panel. The
 * tester flattens all methods into one job list, then a routine creates one instance per class and
 * runs its jobs in order, storing each outcome in the job. The panel starts runs but otherwise
 * only reads: it rebuilds its text from the job list at intervals, with CurrentJob marking the one
 * in progress. The runner starts a run by itself shortly after the scene begins.
 */
#include "game/view/debug/PlayTester.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/core/utilities/UiUtility.h"
#include "korvet/debugmenu/DebugConsole.h"

namespace solitaire {

namespace {
// The platform's standard yellow, green and red.
constexpr engine::Color Yellow{1.0f, 0.92f, 0.016f, 1.0f};
constexpr engine::Color Green{0.0f, 1.0f, 0.0f, 1.0f};
constexpr engine::Color Red{1.0f, 0.0f, 0.0f, 1.0f};
} // namespace

// ---- Tester -----------------------------------------------------------------------------------------

void PlayTester::OnCreate()
{
    SceneSingleton<PlayTester>::OnCreate();
    if (removeItself && Instance() == this) engine::Destroy(&GetGameObject());
}

void PlayTester::RunTests()
{
    if (running) return;   // one run at a time
    // Jobs are built at the first run only, so classes must be complete by then; later additions
    // are not picked up.
    if (!initialized) {
        BuildJobs();
        initialized = true;
    }
    running = true;
    StartRoutine(RunTestsRoutine());
}

void PlayTester::BuildJobs()
{
    Jobs.clear();
    TypedJobs.clear();
    for (const PlayTestClass& testClass : classes) {
        std::vector<std::size_t> indices;
        for (const PlayTestClass::Method& method : testClass.methods) {
            indices.push_back(Jobs.size());
            // A job points into classes rather than copying, so that list must stay unchanged
            // afterwards. Grouping is by index: classes with two and three methods get indexes 0
            // to 1 and 2 to 4.
            Jobs.push_back(Job{&testClass, &method});
        }
        TypedJobs.emplace_back(&testClass, std::move(indices));
    }
}

void PlayTester::JobDone(std::exception_ptr exception)
{
    // Results go to whichever job is current, so CurrentJob has to be set before a test starts and
    // kept until it reports.
    if (!CurrentJob) return;
    if (exception) {
        korvet::Logger::LogException(exception);
        CurrentJob->Success = false;
        CurrentJob->Exception = exception;
    } else {
        CurrentJob->Success = true;
    }
}

engine::Routine PlayTester::RunTestsRoutine()
{
    // Clears the last run's results so that a repeated run starts unmarked. It also drops the old
    // instances, which the jobs hold until now.
    for (Job& job : Jobs) {
        job.Instance.reset();
        job.Success.reset();
        job.Exception = nullptr;
        job.Running = false;
    }
    for (const auto& [testClass, indices] : TypedJobs) {
        std::shared_ptr<void> instance;
        std::exception_ptr failure;
        try {
            // One instance serves all methods of the class, so state left by one method is visible
            // to the next.
            if (testClass->create) instance = testClass->create();
        } catch (...) {
            failure = std::current_exception();
        }
        // A missing factory or a null result counts as a failure just like a throwing factory; the
        // run then goes on with the next class.
        if (failure || !instance) {
            if (!failure) failure = std::make_exception_ptr(std::runtime_error(testClass->name + ": no instance"));
            korvet::Logger::LogException(failure);
            // Without an instance there is nothing to run the methods on: they stay failed.
            for (std::size_t index : indices) {
                Jobs[index].Success = false;
                Jobs[index].Exception = failure;
            }
            continue;
        }
        for (std::size_t index : indices) {
            CurrentJob = &Jobs[index];
            CurrentJob->Instance = instance;
            // Yields a frame before each method, so a long list does not run within a single
            // frame.
            co_await engine::NextFrame{};
            co_await TestCurrentJob();
        }
    }
    // Clearing these ends the progress mark and lets RunTests start another run.
    CurrentJob = nullptr;
    running = false;
}

engine::Routine PlayTester::TestCurrentJob()
{
    // The reference stays valid across the waits below because the job list is not rebuilt while a
    // run is in progress.
    Job& job = *CurrentJob;
    if (job.Method->runRoutine) {
        engine::Routine routine;
        try {
            // Making the routine can itself throw, before there is anything to wait for, so that
            // case is reported separately.
            routine = job.Method->runRoutine(job.Instance.get());
        } catch (...) {
            JobDone(std::current_exception());
            co_return;
        }
        job.Running = true;
        // The callback records the outcome before the wait returns, so a finished job already has
        // its result when Running is cleared.
        co_await RunThrowingIterator(std::move(routine), [this](std::exception_ptr e) { JobDone(e); });
        job.Running = false;
        co_return;
    }
    try {
        if (job.Method->run) job.Method->run(job.Instance.get());
        // Reached only if the method did not throw. A method with neither a routine nor a plain
        // body also passes.
        JobDone(nullptr);
    } catch (...) {
        JobDone(std::current_exception());
    }
}

engine::Routine PlayTester::RunThrowingIterator(engine::Routine routine, std::function<void(std::exception_ptr)> done)
{
    std::exception_ptr failure;
    try {
        // An exception from the awaited routine is caught here and handed on as a value, so a
        // failing test does not end the whole run.
        co_await std::move(routine);
    } catch (...) {
        failure = std::current_exception();
    }
    done(failure);
}

// ---- Panel -----------------------------------------------------------------------------------------

void UiPlayTester::Awake()
{
    if (engine::GameObject* content = Content.Get()) content->SetActive(false);
    if (engine::Button* b = RunAll.Get()) b->onClick.Add([this] { OnRunAll(); });
    if (engine::Button* b = OpenConsole.Get()) b->onClick.Add([this] { OnOpenConsole(); });
    if (engine::Button* b = CloseButton.Get()) b->onClick.Add([this] { Close(); });
}

void UiPlayTester::OnEnable() { StartRoutine(UpdateInfoLoop()); }

void UiPlayTester::Open()
{
    if (engine::GameObject* content = Content.Get()) content->SetActive(true);
}

void UiPlayTester::Close()
{
    if (engine::GameObject* content = Content.Get()) content->SetActive(false);
}

void UiPlayTester::OpenAndRunAll()
{
    // The console is closed first so that the panel is not opened while it is still up.
    if (korvet::DebugConsole* console = korvet::DebugConsole::Instance()) console->Close();
    Open();
    OnRunAll();
}

void UiPlayTester::OnRunAll()
{
    // Pressing the button during a run has no effect, since RunTests ignores the request.
    if (PlayTester* tester = PlayTester::Instance()) tester->RunTests();
}

void UiPlayTester::OnOpenConsole()
{
    if (korvet::DebugConsole* console = korvet::DebugConsole::Instance()) console->Open();
}

std::string UiPlayTester::BuildInfo(const PlayTester& tester)
{
    using korvet::UiUtility;
    std::string text;
    for (const auto& [testClass, indices] : tester.TypedJobs) {
        if (!text.empty()) text += "\n";
        text += UiUtility::ColoredText(testClass->name, Yellow);
        for (std::size_t index : indices) {
            const PlayTester::Job& job = tester.Jobs[index];
            std::string mark = " - ";
            // Success has three states. Until a result is stored it equals neither true nor false,
            // so the job falls through to the " > " mark if current, or keeps " - " if still
            // waiting.
            if (job.Success == true) {
                mark = UiUtility::ColoredText(" OK ", Green);
            } else if (job.Success == false) {
                mark = UiUtility::ColoredText(" FAIL ", Red);
            } else if (&job == tester.CurrentJob) {
                mark = " > ";
            }
            text += "\n" + mark + job.Method->name;
        }
    }
    return text;
}

void UiPlayTester::UpdateInfo()
{
    PlayTester* tester = PlayTester::Instance();
    if (engine::Text* info = Info.Get()) info->text = tester ? BuildInfo(*tester) : std::string();
}

engine::Routine UiPlayTester::UpdateInfoLoop()
{
    co_await engine::NextFrame{};
    while (true) {
        // The loop keeps ticking while the panel is closed but skips building the text. After
        // opening, the text may therefore be up to about updateInterval seconds old.
        if (Content && Content->ActiveInHierarchy()) UpdateInfo();
        co_await engine::WaitForSeconds{updateInterval};
    }
}

// ---- Runner -----------------------------------------------------------------------------------------

void PlayTesterRunner::Start() { StartRoutine(RunLater()); }

engine::Routine PlayTesterRunner::RunLater()
{
    // The tester is looked up only after this delay, so it may be created or removed in the
    // meantime; without one nothing happens.
    co_await engine::WaitForSeconds{1.0f};
    PlayTester* tester = PlayTester::Instance();
    if (!tester) co_return;
    tester->RunTests();
    // The panel is expected on the tester's own object. If it is absent the tests still run, just
    // without a display.
    if (auto* panel = tester->GetGameObject().GetComponent<UiPlayTester>()) panel->Open();
}

} // namespace solitaire
