#pragma once

// Pointer handler interfaces. A component that derives from one of them receives that event when
// the pointer's target is its object or a child of it (the nearest enabled handler up the parent
// chain wins). Disabled components and inactive objects receive nothing.
//
// A gesture: press -> (click, when released over the pressed object without a drag) -> release;
// once the pointer moves `PointerInput::dragThreshold` pixels from the press with a drag handler
// present: begin drag -> drag (each move) -> end drag, and no click. The release still goes to the
// pressed object, with `dragging` set when a drag took place.

namespace engine {

struct PointerEventData;

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
