#pragma once

// Polls the SDL event queue once per frame (input phase) and hands each event on: mouse (and
// touch-synthesised mouse) to the pointer, fingers to the touch list, keys to the keyboard,
// window size changes to `Screen` and the renderer, the close request to the application's quit.
// Listeners see every event afterwards (the immediate-mode bridge takes keys and text there).

#include <functional>
#include <vector>

union SDL_Event;

namespace engine {

class SdlEventPump {
public:
    using Listener = std::function<void(const SDL_Event&)>;

    static SdlEventPump& Instance();
    static void ResetForTests();

    void Install();                            // polls in the frame loop's input phase
    void Poll();                               // handles every queued SDL event now
    void Handle(const SDL_Event& event);       // one event (tests feed synthetic ones)
    void AddListener(Listener listener);
    // While held, Poll leaves the events queued (the program loop holds them for one frame).
    void Hold(bool held) { this->held = held; }

private:
    SdlEventPump() = default;
    std::vector<Listener> listeners;
    bool held = false;
};

}  // namespace engine
