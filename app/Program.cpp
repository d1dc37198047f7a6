/*
 * Takes the program from set-up through the frame loop to its exit code. SetUp prepares the data
 * directory, log, clock and preferences before it calls the start-up hook, since the hook may use
 * them. Loop then runs frames, choosing after each one between a paced sleep and a longer idle
 * wait, and ShutDown unloads scenes, saves and closes the log. A stop signal only raises a flag,
 * which Loop picks up at the top of a frame, so quitting happens on the main thread.
 */
#include "app/Program.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <system_error>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Keyboard.h"
#include "engine/render/Graphics.h"

namespace app {

namespace {

// Written by the signal handler and read by Loop. A handler may do very little, so logging and
// quitting wait for the loop.
std::atomic<bool> stopSignalled{false};

extern "C" void OnStopSignal(int) { stopSignalled.store(true); }

void InstallSignalHandlers()
{
    // The zeroed flags leave SA_RESTART off, so a signal can end a blocking system call early.
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

std::string JoinRoots()
{
    std::string text;
    for (const auto& root : engine::Resources::Roots()) {
        if (!text.empty()) text += ", ";
        text += root.string();
    }
    return text.empty() ? "(none)" : text;
}

} // namespace

Program::Program(ProgramOptions options) : options(std::move(options)) {}

int Program::Run()
{
    // A failed set-up skips ShutDown too: the shut-down hook does not run and preferences are not
    // saved.
    if (!SetUp()) {
        engine::Log::Error("start-up failed; stopping");
        engine::Log::CloseFile();
        return 1;
    }
    Loop();
    ShutDown();
    return 0;
}

bool Program::SetUp()
{
    using engine::Log;
    namespace fs = std::filesystem;

    fs::path dataDir = options.dataDir;
    if (dataDir.empty()) dataDir = engine::Application::DefaultDataDirectory();
    if (dataDir.empty()) {
        std::error_code ec;
        dataDir = fs::temp_directory_path(ec) / engine::Application::ProductName();
        Log::Warning("neither XDG_DATA_HOME nor HOME is set; keeping data in " + dataDir.string());
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        Log::Error("cannot create the data directory " + dataDir.string() + ": " + ec.message());
        return false;
    }
    // The directory has to exist by now, because both the log and the preference file are opened
    // inside it.
    engine::Application::SetPersistentDataPath(dataDir);
    Log::OpenFile(dataDir / LogFileName, true);

    engine::Time::UseClock(std::make_unique<engine::SteadyClock>());
    engine::Random::SeedFromEntropy();
    engine::Application::SetTargetFrameRate(60);
    engine::PreferenceStore::Install(
        std::make_unique<engine::FilePreferenceStore>(dataDir / engine::FilePreferenceStore::DefaultFileName));
    engine::Keyboard::Install();
    InstallSignalHandlers();

    Log::Info("starting " + engine::Application::ProductName() + " " + engine::Application::Version() + " (build " +
              engine::Application::BuildNumber() + ")");
    Log::Info("data directory: " + dataDir.string());
    Log::Info("resource roots: " + JoinRoots());
    Log::Info(std::string("system language: ") + engine::ToString(engine::Application::GetSystemLanguage()));

    bool started = true;
    if (hooks.startUp) {
        const bool ran = Log::Guarded("start-up hook", [&] { started = hooks.startUp(options); });
        // Both values count: a hook that throws leaves started at true, and only ran shows the
        // failure.
        started = ran && started;
    }
    if (!started) return false;
    // Asked after the hook, which is where scenes get registered.
    if (engine::SceneManager::IsRegistered(0)) engine::SceneManager::LoadScene(0);
    return true;
}

void Program::Loop()
{
    using Clock = std::chrono::steady_clock;
    // A run of a fixed number of frames keeps the frame rate throughout, so it lasts as long as
    // its frames say; otherwise the loop sleeps while nothing moves.
    const bool idleWaits = !options.frames && !hooks.pacesItself;
    // The deadline for the next frame. It advances by whole periods rather than from the current
    // time, so small oversleeps do not add up.
    auto next = Clock::now();
    bool holdInput = false;
    while (true) {
        // The exchange clears the flag, so a signal is handled once. The frame below still runs
        // before the loop ends.
        if (stopSignalled.exchange(false)) {
            engine::Log::Info("stop signal received; quitting");
            engine::Application::Quit();
        }
        if (hooks.beginFrame) engine::Log::Guarded("begin-frame hook", [&] { hooks.beginFrame(); });
        // Kept for the whole pass, so that the hold and release calls stay paired although
        // holdInput is cleared in between.
        const bool held = holdInput && hooks.holdInput;
        if (held) engine::Log::Guarded("hold-input hook", [&] { hooks.holdInput(true); });
        engine::FrameLoop::RunFrame();
        if (held) engine::Log::Guarded("hold-input hook", [&] { hooks.holdInput(false); });
        holdInput = false;
        if (hooks.endFrame) engine::Log::Guarded("end-frame hook", [&] { hooks.endFrame(); });
        ++framesRun;
        if (engine::Application::IsQuitting()) break;
        if (options.frames && framesRun >= *options.frames) {
            // As at the end of a frame in which the player quit.
            engine::Application::Quit();
            // No further frame follows, so the quit sequence has to run here.
            engine::Application::RunQuitSequence();
            break;
        }
        if (hooks.pacesItself) continue;
        const double frameSeconds = 1.0 / engine::Application::TargetFrameRate();
        if (held) {
            next = Clock::now();   // the input waits for no frame period
            continue;
        }
        const double idle = idleWaits ? engine::FrameLoop::SecondsUntilNextFrame() : 0.0;
        // At 60 frames a second the period is about 17 ms: an idle time of 500 ms waits here, one
        // of 10 ms takes the paced sleep below. A signal that arrived during the frame also avoids
        // the long wait.
        if (idle > frameSeconds && !stopSignalled.load()) {
            const auto start = Clock::now();
            bool input = false;
            engine::Log::Guarded("wait between frames", [&] {
                // The comma expression yields false: without the hook, waking is not taken for
                // input.
                input = hooks.waitBetweenFrames ? hooks.waitBetweenFrames(idle)
                                                : (engine::FrameLoop::WaitForWake(idle), false);
            });
            const auto woke = Clock::now();
            const double slept = std::chrono::duration<double>(woke - start).count();
            engine::Time::CountIdleWait(slept);
            // Restarts the pacing, or the long sleep would count as falling behind.
            next = woke;
            // The time slept passes in a frame of its own, before the input that ended the sleep
            // is handled: what the input starts begins with a frame's delta, not the sleep's.
            holdInput = input && slept > frameSeconds;
            continue;
        }
        const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameSeconds));
        next += frame;
        const auto now = Clock::now();
        // At 60 frames a second the limit is about 67 ms past the deadline. When 50 ms late, the
        // sleep returns at once and frames catch up; when 100 ms late, the deadline moves to now.
        if (now > next + 4 * frame) next = now;   // fell behind (a suspend): do not catch up
        std::this_thread::sleep_until(next);
    }
}

void Program::ShutDown()
{
    using engine::Log;
    engine::SceneManager::UnloadAll();
    if (hooks.shutDown) Log::Guarded("shut-down hook", [&] { hooks.shutDown(); });
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    // Saved after the scenes and the hook are done, so preferences they change on the way out are
    // included.
    if (store.Save() && store.LastSaveWrote()) {
        Log::Info("preferences saved");
    }
    Log::Info("stopped after " + std::to_string(framesRun) + " frames, " +
              std::to_string(engine::Graphics::Instance().FramesDrawn()) + " drawn");
    Log::CloseFile();
}

} // namespace app
