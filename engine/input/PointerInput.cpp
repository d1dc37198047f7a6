/*
 * Routes queued pointer samples to handler components as press, drag, release and click events.
 * Process takes the queue and passes each left-button sample to HandleDown, HandleMove or
 * HandleUp, which share one gesture record. Raycast picks the object under the pointer, and the
 * template helpers find handlers up its parent chain and call them. The gesture keeps its targets
 * as weak handles, so an object destroyed by a handler drops out of the later steps.
 */
#include "engine/input/PointerInput.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Collider2D.h"
#include "engine/input/Physics2D.h"
#include "engine/input/PointerHandlers.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <memory>

namespace engine {

namespace {

std::unique_ptr<PointerInput>& Slot() {
    static std::unique_ptr<PointerInput> instance;
    return instance;
}

// The first enabled component of `object` implementing I, or null.
template <class I>
I* HandlerOn(const GameObject& object) {
    if (!object.ActiveInHierarchy()) {
        return nullptr;
    }
    for (const auto& component : object.Components()) {
        if (!component->IsActiveAndEnabled()) {
            continue;
        }
        // Component and the handler interface are unrelated types, so this is a cross-cast through
        // the object's real type; it gives null when the component does not implement I.
        if (auto* handler = dynamic_cast<I*>(component.get())) {
            return handler;
        }
    }
    return nullptr;
}

// The nearest object from `object` up its parents with an enabled I handler.
template <class I>
GameObject* FindHandler(GameObject* object) {
    // The walk starts at the object itself, and a null object yields null. An object without an
    // enabled handler is passed over and the search goes on with its parent.
    for (Transform* t = object ? &object->GetTransform() : nullptr; t != nullptr; t = t->Parent()) {
        if (HandlerOn<I>(t->GetGameObject()) != nullptr) {
            return &t->GetGameObject();
        }
    }
    return nullptr;
}

// Runs the event on every enabled I handler of `object`; false when it has none.
template <class I, class Call>
bool Execute(GameObject* object, Call call) {
    if (object == nullptr || !object->ActiveInHierarchy()) {
        return false;
    }
    // Handlers are collected before any is called, because a call may change the component list
    // being iterated.
    std::vector<I*> handlers;
    for (const auto& component : object->Components()) {
        if (component->IsActiveAndEnabled()) {
            if (auto* handler = dynamic_cast<I*>(component.get())) {
                handlers.push_back(handler);
            }
        }
    }
    // Handles guard each step: a handler may disable or destroy its neighbours.
    std::vector<Handle<Component>> guards;
    for (I* handler : handlers) {
        // Casts back to Component because the handles track components, not interfaces. Both
        // vectors share the same indices.
        guards.emplace_back(dynamic_cast<Component*>(handler));
    }
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        // Checked right before each call, so a component disabled or destroyed by an earlier
        // handler is skipped and its raw pointer is not used.
        Component* component = guards[i].Get();
        if (component == nullptr || !component->IsActiveAndEnabled()) {
            continue;
        }
        Log::Guarded("pointer handler", [&] { call(*handlers[i]); });
    }
    return !handlers.empty();
}

// Runs the event on the nearest handler up the hierarchy; the object that handled it, or null.
template <class I, class Call>
GameObject* ExecuteHierarchy(GameObject* object, Call call) {
    GameObject* target = FindHandler<I>(object);
    if (target != nullptr) {
        Execute<I>(target, call);
    }
    return target;
}

}  // namespace

PointerInput& PointerInput::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new PointerInput());
    }
    return *slot;
}

void PointerInput::ResetForTests() {
    // The registered callback captures the instance, so it must be removed before the instance is
    // deleted.
    if (Slot() && Slot()->phaseHandler != 0) {
        FrameLoop::RemovePhaseHandler(Slot()->phaseHandler);
    }
    Slot().reset();
}

void PointerInput::InjectDown(const Vector2& at, PointerButton button) { queue.push_back({SampleType::Down, at, button}); }
void PointerInput::InjectMove(const Vector2& at) { queue.push_back({SampleType::Move, at, PointerButton::Left}); }
void PointerInput::InjectUp(const Vector2& at, PointerButton button) { queue.push_back({SampleType::Up, at, button}); }

