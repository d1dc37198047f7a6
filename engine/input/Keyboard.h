#pragma once

#include <string>
#include <string_view>

namespace engine {

// Keys the program reads. Escape is the back key (the Android back button on a phone).
enum class Key {
    None = 0,
    Escape, Return, Space, Backspace, Tab, Delete, Insert,
    Left, Right, Up, Down, Home, End, PageUp, PageDown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    BackQuote,
    Count,
};

const char* ToString(Key key);

// Key state per frame. Events are injected (by the program's event pump, or by tests) at any time
// and take effect at the next input phase, which turns them into this frame's state: a key pressed
// and released before one input phase reads as down and up in that frame. Main thread only.
class Keyboard {
public:
    static bool GetKey(Key key);          // held during this frame
    static bool GetKeyDown(Key key);      // went down in this frame
    static bool GetKeyUp(Key key);        // went up in this frame
    static bool AnyKeyDown();
    static const std::string& InputString();   // text typed in this frame (UTF-8)

    // Takes this frame's press of `key` away from later readers (something on top handled it).
    static void ConsumeKeyDown(Key key);

    static void InjectKeyDown(Key key);
    static void InjectKeyUp(Key key);
    static void InjectText(std::string_view utf8);

    // Hooks the keyboard into the frame loop's input phase; call once at start-up (again after
    // the frame loop was reset in a test). Calling it again does not add a second hook.
    static void Install();
    static void BeginFrame();             // what the input phase runs; tests may call it directly
    static void ResetForTests();          // nothing held or pending; not installed
};

} // namespace engine
