#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace solitaire {

// The thirteen piles of a game: a foundation per suit (its value is the suit's value), the seven
// tableau piles, the stock (Buy) and the waste (Discard). 0 is not used.
enum class StackType : std::int32_t {
    None = 0,
    Hearts = 1,
    Spades = 2,
    Clubs = 3,
    Diamonds = 4,
    S1 = 5,
    S2 = 6,
    S3 = 7,
    S4 = 8,
    S5 = 9,
    S6 = 10,
    S7 = 11,
    Buy = 12,
    Discard = 13,
};

constexpr int StackTypeSlots = 14; // arrays indexed by StackType value (slot 0 unused)

constexpr int ToIndex(StackType type) { return static_cast<int>(type); }
constexpr bool IsValidStackType(int value) { return value >= 1 && value <= 13; }

// The enumeration's member name ("S3", "Buy"); "" for a value outside 1..13.
std::string_view StackTypeName(StackType type);
// The stack type of a member name; none for any other text.
std::optional<StackType> StackTypeFromName(std::string_view name);

} // namespace solitaire
