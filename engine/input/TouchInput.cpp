/*
 * Turns finger events, which can arrive at any moment, into a touch list that changes once per
 * frame. The `Inject` methods only append to `pending`; `BeginFrame` ages last frame's touches,
 * replays the queue in arrival order and empties it. Readers therefore see the same list until the
 * next `BeginFrame`, which `Install` hooks into the input phase.
 */
#include "engine/input/TouchInput.h"

#include "engine/core/FrameLoop.h"

#include <algorithm>
#include <memory>

namespace engine {

namespace {

std::unique_ptr<TouchInput>& Slot() {
    static std::unique_ptr<TouchInput> instance;
    return instance;
}

}  // namespace

TouchInput& TouchInput::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new TouchInput());
    }
    return *slot;
}

void TouchInput::ResetForTests() {
    // Tests the slot directly, because `Instance` would create an object just to destroy it. The
    // handler goes first since it holds a raw `this`.
    if (Slot() && Slot()->phaseHandler != 0) {
        FrameLoop::RemovePhaseHandler(Slot()->phaseHandler);
    }
    Slot().reset();
}

// Returns a copy, which stays valid when `BeginFrame` rebuilds the list. An index out of range
// gives a default `Touch`, whose phase is `Began`, so check `TouchCount` first.
Touch TouchInput::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        return Touch{};
    }
    return touches[static_cast<std::size_t>(index)];
}

void TouchInput::InjectBegan(int fingerId, const Vector2& at) { pending.push_back({Kind::Began, fingerId, at}); }
void TouchInput::InjectMoved(int fingerId, const Vector2& at) { pending.push_back({Kind::Moved, fingerId, at}); }
void TouchInput::InjectEnded(int fingerId, const Vector2& at) { pending.push_back({Kind::Ended, fingerId, at}); }
// A cancel carries no position; the touch keeps its last known one.
void TouchInput::InjectCanceled(int fingerId) { pending.push_back({Kind::Canceled, fingerId, Vector2{}}); }

void TouchInput::BeginFrame() {
    // Touches that ended last frame leave; the rest stand still unless an event moves them.
    std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2{};
    }
    for (const Pending& event : pending) {
        auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == event.fingerId; });
        if (event.kind == Kind::Began) {
            if (it != touches.end()) {
                continue;                                 // a finger cannot begin twice
            }
            // A finger refused here stays refused until it begins again: its later moves and its
            // end find no entry and are skipped, even if the first finger has lifted by then.
            if (!multiTouchEnabled && !touches.empty()) {
                continue;                                 // only the first finger counts
            }
            touches.push_back(Touch{event.fingerId, event.position, Vector2{}, TouchPhase::Began});
            continue;
        }
        if (it == touches.end()) {
            continue;                                     // a finger that was not kept
        }
        switch (event.kind) {
        case Kind::Moved:
            // Several moves in one frame add up: from x = 10 to 15 and then to 18 gives a delta of
            // 5 + 3 = 8.
            it->deltaPosition += event.position - it->position;
            it->position = event.position;
            // A finger that lands and moves within one frame still reports `Began`, so readers do
            // not miss its start.
            if (it->phase != TouchPhase::Began) {
                it->phase = TouchPhase::Moved;
            }
            break;
        case Kind::Ended:
            it->deltaPosition += event.position - it->position;
            it->position = event.position;
            it->phase = TouchPhase::Ended;
            break;
        case Kind::Canceled:
            it->phase = TouchPhase::Canceled;
            break;
        // Already handled before the switch; listed so that each `Kind` has a case.
        case Kind::Began:
            break;
        }
    }
    pending.clear();
}

}  // namespace engine

namespace engine {

void TouchInput::Install() {
    if (phaseHandler != 0) {
        FrameLoop::RemovePhaseHandler(phaseHandler);
    }
    // Order -20 comes after the event pump's -30, so events polled in this frame are already
    // pending.
    phaseHandler = FrameLoop::AddPhaseHandler(Phase::Input, [this](Phase) { BeginFrame(); }, -20);
}

}  // namespace engine
