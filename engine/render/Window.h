#pragma once

// The program's output: a desktop window, an off-screen surface, or nothing (headless). Opening
// sets `Screen` (size, device class, orientation) and installs the matching renderer in
// `Graphics`; closing puts the headless renderer back. A window that cannot be opened is logged
// and the program runs headless.

#include "engine/render/Screen.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowSettings {
    int width = 1280;
    int height = 800;
    bool offscreen = false;                    // draw into a surface, no window or video device
    DeviceClass deviceClass = DeviceClass::Tablet;
    std::string title = "Solitaire";
};

enum class WindowMode { Windowed, Offscreen, Headless };

class Window {
public:
    // A size beyond MaxSide, or (for a window) beyond the display, is clamped and logged.
    static std::unique_ptr<Window> Open(const WindowSettings& settings);   // never null
    static constexpr int MaxSide = 4096;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    WindowMode Mode() const { return mode; }
    SDL_Window* NativeWindow() const { return window; }

    // The default size for a device class: 1280 x 800 for a tablet, 450 x 900 for a phone.
    static void DefaultSize(DeviceClass deviceClass, int& width, int& height);

private:
    Window() = default;
    WindowMode mode = WindowMode::Headless;
    SDL_Window* window = nullptr;
    bool sdlVideo = false;
    bool sdlEvents = false;
};

}  // namespace engine
