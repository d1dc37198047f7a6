#pragma once

// Works out which cards a suggested move carries and where each would land, and hands both to
// the board's preview. Made per hint over the current game; changes nothing.

#include "game/logic/model/StackType.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace solitaire {

class CardModel;
class GameModel;

class HintMoveRenderer {
public:
    explicit HintMoveRenderer(const GameModel& data) : context(data) {}

    struct Preview {
        std::vector<int> cardIds;
        std::vector<engine::Vector3> positions;
        StackType target = StackType::None;
    };
    // The cards and landing places of the move (a draw for the waste, a recycle for the stock).
    Preview Plan(const CardModel* firstCardToMove, StackType targetType) const;
    void Show(const CardModel* firstCardToMove, StackType targetType) const; // plans and previews

private:
    const GameModel& context;
};

} // namespace solitaire
