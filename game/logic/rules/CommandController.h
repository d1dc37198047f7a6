#pragma once

#include "game/logic/model/MoveModel.h"
#include "engine/core/Event.h"

#include <memory>

namespace solitaire {

class GameController;

// Runs the commands of one game on its controller, keeps them for undo (no depth limit, no redo)
// and counts every command and every undo as a move. Instance() is the program's game's.
class CommandController {
public:
    explicit CommandController(GameController& game) : game(game) {}
    CommandController(const CommandController&) = delete;
    CommandController& operator=(const CommandController&) = delete;

    static CommandController& Instance(); // the program's game controller's

    MoveModel& MoveData() { return moveData; }
    const MoveModel& MoveData() const { return moveData; }
    void SetMoveData(MoveModel model) { moveData = std::move(model); }

    // Pushes and runs the command, counts a move and raises MoveDoneEventHandler. A command that
    // cannot act on the table as it is (CanDo false) is dropped: false, nothing changes.
    bool DoCommand(std::unique_ptr<BaseCommand> command);
    // Undoes the latest command, counts a move, sets UsedUndo, plays UNDO and raises
    // UndoDoneEventHandler; with an empty history nothing happens (false).
    bool UndoLastCommand();
    bool CanUndoCommand() const { return !moveData.CommandStack.empty(); }

    // Replaced with a fresh event when the game controller initializes.
    std::unique_ptr<engine::Event<>> MoveDoneEventHandler = std::make_unique<engine::Event<>>();
    engine::Event<> UndoDoneEventHandler;

private:
    GameController& game;
    MoveModel moveData;
};

} // namespace solitaire
