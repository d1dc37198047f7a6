#pragma once

// Forwards the pointer events of its object to listeners added from code, per kind of event
// (for controls that act while held: press starts, release stops).

#include "engine/core/Component.h"
#include "engine/input/PointerHandlers.h"

#include <functional>
#include <vector>

namespace engine {

enum class EventTriggerType { PointerDown, PointerUp, PointerClick };

class EventTrigger : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    using Callback = std::function<void(PointerEventData&)>;

    struct Entry {
        EventTriggerType eventID;
        Callback callback;
    };
    std::vector<Entry> triggers;            // run in the order added

    void AddListener(EventTriggerType type, Callback callback) { triggers.push_back({type, std::move(callback)}); }

    void OnPointerDown(PointerEventData& eventData) override { Run(EventTriggerType::PointerDown, eventData); }
    void OnPointerUp(PointerEventData& eventData) override { Run(EventTriggerType::PointerUp, eventData); }
    void OnPointerClick(PointerEventData& eventData) override { Run(EventTriggerType::PointerClick, eventData); }

private:
    void Run(EventTriggerType type, PointerEventData& eventData);
};

} // namespace engine
