#pragma once

#include "game/logic/controller/GameController.h"

namespace solitaire::testing {

// Plays the move the hint search suggests, through the game's commands; false when there is none.
bool PlayAHint(GameController& game);

} // namespace solitaire::testing
