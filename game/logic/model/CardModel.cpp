/*
 * Builds a card's display text and orders cards by value alone, ignoring the suit.
 */
#include "game/logic/model/CardModel.h"

namespace solitaire {

std::string CardModel::Name() const
{
    std::string value;
    switch (Value) {
    case 1: value = "A"; break;
    case 11: value = "J"; break;
    case 12: value = "Q"; break;
    case 13: value = "K"; break;
    default: value = std::to_string(Value); break;
    }
    return value + " " + std::string(SuitName(Suit));
}

int CardModel::CompareTo(const CardModel* other) const
{
    if (!other) return 1;
    // A king (13) against a queen (12) gives -1, so an ascending sort starts with the kings.
    if (Value > other->Value) return -1;
    if (Value < other->Value) return 1;
    return 0;
}

} // namespace solitaire
