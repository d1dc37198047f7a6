/*
 * Keeps one registered clock, made on first request, that passes frame seconds to its event's
 * listeners and unregisters itself when destroyed.
 */
#include "game/logic/rules/TimeClock.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace solitaire {

TimeClock& TimeClock::Instance()
{
    if (!instance) {
        engine::GameObject& object = engine::GameObject::Create("TimeClock");
        TimeClock& clock = object.AddComponent<TimeClock>();
        // Awake may have registered the clock already, so this fills only an empty pointer.
        if (!instance) instance = &clock;
    }
    return *instance;
}

void TimeClock::Awake()
{
    if (!instance) instance = this;
}

void TimeClock::Update()
{
    if (!TimeChangeEventHandler.IsEmpty()) {
        TimeChangeEventHandler.Invoke(engine::Time::DeltaTime());
    }
}

void TimeClock::OnDestroy()
{
    TimeChangeEventHandler.Clear();
    if (instance == this) instance = nullptr;
}

} // namespace solitaire
