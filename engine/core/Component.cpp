/*
 * Forwards name and transform to the owning game object, and ties routines to the component's
 * life: they start only while it is active and enabled, and its destructor stops those it still
 * owns. The forwarding needs `gameObject` to be set.
 */
#include "engine/core/Component.h"

#include "engine/core/EngineInternal.h"
#include "engine/core/HierarchyChanges.h"
#include "engine/core/Log.h"

namespace engine {

Component::~Component() { Routines::StopAllOwnedBy(*this); }

Transform& Component::GetTransform() const { return gameObject->GetTransform(); }

const std::string& Component::GetName() const { return gameObject->GetName(); }

void Component::SetName(std::string value) { gameObject->SetName(std::move(value)); }

void Component::SetEnabled(bool value)
{
    // Setting the same value again changes nothing and triggers no refresh.
    if (enabled == value) return;
    HierarchyChanges::Note();
    enabled = value;
    EngineAccess::RefreshState(*this);
}

bool Component::IsActiveAndEnabled() const { return enabled && !destroyed && gameObject->ActiveInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine)
{
    // An invalid routine gives an empty handle without a log line.
    if (!routine.IsValid()) return {};
    if (!IsActiveAndEnabled() || IsPendingDestroy()) {
        Log::Warning("routine not started: \"" + GetName() + "\" is inactive, disabled or being destroyed");
        return {};
    }
    return Routines::Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& routine) { Routines::Stop(routine, this); }

void Component::StopAllRoutines() { Routines::StopAllOwnedBy(*this); }

} // namespace engine
