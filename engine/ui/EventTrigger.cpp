#include "engine/ui/EventTrigger.h"

namespace engine {

void EventTrigger::Run(EventTriggerType type, PointerEventData& eventData)
{
    // A listener may add entries; those wait for the next event.
    const std::vector<Entry> entries = triggers;
    for (const Entry& entry : entries) {
        if (entry.eventID == type && entry.callback)
            entry.callback(eventData);
    }
}

} // namespace engine
