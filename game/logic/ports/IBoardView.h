#pragma once

#include "game/logic/model/StackType.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace solitaire {

// What the game logic asks of the board: turning, moving and stopping card views by card id,
// where the piles lie, and the stock's recycle mark. Implemented by the board view.
class IBoardView {
public:
    virtual ~IBoardView() = default;

    virtual void InitializeBoard() = 0;                                       // every card view to the stock, at once
    virtual void RevealCard(int cardID) = 0;                                  // shows the card's face picture
    virtual void RotateCardToOrientation(int cardID, bool faceDown) = 0;
    virtual void MoveCardToPosition(int cardID, const engine::Vector3& position) = 0;
    virtual void StopAnimations(const std::vector<int>& cardIDs) = 0;
    virtual engine::Vector3 GetStackPosition(StackType type) = 0;             // world position of the pile's area
    // The y of the HUD's bottom line in the local frame of the pile's view.
    virtual float GetHudBottomLineInStack(StackType type) = 0;
    virtual void SetBuyStackAvailable(bool available) = 0;                   // the mark shows when false
};

} // namespace solitaire
