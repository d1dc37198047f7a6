/*
 * Hands over to the consent state within its own entry, before any update.
 */
#include "game/logic/flow/PreloaderState.h"

#include "game/logic/flow/ConsentState.h"
#include "game/logic/flow/StateMachine.h"

namespace solitaire {

void PreloaderState::OnEnter()
{
    stateMachine.SwitchTo<ConsentState>();
}

} // namespace solitaire