int PointerInput::AddHitTest(int order, HitTest test) {
    const int token = nextToken++;
    hooks.push_back(Hook{token, order, std::move(test)});
    // Hooks with equal order keep the order they were added: adding orders 10, 0, 10 runs the
    // second, then the first, then the third.
    std::stable_sort(hooks.begin(), hooks.end(), [](const Hook& a, const Hook& b) { return a.order < b.order; });
    return token;
}

void PointerInput::RemoveHitTest(int token) {
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [token](const Hook& h) { return h.token == token; }),
                hooks.end());
}

PointerRaycast PointerInput::Raycast(const Vector2& at) const {
    PointerRaycast result;
    result.screenPosition = at;
    // Iterates over a copy so that a hit test can add or remove hooks without invalidating the
    // loop.
    const std::vector<Hook> snapshot = hooks;
    for (const Hook& hook : snapshot) {
        std::optional<GameObject*> taken;
        Log::Guarded("pointer hit test", [&] { taken = hook.test(at); });
        // An empty optional passes the pointer to the next hook. An optional holding null also
        // stops here: the result has isUi set but no object, and world colliders are not tried.
        if (taken.has_value()) {
            result.gameObject = *taken;
            result.isUi = true;
            return result;
        }
    }
    const Camera* camera = Camera::Main();
    if (camera == nullptr) {
        return result;
    }
    const Ray ray = camera->ScreenPointToRay(Vector3{at.x, at.y, 0.0f});
    // Limits hits to the depth between the clip planes, measured along the ray: near 1 and far 100
    // give 99.
    const float reach = camera->farClipPlane - camera->nearClipPlane;
    const std::vector<RayHit3D> hits = Physics2D::GetRayIntersectionAll(ray.origin, ray.direction, reach, worldLayerMask);
    if (!hits.empty()) {
        result.gameObject = &hits.front().collider->GetGameObject();
        result.worldPosition = hits.front().point;
        result.distance = hits.front().distance;
    }
    return result;
}

void PointerInput::Process() {
    // Handlers may inject more samples; they wait for the next call.
    std::vector<Sample> samples;
    // Swapping empties the queue before any handler runs, so injecting cannot disturb the loop.
    samples.swap(queue);
    for (const Sample& sample : samples) {
        if (sample.button != PointerButton::Left) {
            // Other buttons are dropped entirely, without reaching the onSample listeners. Moves
            // are queued as Left and so pass.
            continue;                                    // one pointer: the primary button only
        }
        switch (sample.type) {
        case SampleType::Down:
            HandleDown(sample.position);
            break;
        case SampleType::Move:
            HandleMove(sample.position);
            break;
        case SampleType::Up:
            HandleUp(sample.position);
            break;
        }
        // Listeners run after the sample is handled, so a release is reported with pressed already
        // false.
        onSample.Invoke(position, pressed);
    }
}

void PointerInput::HandleDown(const Vector2& at) {
    if (pressed) {
        HandleUp(at);                                    // a lost release: end the old gesture first
    }
    position = at;
    pressed = true;
    // Starting from a fresh record drops all earlier targets and flags, and clickCount restarts at
    // 0 for each press.
    gesture = PointerEventData{};
    gesture.position = at;
    gesture.pressPosition = at;
    gesture.eligibleForClick = true;
    gesture.pointerCurrentRaycast = Raycast(at);
    gesture.pointerPressRaycast = gesture.pointerCurrentRaycast;
    GameObject* under = gesture.pointerCurrentRaycast.gameObject.Get();
    gesture.rawPointerPress = under;

    // OnPointerDown runs before pointerPress and pointerDrag are filled in, so a handler sees them
    // null.
    GameObject* pressedObject =
        ExecuteHierarchy<IPointerDownHandler>(under, [this](IPointerDownHandler& h) { h.OnPointerDown(gesture); });
    if (pressedObject == nullptr) {
        // With no press handler in the chain, the nearest click handler becomes the pressed
        // object, so an object that only handles clicks can still be clicked.
        pressedObject = FindHandler<IPointerClickHandler>(under);
    }
    gesture.pointerPress = pressedObject;
    // Looked up separately from the press target, so a button inside a draggable parent can take
    // the press while the parent takes the drag.
    gesture.pointerDrag = FindHandler<IDragHandler>(under);
}

