#include "app/Presentation.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/imgui/ImGuiLayer.h"
#include "engine/input/PointerInput.h"
#include "engine/input/SdlEventPump.h"
#include "engine/input/TouchInput.h"
#include "engine/render/Graphics.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/UiSystem.h"

namespace app {

engine::WindowSettings WindowSettingsFor(const ProgramOptions& options)
{
    engine::WindowSettings settings;
    settings.offscreen = options.offscreen;
    // Without --device the window's shape decides: a window taller than wide is a phone.
    const bool phone = options.device ? *options.device == DeviceClass::Phone
                                      : options.window && options.window->height > options.window->width;
    settings.deviceClass = phone ? engine::DeviceClass::Phone : engine::DeviceClass::Tablet;
    engine::Window::DefaultSize(settings.deviceClass, settings.width, settings.height);
    if (options.window) {
        settings.width = options.window->width;
        settings.height = options.window->height;
    }
    settings.title = engine::Application::ProductName();
    return settings;
}

namespace {

// Whether a file can be written at `file`: an existing one that is writable, or a new one in a
// folder that exists and is writable. Checked before the run so that a screenshot that cannot be
// kept fails at once instead of after every frame was run.
bool CanWriteFile(const std::filesystem::path& file, std::string& why)
{
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        if (!std::filesystem::is_regular_file(file, ec)) {
            why = "it is not a file";
            return false;
        }
        if (::access(file.c_str(), W_OK) != 0) {
            why = std::strerror(errno);
            return false;
        }
        return true;
    }
    const std::filesystem::path folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    if (!std::filesystem::is_directory(folder, ec)) {
        why = "the folder " + folder.string() + " does not exist";
        return false;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

// The wait between frames. A shown window waits in SDL for its events (the event stays queued for
// the frame); a hidden or minimised one, where SDL would look every millisecond, and the off-screen
// surface sleep in steps, looking at the queue between them.
bool WaitForEvents(SDL_Window* window, double seconds)
{
    const bool shown = window != nullptr && (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
    if (shown) {
        const int ms = std::max(1, static_cast<int>(std::ceil(seconds * 1000.0)));
        return SDL_WaitEventTimeout(nullptr, ms) == 1;
    }
    if (window == nullptr) {
        engine::FrameLoop::WaitForWake(seconds);
        return false;
    }
    constexpr double Step = 0.05;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        const double left = std::chrono::duration<double>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0.0 || engine::FrameLoop::WaitForWake(std::min(Step, left))) return false;
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return true;
    }
}

} // namespace

void AttachPresentation(Program& program)
{
    struct State {
        std::unique_ptr<engine::Window> window;
        std::filesystem::path screenshot;
    };
    auto state = std::make_shared<State>();
    ProgramHooks& hooks = program.Hooks();

    hooks.startUp = [state, next = std::move(hooks.startUp)](const ProgramOptions& options) {
        if (std::string why; !options.screenshot.empty() && !CanWriteFile(options.screenshot, why)) {
            engine::Log::Error("the screenshot cannot be written to " + options.screenshot.string() + ": " + why);
            std::cerr << "solitaire: the screenshot cannot be written to " << options.screenshot.string() << ": " << why << "\n";
            return false;
        }
        state->window = engine::Window::Open(WindowSettingsFor(options));
        state->screenshot = options.screenshot;
        engine::Graphics::Instance().Install();
        engine::SdlEventPump::Instance().Install();
        engine::SdlEventPump::Instance().AddListener(
            [](const SDL_Event& event) { engine::ImGuiLayer::Instance().ProcessEvent(event); });
        engine::TouchInput::Instance().Install();
        engine::PointerInput::Instance().Install();
        engine::UiSystem::Install();
        engine::ImGuiLayer::Instance().Install();
        // Silent when there is no device; the probing does not hold up the first frame.
        if (!options.offscreen) engine::Audio::OpenDeviceInBackground();
        if (state->window->NativeWindow() != nullptr) {
            // Work handed to the main thread from elsewhere ends the wait between frames.
            static const Uint32 wakeEvent = SDL_RegisterEvents(1);
            engine::FrameLoop::SetWaker([] {
                if (wakeEvent == static_cast<Uint32>(-1)) return;
                SDL_Event event{};
                event.type = wakeEvent;
                SDL_PushEvent(&event);
            });
        }
        if (!options.screenshot.empty() && state->window->Mode() == engine::WindowMode::Windowed) {
            // A window's frame is gone once presented: keep a copy of each for the screenshot.
            if (auto* sdl = dynamic_cast<engine::SdlRenderer*>(&engine::Graphics::Instance().GetRenderer())) {
                sdl->KeepFrameCopies(true);
            }
        }
        return next ? next(options) : true;
    };

    hooks.waitBetweenFrames = [state](double seconds) {
        return WaitForEvents(state->window ? state->window->NativeWindow() : nullptr, seconds);
    };
    hooks.holdInput = [](bool held) { engine::SdlEventPump::Instance().Hold(held); };

    hooks.shutDown = [state, next = std::move(hooks.shutDown)]() {
        engine::FrameLoop::SetWaker(nullptr);
        if (next) next();
        if (!state->screenshot.empty()) {
            if (engine::Graphics::Instance().SaveScreenshot(state->screenshot.string())) {
                engine::Log::Info("screenshot written to " + state->screenshot.string());
            } else {
                engine::Log::Error("no screenshot written to " + state->screenshot.string());
            }
        }
        engine::Audio::UseBackend(nullptr);   // the mixer closes before SDL does
        state->window.reset();
    };
}

} // namespace app
