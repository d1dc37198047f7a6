/*
 * Converts suits and pile types to and from their names, and answers the colour and foundation
 * questions of a suit. The name lookups index tables by enumeration value, and the reverse lookups
 * search the same tables.
 */
#include "game/logic/model/Suit.h"

#include "game/logic/model/StackType.h"
#include "game/logic/model/SuitUtility.h"

#include <array>

namespace solitaire {

namespace {
constexpr std::array<std::string_view, 5> suitNames = {"", "Hearts", "Spades", "Clubs", "Diamonds"};
// The position in the table is the StackType value, so the order here must follow the enumeration:
// S3 is 7 and sits in slot 7.
constexpr std::array<std::string_view, 14> stackNames = {"",   "Hearts", "Spades", "Clubs", "Diamonds",
                                                         "S1", "S2",     "S3",     "S4",    "S5",
                                                         "S6", "S7",     "Buy",    "Discard"};
} // namespace

std::string_view SuitName(Suit suit)
{
    const int value = static_cast<int>(suit);
    return value >= 1 && value <= 4 ? suitNames[value] : std::string_view();
}

std::optional<Suit> SuitFromName(std::string_view name)
{
    // Starting at 1 keeps slot 0, the place of None, out of the search.
    for (int value = 1; value <= 4; ++value) {
        if (suitNames[value] == name) return static_cast<Suit>(value);
    }
    return std::nullopt;
}

std::string_view StackTypeName(StackType type)
{
    const int value = static_cast<int>(type);
    return IsValidStackType(value) ? stackNames[value] : std::string_view();
}

std::optional<StackType> StackTypeFromName(std::string_view name)
{
    for (int value = 1; value <= 13; ++value) {
        if (stackNames[value] == name) return static_cast<StackType>(value);
    }
    return std::nullopt;
}

bool SuitUtility::AreSuitDifferentColor(Suit s1, Suit s2)
{
    if (s1 == Suit::Diamonds || s1 == Suit::Hearts) return s2 == Suit::Spades || s2 == Suit::Clubs;
    return s2 == Suit::Diamonds || s2 == Suit::Hearts;
}

StackType SuitUtility::ToFondation(Suit suit)
{
    // The result always names a real pile, so it can go straight to a stack lookup.
    switch (suit) {
    case Suit::Spades: return StackType::Spades;
    case Suit::Clubs: return StackType::Clubs;
    case Suit::Diamonds: return StackType::Diamonds;
    default: return StackType::Hearts;
    }
}

} // namespace solitaire
