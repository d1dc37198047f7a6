#include "game/logic/solver/SolverSearch.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <initializer_list>

namespace solitaire::solver {

bool SolverSearch::IsSafeHome(SolverCard card) const
{
    // Safe when no card that could still want to lie on it is out of its foundation: both cards
    // of the other colour one rank lower are home, and so is the other same-colour card two lower.
    const int rank = CardRank(card);
    if (rank <= 2) {
        return true;
    }
    const int suit = CardSuitIndex(card); // 0 H, 1 S, 2 C, 3 D
    const bool red = suit == 0 || suit == 3;
    const int other1 = red ? 1 : 0;
    const int other2 = red ? 2 : 3;
    const int twin = 3 - suit; // H<->D, S<->C
    return found[other1] >= rank - 1 && found[other2] >= rank - 1 && found[twin] >= rank - 2;
}

void SolverSearch::PlaySafeMoves()
{
    // The pile whose top card is the next card of `suit` to go home, as a bit, or none.
    auto homeTop = [&](int suit) {
        if (found[suit] == 13) {
            return 0u;
        }
        const SolverCard next = MakeSolverCard(suit + 1, found[suit] + 1);
        const int p = cardPile[next];
        return p >= 0 && cardIndex[next] == piles[p].size - 1 ? 1u << p : 0u;
    };
    for (bool progress = true; progress;) {
        progress = false;
        // Each pile once, in order, whose top card can go home: those are the next cards of their
        // suits, and one going home makes the next of its suit another pile's top at most.
        std::uint32_t tops = homeTop(0) | homeTop(1) | homeTop(2) | homeTop(3);
        while (tops != 0) {
            const int i = std::countr_zero(tops);
            tops &= tops - 1;
            const SolverCard top = piles[i].cards[piles[i].size - 1];
            if (CanGoHome(top) && IsSafeHome(top)) {
                Apply(Part{TableauToFoundation, static_cast<std::uint8_t>(i), 0, 0});
                progress = true;
                tops |= homeTop(CardSuitIndex(top)) & ~((2u << i) - 1); // later piles only
            }
        }
        // From the talon only in draw one: there taking a card out never changes which of the
        // other cards later draws reach. With free recycling every talon card counts.
        if (drawOneFree) {
            for (int suit = 0; suit < 4; ++suit) {
                if (found[suit] == 13) {
                    continue;
                }
                const SolverCard next = MakeSolverCard(suit + 1, found[suit] + 1);
                if ((inTalon >> next & 1) && IsSafeHome(next)) {
                    const int j = static_cast<int>(std::find(talon, talon + talonSize, next) - talon);
                    Apply(Part{TalonToFoundation, 0, 0, static_cast<std::uint8_t>(j)});
                    progress = true;
                }
            }
        } else if (rules.drawCount == 1 && pos > 0 && CanGoHome(talon[pos - 1]) && IsSafeHome(talon[pos - 1])) {
            Apply(Part{TalonToFoundation, 0, 0, static_cast<std::uint8_t>(pos - 1)});
            progress = true;
        }
    }
}

bool SolverSearch::Deadlocked() const
{
    // Every card has to leave its pile to go home, and the cards that can leave a pile only as the
    // base of a run, the gates (face-down cards and each pile's lowest face-up card), leave only
    // in one of three ways: home, once every lower card of their suit is home; onto one of the two
    // cards they fit on, once that card is a pile's top; or, a king, into an empty pile, which
    // needs another pile that is empty or all of whose gates leave. A card under gates is home or
    // a pile's top only after those gates left. Which gates could ever leave, granting every such
    // condition that might hold (every card outside the gates can be a pile's top, every pile
    // whose gates can leave can be emptied), is the least set closed under these rules; a gate
    // outside it never leaves, so the table is lost. What moves change only ever helps gates, so
    // a table that passes at the start passes everywhere in its search.
    const std::int8_t (&pileOf)[52] = cardPile;
    const std::int8_t (&indexOf)[52] = cardIndex;
    auto gateTop = [&](int i) { return std::min<int>(piles[i].down, piles[i].size - 1); };
    // leaves[i][k]: gate k of pile i can leave.
    bool leaves[7][MaxPileCards] = {};
    // Whether every gate above index `below` of pile `i` can leave.
    auto uncovered = [&](int i, int below) {
        for (int k = below + 1; k <= gateTop(i); ++k) {
            if (!leaves[i][k]) {
                return false;
            }
        }
        return true;
    };
    // Whether `card` can come free: home or anywhere outside the tableau counts as free.
    auto freed = [&](SolverCard card) {
        const int p = pileOf[card];
        return p < 0 || indexOf[card] > gateTop(p) || uncovered(p, indexOf[card]);
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (int i = 0; i < 7; ++i) {
            for (int k = gateTop(i); k >= 0; --k) {
                if (leaves[i][k]) {
                    continue;
                }
                const SolverCard card = piles[i].cards[k];
                const int rank = CardRank(card);
                // A king leaves onto nothing but an empty pile: one that is empty, or another pile
                // all of whose gates can leave.
                bool can = false;
                if (rank == 13) {
                    for (int j = 0; j < 7 && !can; ++j) {
                        can = j != i && (piles[j].size == 0 || uncovered(j, -1));
                    }
                }
                if (!can) {
                    bool home = true;
                    for (int r = found[CardSuitIndex(card)] + 1; r < rank && home; ++r) {
                        const SolverCard lower = MakeSolverCard(CardSuit(card), r);
                        home = (pileOf[lower] != i || indexOf[lower] > k) && freed(lower);
                    }
                    const bool red = CardIsRed(card);
                    auto onto = [&](SolverCard parent) {
                        return (pileOf[parent] != i || indexOf[parent] > k) && freed(parent);
                    };
                    can = can || home
                        || (rank < 13 && (onto(MakeSolverCard(red ? 2 : 1, rank + 1)) || onto(MakeSolverCard(red ? 3 : 4, rank + 1))));
                }
                if (can) {
                    leaves[i][k] = true;
                    changed = true;
                }
            }
        }
    }
    for (int i = 0; i < 7; ++i) {
        for (int k = 0; k <= gateTop(i); ++k) {
            if (!leaves[i][k]) {
                return true;
            }
        }
    }
    return false;
}

bool SolverSearch::Stranded() const
{
    // Every card goes home, so every tableau card has to come off the card under it once, to free
    // that card. A card comes off only as the lowest card of a moved run or when it goes home
    // (riding on a lower card's run it stays on the same card), which it can only do:
    // - face up, or as a pile's top (to be turned over);
    // - home, as a pile's top, once every lower card of its suit came free and went home first;
    // - onto one of the two cards it fits on, once that card is a pile's top somewhere;
    // - a king, into an empty pile: one that is empty or whose bottom card comes off.
    // A card comes free when it is not in the tableau (talon and foundation cards are granted
    // that) or the card on it comes off. A card under the one that is to come off can do neither
    // before, unless a card between them comes off first, carrying the upper one away. Granting
    // every such condition that might hold, the cards that can come off are the least set closed
    // under these rules; a card outside it, with a card under it, keeps the table from being won.
    // The check runs in rounds over sets with a bit per card (see ComingOff).
    ComingOff state;
    StartComingOff(state, AllCards);
    while (state.left > 0 && TakeComingOff(state)) {
    }
    return state.left > 0;
}

void SolverSearch::StartComingOff(ComingOff& state, std::uint64_t granted) const
{
    state.bases = 0;
    state.freed = granted;
    state.tableau = 0;
    state.faceUp = 0;
    state.taken = 0;
    state.left = 0;
    for (int i = 0; i < 7; ++i) {
        const Pile& pile = piles[i];
        state.off[i] = 1u << pile.size;
        if (pile.size == 0) {
            state.bases |= 1u << i;
            continue;
        }
        state.tableau |= pileBelow[i][pile.size];
        state.faceUp |= pileBelow[i][pile.size] & ~pileBelow[i][pile.down];
        state.freed = (state.freed & ~pileBelow[i][pile.size]) | std::uint64_t{1} << pile.cards[pile.size - 1];
        state.left += pile.size - 1;
    }
}

bool SolverSearch::TakeComingOff(ComingOff& state) const
{
    // Whether the card at place k of pile i comes off, by the rules of Stranded; if so, it is
    // recorded.
    auto take = [&](int i, int k) {
        const Pile& pile = piles[i];
        // Of the `wanted` cards, those that are free and not under it for good. The cards under it
        // for good are those with no card between them and it known to come off: from the highest
        // such card below it (or the bottom) up to it.
        auto usable = [&](std::uint64_t wanted) {
            std::uint64_t got = state.freed & wanted;
            if ((got & pileBelow[i][k]) != 0) {
                const std::uint32_t offBelow = state.off[i] & ((1u << k) - 1);
                const int from = offBelow == 0 ? 0 : 31 - std::countl_zero(offBelow);
                got &= ~(pileBelow[i][k] & ~pileBelow[i][from]);
            }
            return got;
        };
        const SolverCard card = pile.cards[k];
        const int rank = CardRank(card);
        bool can = rank == 13 ? (state.bases & ~(1u << i)) != 0 : usable(parentsOf.of[card]) != 0;
        if (!can && (state.off[i] >> (k + 1) & 1) != 0) {
            const std::uint64_t lower = LowerNotHome(card);
            can = usable(lower) == lower;
        }
        if (can) {
            state.off[i] |= 1u << k;
            state.taken |= std::uint64_t{1} << card;
            if (k == 0) {
                state.bases |= 1u << i;
            } else {
                state.freed |= std::uint64_t{1} << pile.cards[k - 1];
                --state.left;
            }
        }
        return can;
    };
    const std::uint64_t kings = KingCards & state.tableau;
    // Kings that have an empty pile to go to: with two piles to go to every one does.
    std::uint64_t kingsWithBase = kings;
    if ((state.bases & (state.bases - 1)) == 0) {
        const int only = std::countr_zero(state.bases);
        kingsWithBase = state.bases == 0 ? 0 : kings & ~pileBelow[only][piles[only].size];
    }
    // Face up or a pile's top, not yet taken, and some rule might let it come off.
    const std::uint64_t candidates = state.tableau & ~state.taken & (state.faceUp | state.freed)
        & ((FitOnSome(state.freed) & ~kings) | kingsWithBase | (LowerAllIn(state.freed, found) & state.freed));
    bool progress = false;
    for (std::uint64_t open = candidates; open != 0; open &= open - 1) {
        const SolverCard card = static_cast<SolverCard>(std::countr_zero(open));
        if ((state.taken >> card & 1) != 0) {
            continue;
        }
        const int i = cardPile[card];
        // Taking a card uncovers the one under it: down the pile while they come off.
        for (int k = cardIndex[card]; k >= 0 && (state.off[i] >> k & 1) == 0 && take(i, k); --k) {
            progress = true;
            if (state.left == 0) {
                return true;
            }
        }
    }
    return progress;
}

void SolverSearch::Generate(std::vector<Move>& moves)
{
    moves.clear();
    auto part = [](int kind, int from, int to, int index) {
        return Part{static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
                    static_cast<std::uint8_t>(index)};
    };
    auto add = [&](std::initializer_list<Part> parts, int score) {
        Move& move = moves.emplace_back();
        move.size = 0;
        for (const Part& p : parts) {
            move.parts[move.size++] = p;
        }
        move.score = score;
    };

    // The face-up tableau cards and the piles' top cards, a bit per card.
    std::uint64_t faceUp = 0;
    std::uint64_t tops = 0;
    int firstEmpty = -1;
    for (int i = 0; i < 7; ++i) {
        const Pile& pile = piles[i];
        if (pile.size == 0) {
            if (firstEmpty < 0) {
                firstEmpty = i;
            }
            continue;
        }
        faceUp |= pileBelow[i][pile.size] & ~pileBelow[i][pile.down];
        tops |= std::uint64_t{1} << pile.cards[pile.size - 1];
    }
    // Where a card lies: 2 face up in the tableau, 3 in the talon, 0 anywhere else.
    auto where = [&](SolverCard card) { return (faceUp >> card & 1) != 0 ? 2 : (inTalon >> card & 1) != 0 ? 3 : 0; };
    // The pile whose top card `card` is, or -1.
    auto topOf = [&](SolverCard card) { return (tops >> card & 1) != 0 ? cardPile[card] : -1; };
    // Talon places, asked for only with free draws.
    std::int8_t talonIndex[52];
    for (int j = 0; j < talonSize && drawOneFree; ++j) {
        talonIndex[talon[j]] = static_cast<std::int8_t>(j);
    }
    std::uint8_t reach[24];
    const int reachable = ReachableTalon(reach);
    auto isFoundationTop = [&](SolverCard card) { return found[CardSuitIndex(card)] == CardRank(card); };

    // The piles whose top card `card` may go on: the two cards of the other colour one rank up,
    // or the first empty pile for a king.
    auto targetsFor = [&](SolverCard card, int* out) {
        int n = 0;
        const int rank = CardRank(card);
        if (rank == 13) {
            if (firstEmpty >= 0) {
                out[n++] = firstEmpty;
            }
            return n;
        }
        const bool red = CardIsRed(card);
        for (int suit : {red ? 2 : 1, red ? 3 : 4}) {
            const int pile = topOf(MakeSolverCard(suit, rank + 1));
            if (pile >= 0) {
                out[n++] = pile;
            }
        }
        return n;
    };
    auto upperInPlay = [&](SolverCard card) {
        const bool red = CardIsRed(card);
        const int rank = CardRank(card);
        if (rank == 1) {
            return false;
        }
        for (int suit : {red ? 2 : 1, red ? 3 : 4}) {
            const int w = where(MakeSolverCard(suit, rank - 1));
            if (w == 2 || w == 3) {
                return true;
            }
        }
        return false;
    };

    // Kings that could move into a pile as soon as it is empty: a king over face-down cards, or a
    // reachable talon king (with free draws only when a queen could follow it).
    Part kingSources[8];
    int kingCount = 0;
    for (int i = 0; i < 7; ++i) {
        const Pile& pile = piles[i];
        if (pile.down > 0 && pile.size > pile.down && CardRank(pile.cards[pile.down]) == 13) {
            kingSources[kingCount++] = part(TableauToTableau, i, 0, pile.down);
        }
    }
    for (int r = 0; r < reachable; ++r) {
        const SolverCard card = talon[reach[r]];
        if (CardRank(card) == 13 && (!drawOneFree || upperInPlay(card)) && kingCount < 8) {
            kingSources[kingCount++] = part(TalonToTableau, 0, 0, reach[r]);
        }
    }

    // The tableau cards whose run the moves below may take, as places of each pile: its lowest
    // face-up card when there are face-down cards under it, or when it is not a king and a king
    // could take the pile once it is empty; and a face-up card on a card that can go home.
    std::uint32_t runs[7] = {};
    for (int i = 0; i < 7; ++i) {
        const Pile& pile = piles[i];
        if (pile.size > pile.down && (pile.down > 0 || (kingCount > 0 && CardRank(pile.cards[0]) != 13))) {
            runs[i] |= 1u << pile.down;
        }
    }
    for (int s = 0; s < 4; ++s) {
        const SolverCard next = MakeSolverCard(s + 1, found[s] + 1);
        if (found[s] < 13 && (faceUp >> next & 1) != 0 && cardIndex[next] + 1 < piles[cardPile[next]].size) {
            runs[cardPile[next]] |= 1u << (cardIndex[next] + 1);
        }
    }
    std::uint64_t movable = 0; // a bit per card
    for (int i = 0; i < 7; ++i) {
        for (std::uint32_t open = runs[i]; open != 0; open &= open - 1) {
            movable |= std::uint64_t{1} << piles[i].cards[std::countr_zero(open)];
        }
    }

    // Tableau cards. A run moves only when that turns a card over, empties its pile for a king
    // that moves in at once, or frees the card below for its foundation, which takes it at once.
    SolverCard chain[MaxParts];
    for (int i = 0; i < 7; ++i) {
        const Pile& pile = piles[i];
        if (pile.size == 0) {
            continue;
        }
        const SolverCard top = pile.cards[pile.size - 1];
        if (CanGoHome(top)) {
            const bool turns = pile.size - 1 == pile.down && pile.down > 0;
            add({part(TableauToFoundation, i, 0, 0)}, turns ? 1000 + pile.down : 600);
        }
        for (std::uint32_t open = runs[i]; open != 0; open &= open - 1) {
            const int k = std::countr_zero(open);
            const SolverCard card = pile.cards[k];
            const bool uncovers = k == pile.down && pile.down > 0;
            const bool empties = k == 0 && CardRank(card) != 13 && kingCount > 0;
            const bool freesHome = k > pile.down && CanGoHome(pile.cards[k - 1]);
            const int score = uncovers ? (CardRank(card) == 13 ? 850 : 900) + pile.down * 8 : (freesHome ? 560 : 0);
            // The run onto `target`, after the parts that build its base there.
            // `taken` lists the original talon places of the base's talon cards.
            auto emit = [&](const Part* base, int baseSize, int target, const int* taken, int takenCount) {
                if (target == i) {
                    return;
                }
                Part parts[MaxParts + 2];
                int size = 0;
                for (int b = 0; b < baseSize; ++b) {
                    parts[size++] = base[b];
                }
                parts[size++] = part(TableauToTableau, i, target, k);
                const int cost = baseSize * 40;
                auto push = [&](int extraScore) {
                    Move& move = moves.emplace_back();
                    move.size = static_cast<std::uint8_t>(size);
                    std::copy(parts, parts + size, move.parts);
                    move.score = extraScore - cost;
                };
                if (freesHome) {
                    parts[size++] = part(TableauToFoundation, i, 0, 0);
                    push(score);
                } else if (empties) {
                    for (int q = 0; q < kingCount; ++q) {
                        parts[size] = kingSources[q];
                        parts[size].to = static_cast<std::uint8_t>(i);
                        if (parts[size].kind == TalonToTableau) {
                            // The base may have taken talon cards below the king, or the king.
                            const int original = parts[size].index;
                            bool used = false;
                            for (int e = 0; e < takenCount; ++e) {
                                used = used || taken[e] == original;
                                parts[size].index = static_cast<std::uint8_t>(parts[size].index - (taken[e] < original ? 1 : 0));
                            }
                            if (used) {
                                continue;
                            }
                        }
                        ++size;
                        push(kingSources[q].kind == TableauToTableau ? 880 : 480);
                        --size;
                    }
                } else {
                    push(score);
                }
            };
            int targets[2];
            const int n = targetsFor(card, targets);
            for (int t = 0; t < n; ++t) {
                emit(nullptr, 0, targets[t], nullptr, 0);
            }
            if (!drawOneFree || CardRank(card) == 13) {
                continue;
            }
            // With every talon card always at hand, talon and foundation cards go down only to
            // carry such a run at once: chains of them, each on the next rank up, ending on a
            // tableau top (or an empty pile under a king).
            auto emitChain = [&](int length, int root) {
                Part base[MaxParts];
                int removedBelow[MaxParts];
                int removed = 0;
                for (int b = length - 1; b >= 0; --b) {
                    const SolverCard c = chain[b];
                    const int size = length - 1 - b;
                    if (where(c) == 3) {
                        int index = talonIndex[c];
                        for (int e = 0; e < removed; ++e) {
                            index -= removedBelow[e] < talonIndex[c] ? 1 : 0;
                        }
                        removedBelow[removed++] = talonIndex[c];
                        base[size] = part(TalonToTableau, 0, root, index);
                    } else {
                        base[size] = part(FoundationToTableau, CardSuitIndex(c), root, 0);
                    }
                }
                emit(base, length, root, removedBelow, removed);
            };
            // Depth-first over the chain's cards from the run's base down.
            struct Frame {
                SolverCard needsBase;
                int suitChoice;
            };
            Frame stack[MaxParts];
            int depth = 0;
            stack[0] = Frame{card, 0};
            while (depth >= 0) {
                Frame& frame = stack[depth];
                if (frame.suitChoice == 2 || CardRank(frame.needsBase) == 13) {
                    --depth;
                    continue;
                }
                const bool red = CardIsRed(frame.needsBase);
                const int suit = frame.suitChoice == 0 ? (red ? 2 : 1) : (red ? 3 : 4);
                ++frame.suitChoice;
                const SolverCard base = MakeSolverCard(suit, CardRank(frame.needsBase) + 1);
                if (depth > 0 && topOf(base) >= 0) {
                    emitChain(depth, topOf(base));
                    continue;
                }
                if ((where(base) != 3 && !isFoundationTop(base)) || depth + 1 >= MaxParts - 1) {
                    continue;
                }
                chain[depth] = base;
                if (CardRank(base) == 13) {
                    if (firstEmpty >= 0) {
                        emitChain(depth + 1, firstEmpty);
                    }
                    continue;
                }
                ++depth;
                stack[depth] = Frame{base, 0};
            }
        }
    }

    // Foundation cards that may be taken back: the top card, when a card that could then lie on
    // it is in play, or when a card below it on the foundation could carry one (it has to be dug
    // out first).
    // Which talon cards could carry something that then moves on: with free draws only one that
    // starts a chain of talon cards ending under a run the moves above may take (every other talon
    // card is at hand whenever it is needed); otherwise any, since taking a card out of the talon
    // changes what later draws reach.
    // A bit per talon card, found rank by rank up (a card fits only on the rank above), until
    // no more are found.
    std::uint64_t talonCarries = inTalon & ~AceCards;
    if (drawOneFree) {
        talonCarries = 0;
        for (std::uint64_t more = inTalon & CarriersOf(movable); more != talonCarries;) {
            talonCarries = more;
            more = inTalon & CarriersOf(movable | talonCarries);
        }
    }
    // A card can carry one when a card that fits on it could then move onto it (a talon card as
    // above, or a tableau run the moves above may take), or is a foundation top that can carry one
    // in turn (such a chain has at most four links, one per foundation).
    const std::uint64_t carriesDirectly = CarriersOf(talonCarries | movable);
    auto otherColour = [](int s, int which) { return s == 0 || s == 3 ? 1 + which : 3 * which; };
    // carries[s]: the top card of foundation s can carry one; found from the lowest tops up, as a
    // top carries through a top one rank lower only.
    bool carries[4] = {};
    int byRank[4] = {0, 1, 2, 3};
    std::sort(byRank, byRank + 4, [&](int a, int b) { return found[a] < found[b]; });
    for (int s : byRank) {
        const int rank = found[s];
        if (rank < 2) {
            continue;
        }
        carries[s] = (carriesDirectly >> MakeSolverCard(s + 1, rank) & 1) != 0;
        for (int which = 0; which < 2; ++which) {
            const int other = otherColour(s, which);
            carries[s] = carries[s] || (found[other] == rank - 1 && carries[other]);
        }
    }
    // digs[s]: a card below the top of foundation s, rank 2 and up, can carry one: directly, or
    // through the top of a foundation of the other colour one rank below it.
    bool digs[4] = {};
    for (int s = 0; s < 4; ++s) {
        const int rank = found[s];
        if (rank < 2) {
            continue;
        }
        digs[s] = (carriesDirectly & ((std::uint64_t{1} << (rank - 1)) - 2) << (13 * s)) != 0;
        for (int which = 0; which < 2; ++which) {
            const int other = otherColour(s, which);
            digs[s] = digs[s] || (carries[other] && found[other] <= rank - 2);
        }
    }

    // With free draws a talon card stays at hand in the talon: it need go home only when a card of
    // its suit face up in the tableau (after more talon cards of the suit) is to follow it.
    auto neededHome = [&](SolverCard card) {
        for (int rank = CardRank(card) + 1; rank <= 13; ++rank) {
            const int w = where(MakeSolverCard(CardSuit(card), rank));
            if (w != 3) {
                return w == 2;
            }
        }
        return false;
    };

    // Talon cards. With free draws a card goes down only as part of a chain above, or to take a
    // foundation card that is being dug out.
    for (int r = 0; r < reachable; ++r) {
        const int j = reach[r];
        const SolverCard card = talon[j];
        const int cost = j == pos - 1 ? 0 : 1;
        if (CanGoHome(card) && (!drawOneFree || neededHome(card))) {
            add({part(TalonToFoundation, 0, 0, j)}, 650 - cost);
        }
        if (drawOneFree) {
            bool hosts = false;
            for (int s = 0; s < 4 && !hosts; ++s) {
                hosts = digs[s] && CardFitsOn(MakeSolverCard(s + 1, found[s]), card);
            }
            if (!hosts) {
                continue;
            }
        }
        int targets[2];
        const int n = targetsFor(card, targets);
        for (int t = 0; t < n; ++t) {
            add({part(TalonToTableau, 0, targets[t], j)}, (CardRank(card) == 13 ? 450 : 500) - cost);
        }
    }

    // Foundation cards taken back. With free draws a top card that carries a card at once is
    // already part of the chains above.
    for (int s = 0; s < 4; ++s) {
        if (drawOneFree ? !digs[s] : !carries[s] && !digs[s]) {
            continue;
        }
        const SolverCard card = MakeSolverCard(s + 1, found[s]);
        if (IsSafeHome(card)) {
            continue; // the next position would send it straight back: this one again
        }
        int targets[2];
        const int n = targetsFor(card, targets);
        for (int t = 0; t < n; ++t) {
            add({part(FoundationToTableau, s, targets[t], 0)}, 100);
        }
    }

    // Best first, with a little seeded noise that breaks up long runs of similar choices and the
    // run's leaning; the noise restarts with every search, so the search is the same on every run.
    const int count = static_cast<int>(moves.size());
    for (int m = 0; m < count; ++m) {
        noise = noise * 6364136223846793005ULL + 1442695040888963407ULL;
        moves[m].score += static_cast<int>((noise >> 33) % NoiseAmplitude) + Lean(moves[m]);
    }
    for (int m = 1; m < count; ++m) {
        if (moves[m].score > moves[m - 1].score) {
            const Move held = moves[m];
            int k = m;
            for (; k > 0 && moves[k - 1].score < held.score; --k) {
                moves[k] = moves[k - 1];
            }
            moves[k] = held;
        }
    }
}

} // namespace solitaire::solver
