/*
 * Keeps the screen facts in one function-local static, which the getters read and the setters
 * change. A setter notes a hierarchy change only when its value differs, and a new size also
 * raises the resize event. The reset notes a change without comparing.
 */
#include "engine/render/Screen.h"

#include "engine/core/HierarchyChanges.h"

#include <algorithm>

namespace engine {

namespace {

struct ScreenState {
    int width = 1280;
    int height = 800;
    DeviceClass deviceClass = DeviceClass::Tablet;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

Event<int, int>& ResizedEvent() {
    static Event<int, int> resized;
    return resized;
}

}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
float Screen::Dpi() { return 96.0f; }
DeviceClass Screen::GetDeviceClass() { return State().deviceClass; }
ScreenOrientation Screen::Orientation() { return State().orientation; }

Rect Screen::SafeArea() {
    return Rect{0.0f, 0.0f, static_cast<float>(State().width), static_cast<float>(State().height)};
}

void Screen::SetSize(int width, int height) {
    // Clamped before the comparison: SetSize(0, 0) stores 1 x 1, and repeating it returns early.
    width = std::max(1, width);
    height = std::max(1, height);
    ScreenState& state = State();
    if (state.width == width && state.height == height) {
        return;
    }
    // Stored before the event is raised, so a handler calling Width() or Height() reads the new
    // size.
    state.width = width;
    state.height = height;
    HierarchyChanges::Note();             // every canvas's rectangle follows the screen
    ResizedEvent().Invoke(width, height);
}

void Screen::SetDeviceClass(DeviceClass deviceClass) {
    // Must compare before the assignment; afterwards both sides would be equal and no change
    // noted.
    if (State().deviceClass != deviceClass) HierarchyChanges::Note();
    State().deviceClass = deviceClass;
}
void Screen::SetOrientation(ScreenOrientation orientation) {
    if (State().orientation != orientation) HierarchyChanges::Note();
    State().orientation = orientation;
}

Event<int, int>& Screen::Resized() { return ResizedEvent(); }

void Screen::ResetForTests() {
    State() = ScreenState{};
    ResizedEvent().Clear();
    HierarchyChanges::Note();
}

}  // namespace engine
