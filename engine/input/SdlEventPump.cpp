/*
 * Moves SDL's queued events into the engine's own input and window state. A handler registered in
 * the input phase calls `Poll`, which drains the queue and gives each event to `Handle`; that
 * switches on the event type, converts coordinates, finger ids and key codes with the helpers
 * above it, and then runs the listeners. Pointer, touch and key events are only injected here, so
 * `Install` registers at an order ahead of the code that consumes them. The instance and its
 * handler id live in function-local statics, and both are cleared together by `ResetForTests`.
 */
#include "engine/input/SdlEventPump.h"

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/input/Keyboard.h"
#include "engine/input/PointerInput.h"
#include "engine/input/TouchInput.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"

#include <SDL2/SDL.h>

#include <memory>

namespace engine {

namespace {

// Holds the one instance so that `Instance` can create it on first use and `ResetForTests` can
// destroy it; a later `Instance` call then builds a fresh pump with no listeners and `held` false.
std::unique_ptr<SdlEventPump>& Slot() {
    static std::unique_ptr<SdlEventPump> instance;
    return instance;
}

// Id of the registered input-phase handler, with 0 meaning that none is registered.
PhaseHandlerId& HandlerId() {
    static PhaseHandlerId id = 0;
    return id;
}

// Letters, digits and F1 to F12 are mapped by offset, which needs the matching `Key` enumerators
// to be contiguous and in the same order as SDL's codes: `SDLK_c` is 2 past `SDLK_a`, so it gives
// `Key::A` + 2. Everything else goes through the switch, and a code it does not list becomes
// `Key::None`, which `Handle` ignores.
Key ToKey(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (code - SDLK_0));
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    }
    switch (code) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Escape;          // the platform's back button
    case SDLK_RETURN: return Key::Return;
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_INSERT: return Key::Insert;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_BACKQUOTE: return Key::BackQuote;
    default: return Key::None;
    }
}

// SDL's window coordinates run down from the top; the engine's screen runs up from the bottom.
Vector2 ToScreen(int x, int y) {
    // With a screen height of 600, a y of 100 from the top becomes 500 from the bottom.
    return Vector2{static_cast<float>(x), static_cast<float>(Screen::Height() - y)};
}

// SDL reports finger positions as fractions of the window, so they are scaled up before the flip:
// on an 800 by 600 screen (0.25, 0.25) becomes (200, 450).
Vector2 FingerToScreen(float nx, float ny) {
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    return Vector2{nx * w, h - ny * h};
}

// SDL's finger id is 64 bits wide and the touch list stores an int; keeping the low 31 bits makes
// the result non-negative.
int FingerId(SDL_FingerID id) { return static_cast<int>(id & 0x7FFFFFFF); }

}  // namespace

SdlEventPump& SdlEventPump::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new SdlEventPump());
    }
    return *slot;
}

void SdlEventPump::ResetForTests() {
    // The handler captured a raw `this`, so it has to be removed before the instance is destroyed,
    // or the next input phase would call into freed memory.
    if (HandlerId() != 0) {
        FrameLoop::RemovePhaseHandler(HandlerId());
        HandlerId() = 0;
    }
    Slot().reset();
}

void SdlEventPump::Install() {
    // Installing again replaces the earlier handler, so `Poll` still runs once per input phase.
    if (HandlerId() != 0) {
        FrameLoop::RemovePhaseHandler(HandlerId());
    }
    // Before the keyboard, touches and pointer turn this frame's events into state.
    HandlerId() = FrameLoop::AddPhaseHandler(Phase::Input, [this](Phase) { Poll(); }, -30);
}

void SdlEventPump::AddListener(Listener listener) { listeners.push_back(std::move(listener)); }

void SdlEventPump::Poll() {
    // While held, events stay in SDL's queue and are handled by the first `Poll` after the hold
    // ends. Without SDL's event subsystem there is no queue to read. `Handle` checks neither
    // condition, so it also works when called directly.
    if (held || SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
        Handle(event);
    }
}

void SdlEventPump::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        Application::Quit();
        break;
    case SDL_WINDOWEVENT:
        // Nothing is drawn while the window cannot be seen; any change to it draws the next frame.
        switch (event.window.event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            Graphics::Instance().SetVisible(false);
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_EXPOSED:
            Graphics::Instance().SetVisible(true);
            break;
        default:
            break;
        }
        Graphics::Instance().Invalidate();
        // A second switch on the same window event, because some events need both steps:
        // minimising hides the graphics above and pauses the application here.
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            Renderer& renderer = Graphics::Instance().GetRenderer();
            // Resize the renderer first, since the size read back from it below is what `Screen`
            // receives. A headless renderer is not asked for its size; the event's own width and
            // height are used.
            renderer.Resize(event.window.data1, event.window.data2);
            // The renderer's output may be larger than the window on high-density screens.
            const int w = renderer.IsHeadless() ? event.window.data1 : renderer.Width();
            const int h = renderer.IsHeadless() ? event.window.data2 : renderer.Height();
            Screen::SetSize(w, h);
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Application::NotifyFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Application::NotifyFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            Application::NotifyPause(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            // A restore may also follow a maximised window that was never paused, so the end of a
            // pause is reported only when one is in effect.
            if (Application::IsPaused()) {
                Application::NotifyPause(false);
            }
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Left is the fallback: a button that is neither right nor middle is injected as left.
        PointerButton button = PointerButton::Left;
        if (event.button.button == SDL_BUTTON_RIGHT) {
            button = PointerButton::Right;
        } else if (event.button.button == SDL_BUTTON_MIDDLE) {
            button = PointerButton::Middle;
        }
        const Vector2 at = ToScreen(event.button.x, event.button.y);
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            PointerInput::Instance().InjectDown(at, button);
        } else {
            PointerInput::Instance().InjectUp(at, button);
        }
        break;
    }
    case SDL_MOUSEMOTION:
        PointerInput::Instance().InjectMove(ToScreen(event.motion.x, event.motion.y));
        break;
    case SDL_FINGERDOWN:
        TouchInput::Instance().InjectBegan(FingerId(event.tfinger.fingerId), FingerToScreen(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        TouchInput::Instance().InjectMoved(FingerId(event.tfinger.fingerId), FingerToScreen(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_FINGERUP:
        TouchInput::Instance().InjectEnded(FingerId(event.tfinger.fingerId), FingerToScreen(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const Key key = ToKey(event.key.keysym.sym);
        if (key != Key::None) {
            // Auto-repeat sends further key-down events while a key is held; only the first
            // reaches the keyboard, so holding a key counts as one press. Listeners still receive
            // the repeats.
            if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
                Keyboard::InjectKeyDown(key);
            } else if (event.type == SDL_KEYUP) {
                Keyboard::InjectKeyUp(key);
            }
        }
        break;
    }
    case SDL_TEXTINPUT:
        Keyboard::InjectText(event.text.text);
        break;
    default:
        break;
    }
    // Listeners run in the order they were added, after the engine's own handling, and also for
    // event types the switch ignores. A listener must not call `AddListener` from here, as growing
    // the vector would invalidate this loop.
    for (const Listener& listener : listeners) {
        listener(event);
    }
}

}  // namespace engine
