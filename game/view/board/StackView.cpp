/*
 * Relays the tap and drag events of the input provider on the same object, adding this pile area
 * as the first argument so that one listener can serve several piles. Without a provider nothing
 * is connected and the area raises no events.
 */
#include "game/view/board/StackView.h"

#include "game/view/board/InputProvider3D.h"

namespace solitaire {

void StackView::Awake()
{
    InputProvider3D* provider = GetComponent<InputProvider3D>();
    inputProvider = provider;
    if (!provider) return;
    provider->ClicEventHandler.Add([this] {
        if (!ClicEventHandler.IsEmpty()) ClicEventHandler.Invoke(this);
    });
    provider->DragBeginEventHandler.Add([this](engine::Vector3 p) { DragBeginEventHandler.Invoke(this, p); });
    provider->DragEventHandler.Add([this](engine::Vector3 p) { DraggingEventHandler.Invoke(this, p); });
    provider->DropEventHandler.Add([this](engine::Vector3 p) { DropEventHandler.Invoke(this, p); });
}

} // namespace solitaire
