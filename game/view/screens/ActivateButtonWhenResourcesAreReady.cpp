/*
 * Disables the assigned button in Start and enables it again from a routine once the frame ends;
 * with no button set, no routine is started.
 */
#include "game/view/screens/ActivateButtonWhenResourcesAreReady.h"

#include "engine/ui/Button.h"

namespace solitaire {

void ActivateButtonWhenResourcesAreReady::Start()
{
    if (!MiniStoreButton) return;
    MiniStoreButton->SetInteractable(false);
    StartRoutine(EnableAtEndOfFrame());
}

engine::Routine ActivateButtonWhenResourcesAreReady::EnableAtEndOfFrame()
{
    co_await engine::EndOfFrame{};
    if (MiniStoreButton) MiniStoreButton->SetInteractable(true);
}

} // namespace solitaire
