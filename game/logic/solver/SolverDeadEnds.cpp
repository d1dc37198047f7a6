// Proofs of loss that see the order of the stock and the waste: under draw three, or with a
// recycle limit, a talon card is not always at hand, and one that draws can never bring to the
// waste's top, or that has nowhere to go once there, keeps the table from being won.
#include "game/logic/solver/SolverSearch.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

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
    std::int8_t pileOf[52];
    std::int8_t indexOf[52];
    std::int8_t talonAt[52];
    std::memset(pileOf, -1, sizeof pileOf);
    std::memset(talonAt, -1, sizeof talonAt);
    for (int i = 0; i < 7; ++i) {
        for (int k = 0; k < piles[i].size; ++k) {
            pileOf[piles[i].cards[k]] = static_cast<std::int8_t>(i);
            indexOf[piles[i].cards[k]] = static_cast<std::int8_t>(k);
        }
    }
    for (int j = 0; j < talonSize; ++j) {
        talonAt[talon[j]] = static_cast<std::int8_t>(j);
    }
    bool reachNow[24] = {};
    {
        std::uint8_t reach[24];
        const int n = ReachableTalon(reach);
        for (int r = 0; r < n; ++r) {
            reachNow[reach[r]] = true;
        }
    }
    bool comesOff[7][MaxPileCards + 1] = {};
    bool leaves[24] = {};
    // Whether `card` lies under the card at (i, k) for good: no card between them comes off.
    auto under = [&](SolverCard card, int i, int k) {
        if (pileOf[card] != i || indexOf[card] >= k) {
            return false;
        }
        for (int j = indexOf[card] + 1; j < k; ++j) {
            if (comesOff[i][j]) {
                return false;
            }
        }
        return true;
    };
    // Whether `card` can come free: a tableau card once the card on it comes off, a talon card
    // once it leaves; foundation cards are granted.
    auto freed = [&](SolverCard card) {
        const int p = pileOf[card];
        if (p >= 0) {
            return comesOff[p][indexOf[card] + 1];
        }
        return talonAt[card] < 0 || leaves[talonAt[card]];
    };
    const int d = rules.drawCount;
    auto endsPass = [d](int distance) { return distance >= 0 && distance % d == d - 1; };
    // Whether talon place j can come to the waste's top, by the rules above.
    auto reachable = [&](int j) {
        if (reachNow[j] || (j + 1 < talonSize && leaves[j + 1])) {
            return true;
        }
        // Walking down from j: `gone` cards in [i, j) may leave. Only the first drawCount values
        // of r and m matter, since the conditions repeat with period drawCount.
        int gone = 0;
        for (int i = j - 1; i >= 0; --i) {
            if (!leaves[i]) {
                continue;
            }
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
    // Whether `card` has a place to go or a way home, never counting on a card `blocked` names.
    auto placeFor = [&](SolverCard card, auto&& blocked) {
        const int rank = CardRank(card);
        if (rank == 13) {
            for (int j = 0; j < 7; ++j) {
                if (pileOf[card] != j && (piles[j].size == 0 || comesOff[j][0])) {
                    return true;
                }
            }
            return false;
        }
        const bool red = CardIsRed(card);
        for (int suit : {red ? 2 : 1, red ? 3 : 4}) {
            const SolverCard parent = MakeSolverCard(suit, rank + 1);
            if (!blocked(parent) && freed(parent)) {
                return true;
            }
        }
        return false;
    };
    auto homeFor = [&](SolverCard card, auto&& blocked) {
        for (int r = found[CardSuitIndex(card)] + 1; r < CardRank(card); ++r) {
            const SolverCard lower = MakeSolverCard(CardSuit(card), r);
            if (blocked(lower) || !freed(lower)) {
                return false;
            }
        }
        return true;
    };
    auto never = [](SolverCard) { return false; };
    int left = talonSize; // talon cards not known to leave, tableau cards with one under them not known to come off
    for (int i = 0; i < 7; ++i) {
        comesOff[i][piles[i].size] = true; // nothing lies on a pile's top
        left += std::max(0, piles[i].size - 1);
    }
    for (bool changed = true; changed && left > 0;) {
        changed = false;
        // Down the talon first, so that a card that leaves uncovers the one before it at once.
        for (bool more = true; more;) {
            more = false;
            for (int j = talonSize - 1; j >= 0; --j) {
                if (!leaves[j] && reachable(j) && (placeFor(talon[j], never) || homeFor(talon[j], never))) {
                    leaves[j] = true;
                    more = true;
                    changed = true;
                    --left;
                }
            }
        }
        for (int i = 0; i < 7; ++i) {
            const Pile& pile = piles[i];
            for (int k = pile.size - 1; k >= 0; --k) {
                if (comesOff[i][k]) {
                    continue;
                }
                const bool top = comesOff[i][k + 1];
                if (k < pile.down && !top) {
                    continue;
                }
                const SolverCard card = pile.cards[k];
                auto blocked = [&](SolverCard other) { return under(other, i, k); };
                if (placeFor(card, blocked) || (top && homeFor(card, blocked))) {
                    comesOff[i][k] = true;
                    changed = true;
                    left -= k > 0 ? 1 : 0;
                }
            }
        }
    }
    return left > 0;
}

} // namespace solitaire::solver
