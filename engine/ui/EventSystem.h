#pragma once

// Routes the pointer to the interface and keeps the current selection.
//
// Once installed, every press first asks the interface: the topmost raycast target under the
// pointer (highest canvas first, later siblings over earlier ones) takes it, and the pointer's
// gesture goes to the handlers on that object or above it. A target is an enabled graphic with
// `raycastTarget` on an active object, inside its rectangle and its clip masks, under no canvas
// group that stops raycasts. When nothing of the interface is hit, the world gets the press.
// A press also moves the selection to the control pressed (or clears it). Main thread only.

#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"

#include <vector>

namespace engine {

class GameObject;
class Graphic;

class EventSystem {
public:
    static EventSystem& Instance();
    static void ResetForTests();            // no selection, not installed

    // Registers the interface's hit test with the pointer input: once, and again after the
    // pointer input was reset.
    void Install();

    // ---- Selection ------------------------------------------------------------------------------
    GameObject* CurrentSelectedGameObject() const { return selected.Get(); }
    void SetSelectedGameObject(GameObject* object);

    // ---- Raycasts (screen pixels, origin bottom-left) --------------------------------------------
    std::vector<Graphic*> RaycastAll(const Vector2& screenPoint);   // topmost first
    GameObject* Raycast(const Vector2& screenPoint);                 // the topmost target's object
    bool IsPointerOverGameObject();         // the pointer is over an interface target now

private:
    EventSystem() = default;
    void OnPointerSample(const Vector2& position, bool pressed);

    Handle<GameObject> selected;
    bool wasPressed = false;
    int hitTestToken = 0;
    unsigned long long sampleToken = 0;
};

} // namespace engine
