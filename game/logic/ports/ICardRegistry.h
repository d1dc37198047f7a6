#pragma once

#include <vector>

namespace solitaire {

class CardModel;

// The card views' side of the card list: told the game's 52 cards (index = card id) whenever a
// game is dealt or restored, so it can build one view per card. Implemented by the card manager.
class ICardRegistry {
public:
    virtual ~ICardRegistry() = default;
    virtual void LinkCards(const std::vector<CardModel*>& cards) = 0;
};

} // namespace solitaire
