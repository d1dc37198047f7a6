// The solver's search: one compact table changed in place by Apply and restored by Undo, the
// moves it tries and the steps it has played. Shared by the solver's sources only.
#pragma once

#include "game/logic/solver/KlondikeSolver.h"
#include "game/logic/solver/SolverPosition.h"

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

// How one search runs: its node budget, the stop flag and the seed of its move-order noise.
struct SearchRun {
    std::uint64_t budget = 0;
    const std::atomic<bool>* stop = nullptr;
    std::uint64_t noiseSeed = 0;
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
    bool Stranded() const;
    // Stranded with the talon's order seen: a talon card counts only once draws can reach it.
    bool StrandedWithTalon() const;
    // Every move worth trying here, best first, into `moves` (cleared first); the list has no cap.
    void Generate(std::vector<Move>& moves);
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
    std::vector<SolverAction> Line() const;

    Pile piles[7]{};
    std::uint8_t found[4]{};
    std::uint8_t talon[24]{};
    std::uint8_t talonSize = 0;
    std::uint8_t pos = 0; // talon[0..pos) is the waste, bottom first; talon[pos] is drawn next
    std::uint8_t recycles = 0;
    std::uint64_t talonKey = 0;
    std::uint64_t inTalon = 0; // bit per card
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
    // One move list per search depth, kept between nodes and calls so that a node allocates
    // nothing once its depth has been reached before; a deque, so that a deeper level's list
    // can be added while a shallower one is being walked.
    std::deque<std::vector<Move>> moveLists;
    std::size_t depth = 0;
    std::size_t mostMoves = 0;
};

} // namespace solitaire::solver
