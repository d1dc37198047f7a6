#pragma once

#include "game/logic/controller/GameController.h"
#include "game/logic/solver/SolverAction.h"
#include "game/logic/solver/SolverLayout.h"
#include "game/logic/solver/SolverRules.h"

#include <memory>
#include <string>

namespace solitaire::testing {

// A headless game of the game's own model and commands, dealt from a deal text, that plays solver
// actions as the player's commands and reads its table back as a SolverLayout.
class GameReplay {
public:
    GameReplay(const std::string& deal, const SolverRules& rules);

    GameController& Controller() { return *controller; }
    GameModel& Model() { return *controller->GameData(); }

    // The game's table as the solver sees it.
    SolverLayout Layout() const;
    // Runs the action as a command through the command controller; "" when it ran, else why not.
    std::string Play(const SolverAction& action);
    // Every card on its foundation.
    bool AllHome() const;

private:
    std::unique_ptr<GameController> controller;
};

} // namespace solitaire::testing
