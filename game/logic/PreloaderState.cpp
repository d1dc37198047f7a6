/*
 * Moves straight on to ConsentState as soon as it is entered.
 */
#include "game/logic/PreloaderState.h"

#include "game/logic/ConsentState.h"
#include "game/logic/StateMachine.h"

namespace solitaire {

void PreloaderState::OnEnter()
{
    stateMachine.SwitchTo<ConsentState>();
}

} // namespace solitaire
