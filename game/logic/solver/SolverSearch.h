// The solver's search: one compact table changed in place by Apply and restored by Undo, the
// moves it tries and the steps it has played. Shared by the solver's sources only.
#pragma once

#include "game/logic/solver/KlondikeSolver.h"
#include "game/logic/solver/SolverPosition.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <deque>
#include <vector>

namespace solitaire::solver {

constexpr std::uint64_t NoiseSeed = 0x853C49E6748FEA9BULL;
constexpr int NoiseAmplitude = 100; // small against the gaps between the main kinds of moves
constexpr int MaxParts = 8; // longest chain of cards built as a base, plus one

// Sets of cards, a bit per card (0..51), and what the searches ask of them.
constexpr std::uint64_t AllCards = (std::uint64_t{1} << 52) - 1;

// The cards each card fits on, a bit per card: the two of the other colour one rank up.
struct ParentTable {
    std::uint64_t of[52] = {};
    constexpr ParentTable()
    {
        for (int card = 0; card < 52; ++card) {
            for (int parent = 0; parent < 52; ++parent) {
                if (CardFitsOn(static_cast<SolverCard>(card), static_cast<SolverCard>(parent))) {
                    of[card] |= std::uint64_t{1} << parent;
                }
            }
        }
    }
};
inline constexpr ParentTable parentsOf;

constexpr std::uint64_t SuitLane = 0x1FFF; // the 13 cards of one suit, ace lowest
constexpr std::uint64_t AceCards = std::uint64_t{1} | std::uint64_t{1} << 13 | std::uint64_t{1} << 26 | std::uint64_t{1} << 39;
constexpr std::uint64_t KingCards = std::uint64_t{1} << 12 | std::uint64_t{1} << 25 | std::uint64_t{1} << 38 | std::uint64_t{1} << 51;

// The cards one of whose two cards to lie on (the other colour, one rank up) is in `set`.
constexpr std::uint64_t FitOnSome(std::uint64_t set)
{
    auto lane = [set](int suit) { return set >> (13 * suit) & SuitLane; };
    const std::uint64_t forRed = (lane(1) | lane(2)) >> 1; // hearts and diamonds lie on spades and clubs
    const std::uint64_t forBlack = (lane(0) | lane(3)) >> 1;
    return forRed | forBlack << 13 | forBlack << 26 | forRed << 39;
}

// The cards on which one of the cards in `set` fits (the other colour, one rank down).
constexpr std::uint64_t CarriersOf(std::uint64_t set)
{
    auto lane = [set](int suit) { return set >> (13 * suit) & SuitLane; };
    const std::uint64_t forRed = (lane(1) | lane(2)) << 1 & SuitLane; // spades and clubs lie on hearts and diamonds
    const std::uint64_t forBlack = (lane(0) | lane(3)) << 1 & SuitLane;
    return forRed | forBlack << 13 | forBlack << 26 | forRed << 39;
}

// The cards not yet home every lower card of whose suit is home or in `set`.
inline std::uint64_t LowerAllIn(std::uint64_t set, const std::uint8_t (&found)[4])
{
    std::uint64_t cards = 0;
    for (int suit = 0; suit < 4; ++suit) {
        // From the next card home up, the run of cards in `set`, and the card above it.
        const int run = std::countr_one(set >> (13 * suit + found[suit]) & SuitLane);
        cards |= (((std::uint64_t{2} << run) - 1) << found[suit] & SuitLane) << (13 * suit);
    }
    return cards;
}


enum MoveKind : std::uint8_t {
    TableauToFoundation,
    TableauToTableau,
    TalonToFoundation,
    TalonToTableau,
    FoundationToTableau,
};

// One change of the table. `from` and `to` are pile indices 0..6 (or a suit index for a
// foundation source); `index` is the first moved card's place in its pile or the talon card's place.
struct Part {
    std::uint8_t kind;
    std::uint8_t from;
    std::uint8_t to;
    std::uint8_t index;
};

// A move of the search: one part, or several when the first ones are only worth making together
// with the last (building a base for a run that moves onto it at once, emptying a pile for a king,
// uncovering a card for its foundation).
// Left uninitialised on purpose: a node's move list is filled by Generate.
struct Move {
    Part parts[MaxParts + 2];
    std::uint8_t size;
    int score;
};


// One applied move with what it takes to undo it and to write it out as player actions.
struct Step {
    Part move;
    SolverCard card = 0;
    std::uint8_t count = 0;
    bool turned = false;
    std::uint8_t oldPos = 0;
    std::uint8_t oldRecycles = 0;
    std::uint8_t drawsBefore = 0; // draws ahead of a talon card's play (and ahead of the recycle)
    bool recycled = false;
    std::uint8_t drawsAfter = 0;  // draws after the recycle
};

// The search itself: one compact table changed in place by Apply and restored by Undo.
class SolverSearch;

// A leaning of the move order on top of the move scores, so that short searches differ in more
// than their noise: each one tries a different kind of move first.
enum class MoveLean : std::uint8_t {
    None,
    DeepPiles,      // turning over cards in the piles with the most face-down cards
    Talon,          // playing talon cards
    ShortPiles,     // turning over cards in the piles with the fewest, and emptying piles
    FoundationLate, // moves to a foundation last
};

// Where each card went in a winning line found under looser rules: per card, a bit for each card
// it was laid on (0..51), for an empty pile and for its foundation. Moves that repeat one of these
// are tried first.
struct LineGuide {
    static constexpr int EmptyPile = 52;
    static constexpr int Home = 53;
    std::uint64_t targets[52] = {};
};

// How one search runs: its node budget, the stop flag, the seed of its move-order noise, its
// leaning and the winning line that guides it, if any.
struct SearchRun {
    std::uint64_t budget = 0;
    const std::atomic<bool>* stop = nullptr;
    std::uint64_t noiseSeed = 0;
    MoveLean lean = MoveLean::None;
    const LineGuide* guide = nullptr;
};

class SolverSearch {
public:
    SolverResult Run(const SolverLayout& layout, const SolverRules& rules, const SearchRun& run);

private:
    bool Load(const SolverLayout& layout);
    // `covers`: whether the move that led here laid a card on another or took one from a foundation.
    bool Search(bool covers);
    void PlaySafeMoves();
    bool IsSafeHome(SolverCard card) const;
    bool CanGoHome(SolverCard card) const { return found[CardSuitIndex(card)] + 1 == CardRank(card); }
    // The lower cards of `card`'s suit not yet home (ranks found + 1 .. rank - 1), a bit per card.
    std::uint64_t LowerNotHome(SolverCard card) const
    {
        const int suit = CardSuitIndex(card);
        return ((std::uint64_t{1} << (CardRank(card) - 1)) - (std::uint64_t{1} << found[suit])) << (13 * suit);
    }
    bool Finish();
    // Whether some card can never leave its pile, so the table is lost (see the definition).
    bool Deadlocked() const;
    // Whether some card can never come off the card under it, so that card never goes home (see
    // the definition); a stronger check than Deadlocked, for positions inside the search.
    bool Stranded() const;
    // Stranded with the talon's order seen: a talon card counts only once draws can reach it.
    bool StrandedWithTalon() const;
    // What the stranded-card checks know so far, in sets of a bit per card: the least set of
    // tableau cards that can come off is found in rounds. Each round reads from the free cards
    // alone (leaving out the exception for cards under the one asked about for good) a superset
    // of the cards that could come off, checks each of them exactly, and checks at once the card
    // under one that comes off. A round that takes nothing has reached the least set, whatever
    // order the cards were taken in.
    struct ComingOff {
        std::uint32_t off[7];  // bit k: the card at place k comes off; bit `size` always (nothing lies on the top)
        std::uint32_t bases;   // piles that are empty or whose bottom card comes off, for a king
        std::uint64_t freed;   // cards granted as free, and tableau cards whose upper card comes off
        std::uint64_t tableau; // the tableau's cards
        std::uint64_t faceUp;  // its face-up cards
        std::uint64_t taken;   // tableau cards known to come off
        int left;              // cards with a card under them not yet known to come off, and the
                               // checker's own cards not yet known to be settled
    };
    // A start with nothing known to come off; `granted` names the cards outside the tableau
    // that count as free (tableau cards in it are ignored).
    void StartComingOff(ComingOff& state, std::uint64_t granted) const;
    // One round; whether it took any card (it stops once `left` reaches 0).
    bool TakeComingOff(ComingOff& state) const;
    // Every move worth trying here, best first, into `moves` (cleared first); the list has no cap.
    void Generate(std::vector<Move>& moves);
    // What the run's leaning and guide add to a move's score.
    int Lean(const Move& move) const;
    int ReachableTalon(std::uint8_t* out) const;
    bool ReachInPass(int from, int index, int& draws) const;
    void PlanTalonPlay(int index, Step& step) const;
    std::uint64_t Key();
    std::uint32_t TalonMask() const;
    std::uint64_t PileKey(int pile) const;
    void Apply(const Part& move);
    void Undo();
    void UndoTo(std::size_t mark)
    {
        while (path.size() > mark) {
            Undo();
        }
    }
    bool TurnTop(Pile& pile)
    {
        if (pile.size > 0 && pile.down == pile.size) {
            --pile.down;
            return true;
        }
        return false;
    }
    void Touch(int pile) { pileKeyValid[pile] = false; }
    // Records that the cards at places [from, pile's size) of `pile` now lie there, and that its
    // face-up run starts at `down`: called for every place a card was put on, and, when the
    // pile's face-down count changed, from that count at most.
    void Place(int pile, int from)
    {
        const Pile& p = piles[pile];
        for (int k = from; k < p.size; ++k) {
            const SolverCard card = p.cards[k];
            cardPile[card] = static_cast<std::int8_t>(pile);
            cardIndex[card] = static_cast<std::int8_t>(k);
            pileBelow[pile][k + 1] = pileBelow[pile][k] | std::uint64_t{1} << card;
        }
        const int start = std::max(from, static_cast<int>(p.down));
        if (start == p.down) {
            runHash[pile][start] = RunSeed(pile, start);
        }
        for (int k = start; k < p.size; ++k) {
            runHash[pile][k + 1] = RunStep(runHash[pile][k], p.cards[k]);
        }
    }
    // The pile key's hash of a face-up run, card by card from its lowest, and where it starts: a
    // pile with face-down cards is told apart by which pile it is and how many of them are left;
    // a pile without is only its run, so swapping such piles gives the same key.
    static std::uint64_t RunSeed(int pile, int down) { return down > 0 ? keys.faceDown[pile][down] : 0x51ED2701A3C5B1E9ULL; }
    static std::uint64_t RunStep(std::uint64_t h, SolverCard card) { return (h ^ (card + 1u)) * 0x100000001B3ULL; }
    std::vector<SolverAction> Line() const;

