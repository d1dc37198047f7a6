/*
 * Holds the undo history as owned commands, so copying a model clones each command instead of
 * sharing it. The constructors from nothing and from a record announce their count through
 * SetMoveCount; copies and moves carry the count over silently.
 */
#include "game/logic/model/MoveModel.h"

#include "game/logic/save/GameDataSaved.h"

namespace solitaire {

MoveModel::MoveModel()
{
    SetMoveCount(0);
}

MoveModel::MoveModel(const GameDataSaved& savedGame)
{
    // The record lists the latest command first.
    for (auto it = savedGame.moves.rbegin(); it != savedGame.moves.rend(); ++it) {
        // Read backwards: a record of third, second, first becomes first, second, third, with the
        // third at back().
        if (*it) CommandStack.push_back((*it)->Clone());
    }
    // Set after the commands are in, because the event also tells whether the history is empty.
    SetMoveCount(savedGame.movesCount);
    UsedUndo = savedGame.usedUndo;
}

MoveModel::MoveModel(const MoveModel& other) : UsedUndo(other.UsedUndo), moveCount(other.moveCount)
{
    CommandStack.reserve(other.CommandStack.size());
    for (const auto& command : other.CommandStack) CommandStack.push_back(command->Clone());
}

MoveModel& MoveModel::operator=(const MoveModel& other)
{
    if (this != &other) {
        // Cloning into a temporary first keeps the present history intact if a clone throws.
        MoveModel copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void MoveModel::SetMoveCount(int value)
{
    moveCount = value;
    MoveCountChangeEventHandler().Invoke(value, !CommandStack.empty());
}

engine::Event<int, bool>& MoveModel::MoveCountChangeEventHandler()
{
    static engine::Event<int, bool> event;
    return event;
}

} // namespace solitaire
