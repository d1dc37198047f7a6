/*
 * Turns injected key events and text into per-frame key state. Injectors only append to the
 * pending buffers of one shared static state; BeginFrame drains those buffers into the held, down
 * and up arrays that the getters read. Install must have run for the frame loop to call
 * BeginFrame.
 */
#include "engine/input/Keyboard.h"

#include <array>
#include <vector>

#include "engine/core/FrameLoop.h"

namespace engine {

namespace {

constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

struct KeyEvent {
    Key key;
    bool down;
};

struct KeyboardState {
    std::array<bool, kKeyCount> held{};
    std::array<bool, kKeyCount> down{};
    std::array<bool, kKeyCount> up{};
    std::vector<KeyEvent> pending;
    std::string pendingText;
    std::string inputString;
    bool anyDown = false;
    PhaseHandlerId hook = 0;
};

KeyboardState& State()
{
    static KeyboardState state;
    return state;
}

// A value at or past Key::Count, or a negative one that wraps to a huge size_t, falls back to slot
// 0, so array lookups stay in bounds.
std::size_t Index(Key key)
{
    const auto i = static_cast<std::size_t>(key);
    return i < kKeyCount ? i : 0;
}

} // namespace

const char* ToString(Key key)
{
    static const char* const names[] = {
        "None", "Escape", "Return", "Space", "Backspace", "Tab", "Delete", "Insert",
        "Left", "Right", "Up", "Down", "Home", "End", "PageUp", "PageDown",
        "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
        "V", "W", "X", "Y", "Z",
        "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
        "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
        "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "BackQuote"};
    // Checks the number of names, not their order, so a new key needs its name at the same
    // position as in the enum.
    static_assert(sizeof(names) / sizeof(names[0]) == kKeyCount, "a name for every key");
    return names[Index(key)];
}

bool Keyboard::GetKey(Key key) { return key != Key::None && State().held[Index(key)]; }
bool Keyboard::GetKeyDown(Key key) { return key != Key::None && State().down[Index(key)]; }
bool Keyboard::GetKeyUp(Key key) { return key != Key::None && State().up[Index(key)]; }
bool Keyboard::AnyKeyDown() { return State().anyDown; }
const std::string& Keyboard::InputString() { return State().inputString; }

void Keyboard::ConsumeKeyDown(Key key)
{
    // Clears the press edge alone: GetKey still reports the key as held and AnyKeyDown keeps its
    // value.
    if (key != Key::None && key != Key::Count) State().down[Index(key)] = false;
}

void Keyboard::InjectKeyDown(Key key)
{
    if (key != Key::None && key != Key::Count) State().pending.push_back({key, true});
}

void Keyboard::InjectKeyUp(Key key)
{
    if (key != Key::None && key != Key::Count) State().pending.push_back({key, false});
}

void Keyboard::InjectText(std::string_view utf8) { State().pendingText.append(utf8); }

void Keyboard::BeginFrame()
{
    KeyboardState& s = State();
    s.down.fill(false);
    s.up.fill(false);
    s.anyDown = false;
    s.inputString = std::move(s.pendingText);
    // A moved-from string has unspecified contents, so it is cleared before new text is appended.
    s.pendingText.clear();
    const std::vector<KeyEvent> events = std::move(s.pending);
    s.pending.clear();
    // Events replay in injection order. For a key not held, down then up leaves down and up true
    // and held false.
    for (const KeyEvent& e : events) {
        const std::size_t i = Index(e.key);
        if (e.down) {
            if (!s.held[i]) {   // auto-repeat of a held key is not a new press
                s.down[i] = true;
                s.anyDown = true;
            }
            s.held[i] = true;
        } else if (s.held[i]) {
            // A release without a preceding press is ignored.
            s.up[i] = true;
            s.held[i] = false;
        }
    }
}

void Keyboard::Install()
{
    KeyboardState& s = State();
    // The id alone is not enough: after a frame loop reset it is stale, and the hook must be added
    // again.
    if (s.hook != 0 && FrameLoop::HasPhaseHandler(s.hook)) return;
    s.hook = FrameLoop::AddPhaseHandler(Phase::Input, [](Phase) { BeginFrame(); }, -100);
}

void Keyboard::ResetForTests()
{
    KeyboardState& s = State();
    // Must precede the assignment below, which wipes the stored id.
    if (s.hook != 0) FrameLoop::RemovePhaseHandler(s.hook);
    s = KeyboardState{};
}

} // namespace engine
