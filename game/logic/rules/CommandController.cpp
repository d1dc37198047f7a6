/*
 * Runs commands against the game and keeps them on the history in moveData, from which undo takes
 * the latest back off. Both directions refuse to act without game data.
 */
#include "game/logic/rules/CommandController.h"

#include "game/logic/controller/GameController.h"
#include "game/logic/ports/SoundType.h"
#include "korvet/core/data/JsonNumbers.h"
#include "korvet/core/logging/Logger.h"

namespace solitaire {

CommandController& CommandController::Instance()
{
    return GameController::Instance().Commands();
}

bool CommandController::DoCommand(std::unique_ptr<BaseCommand> command)
{
    if (!command || !game.GameData()) return false;
    if (!command->CanDo(game)) {
        korvet::Logger::LogWarningFormat("{0} cannot act on the table as it is; not run", command->TypeName());
        return false;
    }
    // Taken before the move below leaves command null; the object itself stays where it is on the
    // heap, so the reference holds while the history grows.
    BaseCommand& running = *command;
    moveData.CommandStack.push_back(std::move(command));
    running._Do(game);
    moveData.SetMoveCount(korvet::SaturatingAdd(moveData.MoveCount(), 1));
    if (MoveDoneEventHandler) MoveDoneEventHandler->Invoke();
    return true;
}

bool CommandController::UndoLastCommand()
{
    if (!CanUndoCommand() || !game.GameData()) return false;
    // Off the history before its undo runs, and owned here until the function returns.
    std::unique_ptr<BaseCommand> command = std::move(moveData.CommandStack.back());
    moveData.CommandStack.pop_back();
    command->_Undo(game);
    moveData.SetMoveCount(korvet::SaturatingAdd(moveData.MoveCount(), 1));
    moveData.UsedUndo = true;
    game.PlaySound(SoundType::UNDO);
    UndoDoneEventHandler.Invoke();
    return true;
}

} // namespace solitaire
