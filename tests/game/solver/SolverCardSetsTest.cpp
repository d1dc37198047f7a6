// The card-set shortcuts of the search (a bit per card, shifted a suit at a time) against the
// card-by-card rules they stand for, on sets of every kind: empty, full, single suits and ranks,
// and pseudo-random ones with random foundations.
#include "game/logic/solver/SolverSearch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace solitaire::solver {
namespace {

std::uint64_t Bit(int card) { return std::uint64_t{1} << card; }

// The cards `card` fits on, one by one.
std::uint64_t ParentsByRule(int card)
{
    std::uint64_t parents = 0;
    for (int other = 0; other < 52; ++other) {
        const bool fits = CardIsRed(static_cast<SolverCard>(card)) != CardIsRed(static_cast<SolverCard>(other))
            && CardRank(static_cast<SolverCard>(card)) + 1 == CardRank(static_cast<SolverCard>(other));
        parents |= fits ? Bit(other) : 0;
    }
    return parents;
}

std::vector<std::uint64_t> Sets()
{
    std::vector<std::uint64_t> sets{0, AllCards, SuitLane, SuitLane << 13, SuitLane << 39, AceCards, KingCards,
                                    AllCards & ~KingCards, AllCards & ~AceCards};
    std::uint64_t x = 0x9E3779B97F4A7C15ULL;
    for (int k = 0; k < 300; ++k) {
        x = Mix(x + static_cast<std::uint64_t>(k));
        // Sparse, even and dense sets.
        sets.push_back(x & (x >> 7) & (x >> 13) & AllCards);
        sets.push_back(x & AllCards);
        sets.push_back((x | (x >> 5)) & AllCards);
    }
    return sets;
}

TEST(SolverCardSets, ParentsAreTheTwoCardsOfTheOtherColourOneRankUp)
{
    for (int card = 0; card < 52; ++card) {
        EXPECT_EQ(parentsOf.of[card], ParentsByRule(card)) << "card " << card;
    }
}

TEST(SolverCardSets, ShiftedSetsAgreeWithTheRulesCardByCard)
{
    std::uint64_t x = 0x2545F4914F6CDD1DULL;
    for (const std::uint64_t set : Sets()) {
        x = Mix(x);
        std::uint8_t found[4];
        for (int s = 0; s < 4; ++s) {
            found[s] = static_cast<std::uint8_t>((x >> (8 * s)) % 14);
        }
        std::uint64_t fitOnSome = 0;
        std::uint64_t carriers = 0;
        std::uint64_t lowerAllIn = 0;
        for (int card = 0; card < 52; ++card) {
            fitOnSome |= (ParentsByRule(card) & set) != 0 ? Bit(card) : 0;
            for (int upper = 0; upper < 52; ++upper) {
                carriers |= (set >> upper & 1) != 0 && (ParentsByRule(upper) >> card & 1) != 0 ? Bit(card) : 0;
            }
            const int suit = card / 13;
            bool all = card % 13 + 1 > found[suit]; // a card not yet home
            for (int rank = found[suit] + 1; rank < card % 13 + 1; ++rank) {
                all = all && (set >> (13 * suit + rank - 1) & 1) != 0;
            }
            lowerAllIn |= all ? Bit(card) : 0;
        }
        EXPECT_EQ(FitOnSome(set), fitOnSome) << std::hex << set;
        EXPECT_EQ(CarriersOf(set), carriers) << std::hex << set;
        EXPECT_EQ(LowerAllIn(set, found), lowerAllIn) << std::hex << set;
    }
}

} // namespace
} // namespace solitaire::solver