void PointerInput::HandleMove(const Vector2& at) {
    // Measured from the previous sample, whereas the drag threshold below is measured from the
    // press position.
    const Vector2 delta = at - position;
    position = at;
    if (!pressed) {
        return;
    }
    gesture.position = at;
    gesture.delta = delta;
    gesture.pointerCurrentRaycast = Raycast(at);
    GameObject* drag = gesture.pointerDrag.Get();
    // Without a drag handler no drag starts, so the gesture stays eligible for a click however far
    // the pointer moves.
    if (drag == nullptr) {
        return;
    }
    // Compares squares to avoid a root: with threshold 10, a move of (6, 8) gives 36 + 64 = 100
    // and begins the drag.
    if (!gesture.dragging &&
        (at - gesture.pressPosition).SqrMagnitude() >= dragThreshold * dragThreshold) {
        Execute<IBeginDragHandler>(drag, [this](IBeginDragHandler& h) { h.OnBeginDrag(gesture); });
        gesture.dragging = true;
        gesture.eligibleForClick = false;
        // A press taken by another object than the drag ends here.
        if (GameObject* press = gesture.pointerPress.Get(); press != nullptr && press != drag) {
            Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(gesture); });
            // With the handle cleared, HandleUp finds no pressed object and does not send a second
            // release.
            gesture.pointerPress.Reset();
            gesture.rawPointerPress.Reset();
        }
    }
    // The move that begins a drag also delivers its first OnDrag. The target is read again from
    // its handle because the begin or release handlers may have destroyed it.
    if (gesture.dragging && delta.SqrMagnitude() > 0.0f) {
        if (GameObject* target = gesture.pointerDrag.Get()) {
            Execute<IDragHandler>(target, [this](IDragHandler& h) { h.OnDrag(gesture); });
        }
    }
}

void PointerInput::HandleUp(const Vector2& at) {
    if (!pressed) {
        return;
    }
    gesture.delta = at - position;
    position = at;
    gesture.position = at;
    gesture.pointerCurrentRaycast = Raycast(at);
    GameObject* under = gesture.pointerCurrentRaycast.gameObject.Get();

    GameObject* press = gesture.pointerPress.Get();
    Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(gesture); });
    GameObject* clickTarget = FindHandler<IPointerClickHandler>(under);
    // A click needs the release to lead to the same object that took the press, with no drag in
    // between. The handle is read once more because OnPointerUp may have destroyed that object.
    if (press != nullptr && press == clickTarget && gesture.eligibleForClick && gesture.pointerPress.Get() != nullptr) {
        ++gesture.clickCount;
        Execute<IPointerClickHandler>(press, [this](IPointerClickHandler& h) { h.OnPointerClick(gesture); });
    }
    if (gesture.dragging) {
        if (GameObject* drag = gesture.pointerDrag.Get()) {
            Execute<IEndDragHandler>(drag, [this](IEndDragHandler& h) { h.OnEndDrag(gesture); });
        }
    }
    // The gesture is closed only after release, click and end drag have run, so CurrentGesture
    // stays available to those handlers.
    pressed = false;
    gesture.dragging = false;
    gesture.eligibleForClick = false;
    gesture.pointerPress.Reset();
    gesture.rawPointerPress.Reset();
    gesture.pointerDrag.Reset();
}

}  // namespace engine

namespace engine {

void PointerInput::Install() {
    // Removing the earlier handler first means repeated calls leave one hook, and samples are
    // processed once per input phase.
    if (phaseHandler != 0) {
        FrameLoop::RemovePhaseHandler(phaseHandler);
    }
    // After the event pump and the touches, before the frame's Update.
    phaseHandler = FrameLoop::AddPhaseHandler(Phase::Input, [this](Phase) { Process(); }, -10);
}

}  // namespace engine
