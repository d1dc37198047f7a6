// The part of the stranded-card check that sees the order of the stock and the waste: under draw
// three, or with a recycle limit, a talon card is not always at hand, and one that draws can never
// bring to the waste's top, or that has nowhere to go once there, keeps the table from being won.
#include "game/logic/solver/SolverSearch.h"

#include <algorithm>
#include <bit>

namespace solitaire::solver {

// A talon card is of use (as a place to lay a card, or as a lower card of its suit on the way
// home) only once it has left the talon, and it leaves only as the waste's top, with a place to go:
// - home, once every lower card of its suit came free and went home;
// - onto one of the two cards it fits on, once that card is a pile's top: a talon card that left,
//   a tableau card whose upper card comes off, or a foundation card (granted, as in Stranded);
// - a king, into a pile that is empty or whose bottom card comes off.
// Draws bring a card to the waste's top only when it is one ReachableTalon lists (the talon as it
// is now, over every later pass too), or when talon cards that left first moved it there. Taking
// the card at place p out of the talon leaves the waste ending at p, with the card before it on
// top, and moves every later card down one place. So a card at place j comes to the top only when
// one of these holds:
// - the card after it left (the card before the one that leaves is the new top; being the last
//   card needs every card after it gone, so this too);
// - r >= 1 cards before it left and a pass from the start ends on place j - r, which is
//   drawCount - 1 past a multiple of drawCount;
// - the card at place i < j was the last to leave, and draws from the waste's end there end on
//   it: j - i - m is drawCount - 1 past a multiple of drawCount, where the m >= 1 cards that left
//   from place i (that one included) up to j moved it down.
// Stranded closes the talon cards that leave under these rules together with the tableau cards
// that come off: the first event outside that least set would have had all it needs inside it.
SolverSearch::TalonExits SolverSearch::TalonExitsNow() const
{
    TalonExits exits;
    std::uint8_t reach[24];
    const int n = ReachableTalon(reach);
    for (int r = 0; r < n; ++r) {
        exits.reach |= 1u << reach[r];
    }
    return exits;
}

bool SolverSearch::TalonComesUp(const TalonExits& exits, int j) const
{
    if ((exits.reach >> j & 1) != 0 || (exits.leaves >> (j + 1) & 1) != 0) {
        return true;
    }
    const int d = rules.drawCount;
    auto endsPass = [d](int distance) { return distance >= 0 && distance % d == d - 1; };
    std::uint32_t before = exits.leaves & ((1u << j) - 1);
    const int gone = std::popcount(before);
    if (gone == 0) {
        return false;
    }
    if (gone >= d) {
        return true; // r = 1 .. drawCount covers every place modulo drawCount
    }
    for (int r = 1; r <= gone; ++r) {
        if (endsPass(j - r)) {
            return true;
        }
    }
    // The places that may leave below j, from the highest down; m counts up to those from i on.
    for (int m = 1; before != 0; ++m) {
        const int i = 31 - std::countl_zero(before);
        before &= ~(1u << i);
        for (int k = 1; k <= m; ++k) {
            if (endsPass(j - i - k)) {
                return true;
            }
        }
    }
    return false;
}

bool SolverSearch::LeaveTalon(TalonExits& exits, std::uint64_t& freed, std::uint32_t bases, int& left) const
{
    bool changed = false;
    // Down the talon, again while a card leaves: one that leaves brings up the one before it.
    for (bool more = true; more;) {
        more = false;
        for (int j = talonSize - 1; j >= 0; --j) {
            if ((exits.leaves >> j & 1) != 0 || !TalonComesUp(exits, j)) {
                continue;
            }
            const SolverCard card = talon[j];
            const int rank = CardRank(card);
            bool can = false;
            if (rank == 13) {
                can = bases != 0;
            } else {
                const bool red = CardIsRed(card);
                const std::uint64_t parents = std::uint64_t{1} << MakeSolverCard(red ? 2 : 1, rank + 1)
                    | std::uint64_t{1} << MakeSolverCard(red ? 3 : 4, rank + 1);
                can = (freed & parents) != 0;
            }
            if (!can) {
                const int suit = CardSuitIndex(card);
                const std::uint64_t lower = ((std::uint64_t{1} << (rank - 1)) - (std::uint64_t{1} << found[suit])) << (13 * suit);
                can = (freed & lower) == lower;
            }
            if (can) {
                exits.leaves |= 1u << j;
                freed |= std::uint64_t{1} << card;
                --left;
                more = true;
                changed = true;
            }
        }
    }
    return changed;
}

} // namespace solitaire::solver
