#pragma once

// The pointer event system: mouse and touch as one pointer, turned into press, release, click and
// drag events for objects.
//
// Routing of each press: the hit tests in ascending order first (the UI toolkit registers one:
// "does the UI take this pointer?"; the immediate-mode bridge another), then the world colliders
// of `worldLayerMask` under the pointer, nearest the main camera first. The chosen object then gets
// the whole gesture (see PointerHandlers.h).
//
// Samples are queued by `Inject*` (the window's event pump, or tests) and handled in order by
// `Process`, which the frame loop's input phase calls. Main thread only.

#include "engine/core/Event.h"
#include "engine/input/PointerEventData.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace engine {

class GameObject;

class PointerInput {
public:
    static PointerInput& Instance();
    static void ResetForTests();               // empty queue, no gesture, no hooks, defaults

    // ---- Samples (screen pixels, origin bottom-left) ---------------------------------------------
    void InjectDown(const Vector2& position, PointerButton button = PointerButton::Left);
    void InjectMove(const Vector2& position);
    void InjectUp(const Vector2& position, PointerButton button = PointerButton::Left);
    void Process();                            // handles every queued sample now
    void Install();                            // calls Process in the frame loop's input phase

    // ---- Routing hooks --------------------------------------------------------------------------
    // A hook answers nothing when it does not take the pointer, else the object that takes it
    // (null: taken and swallowed, e.g. by a blocking overlay). The object is used at once.
    using HitTest = std::function<std::optional<GameObject*>(const Vector2& screenPosition)>;
    int AddHitTest(int order, HitTest test);   // returns a token for removal
    void RemoveHitTest(int token);

    // What a press at `screenPosition` would hit now (hooks, then world colliders).
    PointerRaycast Raycast(const Vector2& screenPosition) const;

    // Every handled sample (position, pressed), for listeners such as the immediate-mode bridge.
    Event<Vector2, bool>& OnSample() { return onSample; }

    // ---- State ----------------------------------------------------------------------------------
    Vector2 Position() const { return position; }
    bool IsPressed() const { return pressed; }
    const PointerEventData* CurrentGesture() const { return pressed ? &gesture : nullptr; }

    float dragThreshold = 10.0f;               // pixels from the press before a drag begins
    int worldLayerMask = ~0;                   // layers of world colliders that take the pointer

private:
    PointerInput() = default;
    enum class SampleType { Down, Move, Up };
    struct Sample {
        SampleType type;
        Vector2 position;
        PointerButton button;
    };
    struct Hook {
        int token;
        int order;
        HitTest test;
    };

    void HandleDown(const Vector2& at);
    void HandleMove(const Vector2& at);
    void HandleUp(const Vector2& at);

    std::vector<Sample> queue;
    std::vector<Hook> hooks;
    int nextToken = 1;
    std::uint64_t phaseHandler = 0;            // the frame-loop hook, 0 before Install
    bool pressed = false;
    Vector2 position;
    PointerEventData gesture;
    Event<Vector2, bool> onSample;
};

}  // namespace engine
