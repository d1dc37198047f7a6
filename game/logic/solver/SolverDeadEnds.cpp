// Proofs of loss that see the order of the stock and the waste: under draw three, or with a
// recycle limit, a talon card is not always at hand, and one that draws can never bring to the
// waste's top, or that has nowhere to go once there, keeps the table from being won.
#include "game/logic/solver/SolverSearch.h"

#include <algorithm>

namespace solitaire::solver {

bool SolverSearch::StrandedWithTalon() const
{
    // The reasoning of Stranded, with talon cards no longer granted as free. A talon card is of
    // use (as a place to lay a card, or as a lower card of its suit on the way home) only once it
    // has left the talon, and it leaves only as the waste's top, with a place to go:
    // - home, once every lower card of its suit came free and went home;
    // - onto one of the two cards it fits on, once that card is a pile's top: a talon card that
    //   left, a tableau card whose upper card comes off, or a foundation card (granted);
    // - a king, into a pile that is empty or whose bottom card comes off.
    // Draws bring a card to the waste's top only when it is one ReachableTalon lists (the talon as
    // it is now, over every later pass too), or when talon cards that left first moved it there.
    // Taking the card at place p out of the talon leaves the waste ending at p, with the card
    // before it on top, and moves every later card down one place. So a card at place j comes to
    // the top only when one of these holds:
    // - the card after it left (the card before the one that leaves is the new top);
    // - r >= 1 cards before it left and a pass from the start ends on place j - r, which is
    //   drawCount - 1 past a multiple of drawCount;
    // - the card at place i < j was the last to leave, and draws from the waste's end there end
    //   on it: j - i - m is drawCount - 1 past a multiple of drawCount, where the m >= 1 cards
    //   that left between place i (that one included) and j moved it down.
    // (Being the last card needs every card after it gone, the first case.) The talon cards that
    // ever leave and the tableau cards that ever come off all lie in the least set closed under
    // these rules and those of Stranded: the first event outside it would have had all it needs
    // inside. So a talon card outside it never leaves and never goes home, and a tableau card
    // outside it, with a card under it, never comes off: either way the table is lost.
    // The tableau side is Stranded's, with talon cards granted as free only once they leave;
    // the talon's places are sets of a bit per place.
    ComingOff state;
    StartComingOff(state, AllCards & ~inTalon);
    state.left += talonSize; // talon cards not known to leave count too
    std::uint32_t reachNow = 0;
    {
        std::uint8_t reach[24];
        const int n = ReachableTalon(reach);
        for (int r = 0; r < n; ++r) {
            reachNow |= 1u << reach[r];
        }
    }
    std::uint32_t leaves = 0; // talon places whose card is known to leave
    std::int8_t placeOf[52];  // the talon place of each talon card
    for (int j = 0; j < talonSize; ++j) {
        placeOf[talon[j]] = static_cast<std::int8_t>(j);
    }
    const int d = rules.drawCount;
    std::uint32_t passEnds = 0; // distances x (up to the talon's size) with x % d == d - 1
    for (int x = d - 1; x < 32; x += d) {
        passEnds |= 1u << x;
    }
    auto endsPass = [passEnds](int distance) { return distance >= 0 && (passEnds >> distance & 1) != 0; };
    // Whether talon place j can come to the waste's top, by the rules above.
    auto reachable = [&](int j) {
        if ((reachNow >> j & 1) != 0 || (j + 1 < talonSize && (leaves >> (j + 1) & 1) != 0)) {
            return true;
        }
        // Walking down from j: `gone` cards in [i, j) may leave. Only the first drawCount values
        // of r and m matter, since the conditions repeat with period drawCount.
        int gone = 0;
        for (std::uint32_t below = leaves & ((1u << j) - 1); below != 0;) {
            const int i = 31 - std::countl_zero(below);
            below &= ~(1u << i);
            ++gone;
            for (int m = 1; m <= std::min(gone, d); ++m) {
                if (endsPass(j - i - m)) {
                    return true;
                }
            }
        }
        for (int r = 1; r <= std::min(gone, d); ++r) {
            if (endsPass(j - r)) {
                return true;
            }
        }
        return false;
    };
    // The talon cards that, once on the waste's top, have a place to go or a way home.
    auto placed = [&] {
        const std::uint64_t kings = state.bases != 0 ? KingCards : 0;
        return inTalon & (FitOnSome(state.freed) | kings | LowerAllIn(state.freed, found));
    };
    // What the talon was last found settled against: it needs another look only once more cards
    // are free or more piles can take a king.
    std::uint64_t settledFreed = ~std::uint64_t{0};
    std::uint32_t settledBases = ~0u;
    for (bool changed = state.left > 0; changed;) {
        changed = false;
        // The talon first, over again while cards leave: one that leaves can uncover others.
        for (bool more = state.freed != settledFreed || state.bases != settledBases; more;) {
            more = false;
            // Talon cards are free once they left: those that could go and have not.
            for (std::uint64_t open = placed() & ~state.freed; open != 0; open &= open - 1) {
                const int card = std::countr_zero(open);
                const int j = placeOf[card];
                if (reachable(j)) {
                    leaves |= 1u << j;
                    state.freed |= std::uint64_t{1} << card;
                    more = true;
                    changed = true;
                    if (--state.left == 0) {
                        return false;
                    }
                }
            }
            settledFreed = state.freed;
            settledBases = state.bases;
        }
        changed = TakeComingOff(state) || changed;
        if (state.left == 0) {
            return false;
        }
    }
    return state.left > 0;
}

} // namespace solitaire::solver
