#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace solitaire {

// The four card suits; hearts and diamonds are red. 0 is no suit.
enum class Suit : std::int32_t {
    None = 0,
    Hearts = 1,
    Spades = 2,
    Clubs = 3,
    Diamonds = 4,
};

// "Hearts", "Spades", "Clubs", "Diamonds"; "" for any other value.
std::string_view SuitName(Suit suit);
// The suit of one of the four names; none for any other text.
std::optional<Suit> SuitFromName(std::string_view name);

} // namespace solitaire
