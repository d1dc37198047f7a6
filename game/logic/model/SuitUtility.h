#pragma once

#include "game/logic/model/StackType.h"
#include "game/logic/model/Suit.h"

namespace solitaire {

// Rank bounds and colour rules of the suits.
struct SuitUtility {
    static constexpr int MinRank = 1;  // ace
    static constexpr int MaxRank = 13; // king

    static constexpr bool IsRed(Suit suit) { return suit == Suit::Hearts || suit == Suit::Diamonds; }
    // With s1 red: whether s2 is black; otherwise whether s2 is red (so a suit of no colour
    // counts as black for s1 and as "not red" for s2).
    static bool AreSuitDifferentColor(Suit s1, Suit s2);
    // The foundation of a suit; any value other than Spades, Clubs or Diamonds gives Hearts.
    static StackType ToFondation(Suit suit);
};

} // namespace solitaire
