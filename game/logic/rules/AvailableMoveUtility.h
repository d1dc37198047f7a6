#pragma once

#include "game/logic/model/StackType.h"

#include <optional>

namespace solitaire {

class CardModel;
class GameModel;

// Is there a useful move in the game, and which? Six strategies in a fixed order, the first that
// finds a move decides; nothing is played ahead except following the stock through its draws.
// A game is blocked exactly when CheckAvailableMove finds nothing. Reads the game only.
//
// The answer names a card (moved with every card above it) and a target: a tableau pile; a
// foundation, always reported as Hearts and meaning the card's own suit foundation; Discard with
// no card (draw); Buy with no card (turn the waste over).
struct AvailableMoveUtility {
    using Strategy = bool (*)(const GameModel&, CardModel*&, std::optional<StackType>&);

    static bool CheckAvailableMove(const GameModel& game, CardModel*& firstCardToMove, std::optional<StackType>& targetType);

    static bool CheckAvailableMoveToFreeHiddenCard(const GameModel& game, CardModel*& firstCardToMove,
                                                   std::optional<StackType>& targetType);
    static bool CheckAvailableMoveToFreePile(const GameModel& game, CardModel*& firstCardToMove,
                                             std::optional<StackType>& targetType);
    static bool CheckAvailableMoveToMoveDiscardTopCard(const GameModel& game, CardModel*& firstCardToMove,
                                                       std::optional<StackType>& targetType);
    static bool CheckAvailableMoveToMoveTopCardToFondations(const GameModel& game, CardModel*& firstCardToMove,
                                                            std::optional<StackType>& targetType);
    static bool CheckAvailableMoveToMoveCardToPileToFreeCardToSuit(const GameModel& game, CardModel*& firstCardToMove,
                                                                   std::optional<StackType>& targetType);
    static bool CheckAvailableMoveToMoveFromAccessibleCardInDiscardAndBuyDraw(const GameModel& game,
                                                                              CardModel*& firstCardToMove,
                                                                              std::optional<StackType>& targetType);

    // Where the card could go now (foundations Hearts to Diamonds, then S1 to S7), or none. A card
    // in the stock or the waste is tested as a hint, so it need not be on top of its pile.
    static std::optional<StackType> CanMoveCard(const GameModel& game, const CardModel& card);
};

} // namespace solitaire
