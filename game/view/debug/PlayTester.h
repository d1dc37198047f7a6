#pragma once

// A developer tool that runs in-game test jobs one after another and shows their results: a job is
// one method of a test class, run on one instance of the class; a method may finish at once or run
// as a routine across frames. In the running game the tester removes itself at creation and its
// job list is empty, so nothing runs; tests build testers that stay, with jobs of their own.
//
// A class whose instance cannot be made marks its jobs FAIL and they are not run. RunTests while
// a run is going on is ignored.

#include "korvet/core/modules/SceneSingleton.h"
#include "engine/core/Handle.h"

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

namespace solitaire {

// One test class: how to make an instance, and its methods (plain or routines).
struct PlayTestClass {
    struct Method {
        std::string name;
        std::function<void(void* instance)> run;                     // a plain method, or
        std::function<engine::Routine(void* instance)> runRoutine;   // one that runs across frames
    };
    std::string name;
    std::function<std::shared_ptr<void>()> create;   // may throw
    std::vector<Method> methods;
};

class PlayTester : public korvet::SceneSingleton<PlayTester> {
public:
    struct Job {
        const PlayTestClass* Class = nullptr;
        const PlayTestClass::Method* Method = nullptr;
        std::shared_ptr<void> Instance;
        std::optional<bool> Success;
        std::exception_ptr Exception;
        bool Running = false;                         // its routine is being run
    };

    explicit PlayTester(bool removeItselfAtCreation = true) : removeItself(removeItselfAtCreation) {}

    std::vector<Job> Jobs;
    std::vector<std::pair<const PlayTestClass*, std::vector<std::size_t>>> TypedJobs;   // class order, job indices
    Job* CurrentJob = nullptr;
    bool initialized = false;
    std::vector<PlayTestClass> classes;   // what BuildJobs turns into jobs (none in the game)

    void RunTests();
    void BuildJobs();
    bool IsRunning() const { return running; }
    void JobDone(std::exception_ptr exception);

protected:
    void OnCreate() override;

private:
    engine::Routine RunTestsRoutine();
    engine::Routine TestCurrentJob();
    static engine::Routine RunThrowingIterator(engine::Routine routine, std::function<void(std::exception_ptr)> done);

    bool removeItself;
    bool running = false;
};

// The result panel: a yellow line per class, then " OK ", " FAIL ", " > " (running) or " - " per job.
class UiPlayTester : public engine::Component {
public:
    static constexpr float updateInterval = 1.0f;

    engine::Handle<engine::GameObject> Content;
    engine::Handle<engine::Button> RunAll, OpenConsole, CloseButton;
    engine::Handle<engine::Text> Info;

    void Open();
    void Close();
    void OpenAndRunAll();
    void OnRunAll();
    void OnOpenConsole();
    static std::string BuildInfo(const PlayTester& tester);
    void UpdateInfo();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine UpdateInfoLoop();
};

// Starts a run a second after the scene starts, when there is a tester.
class PlayTesterRunner : public engine::Component {
protected:
    void Start() override;

private:
    engine::Routine RunLater();
};

} // namespace solitaire
