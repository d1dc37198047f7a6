#pragma once

#include "game/logic/model/MoveType.h"
#include "game/logic/model/StackType.h"

#include <optional>

namespace solitaire {

class CardModel;
class GameModel;

// The rules of play that read a game and change nothing: move classes, draw size, recycling,
// and the order in which tapped cards, the magic move and the automatic finish find a target.
struct MoveUtility {
    struct WizardMove {
        CardModel* card = nullptr; // a face-down tableau card
        StackType target = StackType::None;
    };

    static MoveType MoveTypeForStacks(StackType sourceStackType, StackType targetStackType, bool wizardMove);

    // Cards one draw takes: min(stock size, 3 in draw-three games, else 1).
    static int DrawCount(const GameModel& game);
    // Whether the waste may be turned back into the stock: always with standard scoring; with
    // Vegas scoring while fewer than 2 recycles were made in draw three, never in draw one.
    static bool CanRebuildBuyStack(const GameModel* game); // true when there is no game

    // Where a tapped card goes: its own foundation when it fits there, else the first of S1 to S7
    // that takes it; none when the card cannot be picked up or fits nowhere. (A tapped stock
    // card draws instead.)
    static std::optional<StackType> AutoPlayTarget(const GameModel& game, const CardModel& card);
    // The magic move: the first face-down tableau card (S1 to S7, each from the bottom up) that
    // S1 to S7 or a foundation accepts, with that pile; none when no face-down card fits anywhere.
    static std::optional<WizardMove> FindWizardMove(const GameModel& game);
    // The automatic finish may start: stock and waste empty, every tableau card face up, not won.
    static bool CanAutoCompleteGame(const GameModel& game);
};

} // namespace solitaire
