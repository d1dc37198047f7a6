#pragma once

#include "game/logic/model/Suit.h"

#include <string>

namespace solitaire {

class StackModel;

// One card. Its id is its index in the game's card list (the deal order), which also indexes the
// card views; `stack` names the pile that holds it and is kept in step by StackModel.
class CardModel {
public:
    CardModel() = default;
    CardModel(int value, solitaire::Suit suit) : Suit(suit), Value(value) {} // face down, in no pile

    // The value text ("A", "2".."10", "J", "Q", "K"), a blank and the suit's name: "10 Clubs".
    std::string Name() const;
    // Higher value first: -1 when this card is higher, 1 when lower (or there is no other), 0 when equal.
    int CompareTo(const CardModel* other) const;
    // A face-down card of the same suit and value, in no pile and in no card list.
    CardModel Clone() const { return CardModel(Value, Suit); }

    solitaire::Suit Suit = solitaire::Suit::None;
    int Value = 0;                // 1 ace .. 13 king
    bool IsFacedDown = true;
    StackModel* stack = nullptr;  // the pile that holds the card; never owned
    int Id = -1;                  // index in its game's card list; -1 outside one
};

} // namespace solitaire
