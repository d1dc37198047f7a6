// The solver's search: one compact table changed in place by Apply and restored by Undo, the
// moves it tries and the steps it has played. Shared by the solver's sources only.
#pragma once

#include "game/logic/solver/KlondikeSolver.h"
#include "game/logic/solver/SolverPosition.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <vector>

namespace solitaire::solver {

constexpr std::uint64_t NoiseSeed = 0x853C49E6748FEA9BULL;
constexpr int NoiseAmplitude = 100; // small against the gaps between the main kinds of moves
constexpr int MaxParts = 8; // longest chain of cards built as a base, plus one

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
    bool Finish();
    // Whether some card can never leave its pile, so the table is lost (see the definition).
    bool Deadlocked() const;
    // Whether some card can never come off the card under it, so that card never goes home (see
    // the definition); a stronger check than Deadlocked, for positions inside the search.
    // With `talonOrder`, a talon card is granted as free only once it can leave the talon, for
    // rules under which draws do not always reach it (see LeaveTalon).
    bool Stranded(bool talonOrder) const;
    // Talon places draws reach as the talon is now, and those known to be able to leave, as bits.
    struct TalonExits {
        std::uint32_t reach = 0;
        std::uint32_t leaves = 0;
    };
    TalonExits TalonExitsNow() const;
    // Whether talon place j can come to the waste's top, given the places that can leave.
    bool TalonComesUp(const TalonExits& exits, int j) const;
    // Marks the talon cards that can now leave, with `freed` (a bit per free card) and `bases` (a
    // bit per pile a king can go to) as Stranded knows them; adds them to `freed`, counts them off
    // `left`, and says whether any did.
    bool LeaveTalon(TalonExits& exits, std::uint64_t& freed, std::uint32_t bases, int& left) const;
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
