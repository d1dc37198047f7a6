#pragma once

#include "game/logic/rules/MoveCommands.h"
#include "engine/core/Event.h"

#include <memory>
#include <vector>

namespace solitaire {

struct GameDataSaved;

// The command history of one game, latest on top, with the move counter and the undo flag.
// Every assignment of the counter raises MoveCountChangeEventHandler with (count, whether the
// history holds a command).
class MoveModel {
public:
    MoveModel();                                  // empty history, count 0 (raising the event)
    explicit MoveModel(const GameDataSaved& savedGame); // the record's commands, latest on top again
    MoveModel(const MoveModel& other);            // copies the commands
    MoveModel& operator=(const MoveModel& other);
    MoveModel(MoveModel&&) = default;
    MoveModel& operator=(MoveModel&&) = default;

    int MoveCount() const { return moveCount; }
    void SetMoveCount(int value);
    static engine::Event<int, bool>& MoveCountChangeEventHandler();

    std::vector<std::unique_ptr<BaseCommand>> CommandStack; // bottom first; back() is the latest
    bool UsedUndo = false;

private:
    int moveCount = 0;
};

} // namespace solitaire
