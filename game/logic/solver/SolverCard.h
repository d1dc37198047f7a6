#pragma once

#include <cstdint>

namespace solitaire {

// A card of the solver's compact copy of a game: one byte, (suit - 1) * 13 + (rank - 1), so 0..51.
// Suits are numbered as the game numbers them (1 Hearts, 2 Spades, 3 Clubs, 4 Diamonds), ranks
// 1 (ace) to 13 (king).
using SolverCard = std::uint8_t;

constexpr int SolverCardCount = 52;

namespace detail {
// Rank and suit of every card by table: the solver asks for them more than anything else.
struct SolverCardTables {
    std::uint8_t rank[256] = {};
    std::uint8_t suit[256] = {};
    constexpr SolverCardTables()
    {
        for (int card = 0; card < 52; ++card) {
            rank[card] = static_cast<std::uint8_t>(card % 13 + 1);
            suit[card] = static_cast<std::uint8_t>(card / 13 + 1);
        }
    }
};
inline constexpr SolverCardTables solverCardTables{};
} // namespace detail

constexpr SolverCard MakeSolverCard(int suit, int rank) { return static_cast<SolverCard>((suit - 1) * 13 + rank - 1); }
constexpr int CardSuit(SolverCard card) { return detail::solverCardTables.suit[card]; }      // 1..4
constexpr int CardRank(SolverCard card) { return detail::solverCardTables.rank[card]; }      // 1..13
constexpr int CardSuitIndex(SolverCard card) { return detail::solverCardTables.suit[card] - 1; } // 0..3
constexpr bool CardIsRed(SolverCard card) { return CardSuit(card) == 1 || CardSuit(card) == 4; }

// Whether `upper` may lie on `lower` in a tableau pile: other colour, one rank lower.
constexpr bool CardFitsOn(SolverCard upper, SolverCard lower)
{
    return CardIsRed(upper) != CardIsRed(lower) && CardRank(upper) + 1 == CardRank(lower);
}

// The two-character deal token of a card ("AH", "TS", "KD").
char SolverRankChar(int rank);
char SolverSuitChar(int suit);

// The pile numbers the solver reports, equal to the game's stack type values.
namespace SolverPile {
constexpr int Foundation(int suit) { return suit; } // 1..4
constexpr int Tableau(int index) { return 5 + index; } // index 0..6 -> 5..11
constexpr int Stock = 12;
constexpr int Waste = 13;
constexpr bool IsFoundation(int pile) { return pile >= 1 && pile <= 4; }
constexpr bool IsTableau(int pile) { return pile >= 5 && pile <= 11; }
} // namespace SolverPile

} // namespace solitaire
