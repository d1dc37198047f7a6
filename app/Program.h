#pragma once

#include <functional>

#include "app/ProgramOptions.h"

namespace app {

// What other parts of the program plug into the run. Every hook is optional and runs behind the
// exception barrier.
struct ProgramHooks {
    // After the engine is set up (data directory, log, preference store, keyboard), before the
    // first frame: open the window and renderer, register scenes and templates. False stops the
    // program with exit code 1.
    std::function<bool(const ProgramOptions&)> startUp;
    // Before each frame: pump the window's events into the input devices and the application
    // notifications. A closed window calls engine::Application::Quit().
    std::function<void()> beginFrame;
    // After each frame: present it, take screenshots.
    std::function<void()> endFrame;
    // After the last frame and the unloading of every scene, before the preference store is saved.
    std::function<void()> shutDown;
    // Between frames, while nothing moves (see engine::FrameLoop::SecondsUntilNextFrame): sleeps up
    // to the given seconds and returns early, true, when input or a window event is waiting.
    // Without it the loop sleeps on engine::FrameLoop::WaitForWake.
    std::function<bool(double seconds)> waitBetweenFrames;
    // Holds back (true) or lets through again (false) the window's input for the frames between.
    std::function<void(bool held)> holdInput;
    // True when the run steps frames itself (the end-to-end sessions): no sleeping between frames.
    bool pacesItself = false;
};

// The program's run: set-up, the frame loop on the real clock until a quit, then shut-down.
// When a scene with build index 0 is registered by startUp, it is loaded before the first frame.
class Program {
public:
    explicit Program(ProgramOptions options);

    ProgramHooks& Hooks() { return hooks; }
    int Run();                              // the exit code: 0 after a normal quit

    static constexpr const char* LogFileName = "log.txt";

private:
    bool SetUp();
    void Loop();
    void ShutDown();

    ProgramOptions options;
    ProgramHooks hooks;
    int framesRun = 0;
};

} // namespace app