    Pile piles[7]{};
    std::uint8_t found[4]{};
    std::uint8_t talon[24]{};
    std::uint8_t talonSize = 0;
    std::uint8_t pos = 0; // talon[0..pos) is the waste, bottom first; talon[pos] is drawn next
    std::uint8_t recycles = 0;
    std::uint64_t talonKey = 0;
    std::uint64_t inTalon = 0; // bit per card
    // Where each tableau card lies, kept by Apply and Undo: its pile (-1 when it is not in the
    // tableau) and its place in that pile, counted from the bottom (stale outside the tableau).
    std::int8_t cardPile[52]{};
    std::int8_t cardIndex[52]{};
    // pileBelow[i][k]: a bit per card at places [0, k) of pile i, kept likewise for k up to the
    // pile's size (a pile changes only at its top, so the places below stay true).
    std::uint64_t pileBelow[7][MaxPileCards + 1]{};
    // runHash[i][k]: the run hash of pile i's face-up cards below place k, for k from its
    // face-down count up to its size; kept likewise.
    std::uint64_t runHash[7][MaxPileCards + 1]{};
    std::uint64_t pileKeys[7]{};
    bool pileKeyValid[7]{};

    SolverRules rules;
    bool drawOneFree = false; // draw one without a recycle limit: every talon card is always reachable
    std::vector<Step> path;
    PositionTable visited;
    std::uint64_t nodes = 0;
    std::uint64_t budget = 0;
    const std::atomic<bool>* stop = nullptr;
    bool aborted = false;
    std::uint64_t noise = 0;
    MoveLean lean = MoveLean::None;
    const LineGuide* guide = nullptr;
    // One move list per search depth, kept between nodes and calls so that a node allocates
    // nothing once its depth has been reached before; a deque, so that a deeper level's list
    // can be added while a shallower one is being walked.
    std::deque<std::vector<Move>> moveLists;
    std::size_t depth = 0;
    std::size_t mostMoves = 0;
};

} // namespace solitaire::solver
