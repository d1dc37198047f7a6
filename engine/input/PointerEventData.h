#pragma once

// The state of one pointer gesture, handed to every pointer handler. Positions are screen pixels
// with the origin at the bottom-left. Object references are weak: they read null once the object
// is destroyed.

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// What lies under the pointer: a canvas element (`isUi`) or a world collider's object.
struct PointerRaycast {
    Handle<GameObject> gameObject;          // null when nothing takes the pointer
    Vector3 worldPosition;                  // world point hit (world colliders only)
    Vector2 screenPosition;
    float distance = 0.0f;                  // from the camera along its ray (world colliders only)
    bool isUi = false;

    bool IsValid() const { return gameObject.Get() != nullptr; }
};

struct PointerEventData {
    int pointerId = -1;                     // -1 the mouse; touches share it (one pointer)
    PointerButton button = PointerButton::Left;
    Vector2 position;                       // where the pointer is now
    Vector2 delta;                          // movement since the previous event
    Vector2 pressPosition;                  // where the gesture was pressed
    bool dragging = false;                  // moved beyond the drag threshold with a drag handler
    bool eligibleForClick = false;          // pressed and not yet dragged
    int clickCount = 0;
    float clickTime = 0.0f;                 // realtime of the last click
    PointerRaycast pointerCurrentRaycast;   // under the pointer now
    PointerRaycast pointerPressRaycast;     // under the pointer at the press
    Handle<GameObject> pointerPress;        // object that received the press (or takes the click)
    Handle<GameObject> rawPointerPress;     // object under the pointer at the press
    Handle<GameObject> pointerDrag;         // object that receives the drag events
};

}  // namespace engine
