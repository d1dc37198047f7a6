/*
 * Opens the program's output by trying the requested kind first and falling back to a headless
 * renderer at each step that fails. Every way out of `Open` leaves a renderer installed in
 * `Graphics`, and `mode` changes from its headless default only once a real one is in place. The
 * two SDL flags record which subsystems were started, and the destructor uses them to undo just
 * those, in reverse order.
 */
#include "engine/render/Window.h"

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/SdlError.h"
#include "engine/render/SdlRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

namespace engine {

void Window::DefaultSize(DeviceClass deviceClass, int& width, int& height) {
    if (deviceClass == DeviceClass::Phone) {
        width = 450;
        height = 900;
    } else {
        width = 1280;
        height = 800;
    }
}

namespace {

// Keeps a requested size within `maxWidth` x `maxHeight`, saying so when it had to.
void Clamp(int& width, int& height, int maxWidth, int maxHeight, const std::string& why) {
    // `std::clamp` needs its upper bound to be no less than the lower one, hence the inner `max`
    // for a limit of zero. Each side is cut on its own, so 5000x800 against 4096 becomes 4096x800
    // and the proportions change.
    const int w = std::clamp(width, 1, std::max(1, maxWidth));
    const int h = std::clamp(height, 1, std::max(1, maxHeight));
    if (w != width || h != height) {
        Log::Warning("a " + std::to_string(width) + "x" + std::to_string(height) + " screen is larger than " + why + "; using " +
                     std::to_string(w) + "x" + std::to_string(h));
    }
    width = w;
    height = h;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings) {
    // The constructor is private, so `std::make_unique` cannot reach it.
    std::unique_ptr<Window> result(new Window());
    // Raised to 1 here, so that a zero or negative size is not reported by `Clamp` as too large.
    int width = std::max(1, settings.width);
    int height = std::max(1, settings.height);
    Clamp(width, height, Window::MaxSide, Window::MaxSide, "the largest screen drawn (" + std::to_string(Window::MaxSide) + " pixels a side)");
    Screen::SetDeviceClass(settings.deviceClass);
    Screen::SetOrientation(settings.deviceClass == DeviceClass::Phone ? ScreenOrientation::Portrait
                                                                       : ScreenOrientation::LandscapeLeft);
    Screen::SetSize(width, height);

    // The event queue works without video; the program's quit and the pump use it in every mode.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
        result->sdlEvents = true;
    } else {
        // Not fatal: opening goes on, and the flag stays false so that the destructor does not
        // quit a subsystem that never started.
        LogSdlError("SDL_InitSubSystem(EVENTS)");
    }

    if (settings.offscreen) {
        if (auto renderer = SdlRenderer::CreateOffscreen(width, height)) {
            Graphics::Instance().SetRenderer(std::move(renderer));
            result->mode = WindowMode::Offscreen;
            Log::Info("rendering off-screen at " + std::to_string(width) + "x" + std::to_string(height));
            return result;
        }
        Log::Warning("no off-screen surface; running headless");
        // `mode` is left at `Headless`, which is how a caller can tell that the off-screen request
        // was not met.
        Graphics::Instance().SetRenderer(std::make_unique<HeadlessRenderer>(width, height));
        return result;
    }

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LogSdlError("SDL_InitSubSystem(VIDEO)");
        Log::Warning("no window available; running headless");
        Graphics::Instance().SetRenderer(std::make_unique<HeadlessRenderer>(width, height));
        return result;
    }
    // Set as soon as video is up, so the destructor shuts it down even when the window or its
    // renderer fails below.
    result->sdlVideo = true;
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(0, &display) == 0) {
        Clamp(width, height, display.w, display.h, "the display");
        // `Screen` already holds the size from before the display was known, so it is set again
        // after clamping.
        Screen::SetSize(width, height);
    } else {
        LogSdlError("SDL_GetDisplayBounds");
    }
    result->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                      height, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (result->window == nullptr) {
        LogSdlError("SDL_CreateWindow");
        Log::Warning("no window available; running headless");
        Graphics::Instance().SetRenderer(std::make_unique<HeadlessRenderer>(width, height));
        return result;
    }
    auto renderer = SdlRenderer::CreateForWindow(result->window);
    if (!renderer) {
        SDL_DestroyWindow(result->window);
        // Cleared so that the destructor does not destroy the same window twice and `NativeWindow`
        // gives null.
        result->window = nullptr;
        Log::Warning("no renderer for the window; running headless");
        Graphics::Instance().SetRenderer(std::make_unique<HeadlessRenderer>(width, height));
        return result;
    }
    // The renderer's own size decides what `Screen` reports, not the size asked for. It must be
    // read before the next line moves the renderer away.
    Screen::SetSize(renderer->Width(), renderer->Height());
    Graphics::Instance().SetRenderer(std::move(renderer));
    result->mode = WindowMode::Windowed;
    Log::Info("window open at " + std::to_string(Screen::Width()) + "x" + std::to_string(Screen::Height()));
    return result;
}

Window::~Window() {
    // The renderer goes before the window it draws into.
    Graphics::Instance().SetRenderer(std::make_unique<HeadlessRenderer>(Screen::Width(), Screen::Height()));
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
    // Video is quit only after the window is gone, since the window belongs to that subsystem.
    if (sdlVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (sdlEvents) {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
}

}  // namespace engine
