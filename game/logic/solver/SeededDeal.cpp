/*
 * Turns a seed into a reproducible deal: one random stream picks cards out of an ordered deck
 * until none are left. The same seed gives the same deal only while the mixing steps, the deck
 * order and the number of draws stay unchanged.
 */
#include "game/logic/solver/SeededDeal.h"

#include "game/logic/solver/SolverLayout.h"

#include <vector>

namespace solitaire {

std::uint64_t SeededRandom::Next()
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int SeededRandom::Below(int bound)
{
    // Rejection keeps every value equally likely.
    const std::uint64_t range = static_cast<std::uint64_t>(bound);
    // This is a multiple of the range, so each remainder is equally frequent below it; for 52,
    // only the top 16 values are drawn again.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    std::uint64_t value;
    do {
        value = Next();
    } while (value >= limit);
    return static_cast<int>(value % range);
}

std::array<SolverCard, 52> SeededDealCards(std::uint64_t seed)
{
    std::vector<SolverCard> remaining;
    for (int suit : {1, 2, 3, 4}) {
        for (int rank = 1; rank <= 13; ++rank) {
            remaining.push_back(MakeSolverCard(suit, rank));
        }
    }
    SeededRandom random(seed);
    std::array<SolverCard, 52> cards{};
    for (std::size_t k = 0; k < cards.size(); ++k) {
        const int pick = random.Below(static_cast<int>(remaining.size()));
        cards[k] = remaining[pick];
        // Erasing keeps the rest in order, which later picks depend on.
        remaining.erase(remaining.begin() + pick);
    }
    return cards;
}

std::string SeededDealText(std::uint64_t seed)
{
    return SolverLayout::DealText(SeededDealCards(seed));
}

} // namespace solitaire
