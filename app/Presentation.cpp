#include "app/Presentation.h"

#include <memory>
#include <utility>

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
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
    settings.deviceClass = options.device == DeviceClass::Phone ? engine::DeviceClass::Phone : engine::DeviceClass::Tablet;
    engine::Window::DefaultSize(settings.deviceClass, settings.width, settings.height);
    if (options.window) {
        settings.width = options.window->width;
        settings.height = options.window->height;
    }
    settings.title = engine::Application::ProductName();
    return settings;
}

void AttachPresentation(Program& program)
{
    struct State {
        std::unique_ptr<engine::Window> window;
        std::filesystem::path screenshot;
    };
    auto state = std::make_shared<State>();
    ProgramHooks& hooks = program.Hooks();

    hooks.startUp = [state, next = std::move(hooks.startUp)](const ProgramOptions& options) {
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
        if (!options.offscreen) engine::Audio::OpenDevice();   // silent when there is no device
        if (!options.screenshot.empty() && state->window->Mode() == engine::WindowMode::Windowed) {
            // A window's frame is gone once presented: keep a copy of each for the screenshot.
            if (auto* sdl = dynamic_cast<engine::SdlRenderer*>(&engine::Graphics::Instance().GetRenderer())) {
                sdl->KeepFrameCopies(true);
            }
        }
        return next ? next(options) : true;
    };

    hooks.shutDown = [state, next = std::move(hooks.shutDown)]() {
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
