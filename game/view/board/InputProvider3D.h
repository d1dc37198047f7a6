#pragma once

// Turns the pointer events on a card or pile area into press, release, tap and drag events,
// gated by `clickable` and `draggable`. Positions are the pointer's screen position in pixels
// (z 0). Holds no gesture state: the pointer event system owns it.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/input/PointerHandlers.h"
#include "engine/math/Vector3.h"

namespace solitaire {

class InputProvider3D : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
public:
    engine::Event<> ClicEventHandler;
    engine::Event<> ClicDownEventHandler;
    engine::Event<> ClicUpEventHandler;
    engine::Event<engine::Vector3> DragBeginEventHandler;
    engine::Event<engine::Vector3> DragEventHandler;
    engine::Event<engine::Vector3> DropEventHandler;
    bool draggable = true;
    bool clickable = true;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

private:
    // A release over this provider's object raises its release; over another provider's object
    // that one's (once, by its own switches).
    void HandleRelease(engine::PointerEventData& eventData, int round);
};

} // namespace solitaire
