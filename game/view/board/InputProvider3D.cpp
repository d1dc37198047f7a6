/*
 * Passes each pointer event on as this component's own event after checking the matching switch.
 * Presses, releases and clicks are dropped while the pointer is marked as dragging, so a drag does
 * not also count as a tap. Releases alone are routed by what lies under the pointer, which may
 * hand them to another provider.
 */
#include "game/view/board/InputProvider3D.h"

#include "engine/core/GameObject.h"
#include "engine/input/PointerEventData.h"

namespace solitaire {

namespace {
engine::Vector3 PointerPosition(const engine::PointerEventData& eventData)
{
    return {eventData.position.x, eventData.position.y, 0.0f};
}
} // namespace

void InputProvider3D::OnPointerDown(engine::PointerEventData& eventData)
{
    if (!clickable || eventData.dragging) return;
    ClicDownEventHandler.Invoke();
}

void InputProvider3D::OnPointerUp(engine::PointerEventData& eventData)
{
    HandleRelease(eventData, 0);
}

void InputProvider3D::HandleRelease(engine::PointerEventData& eventData, int round)
{
    if (!clickable || eventData.dragging) return;
    engine::GameObject* under = eventData.pointerCurrentRaycast.gameObject.Get();
    if (under == &GetGameObject()) {
        ClicUpEventHandler.Invoke();
        return;
    }
    if (under == nullptr || round > 0) return;
    // The release goes to the provider under the pointer, which repeats the checks with its own
    // clickable. Round 1 forbids a further hand-over, so two providers cannot pass a release back
    // and forth.
    if (InputProvider3D* other = under->GetComponent<InputProvider3D>()) {
        if (other->IsActiveAndEnabled()) other->HandleRelease(eventData, round + 1);
    }
}

void InputProvider3D::OnPointerClick(engine::PointerEventData& eventData)
{
    if (!clickable || eventData.dragging) return;
    ClicEventHandler.Invoke();
}

void InputProvider3D::OnBeginDrag(engine::PointerEventData& eventData)
{
    // Drags depend on draggable alone; turning clickable off does not stop them.
    if (draggable) DragBeginEventHandler.Invoke(PointerPosition(eventData));
}

void InputProvider3D::OnDrag(engine::PointerEventData& eventData)
{
    if (draggable) DragEventHandler.Invoke(PointerPosition(eventData));
}

void InputProvider3D::OnEndDrag(engine::PointerEventData& eventData)
{
    if (draggable) DropEventHandler.Invoke(PointerPosition(eventData));
}

} // namespace solitaire
