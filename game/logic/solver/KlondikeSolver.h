#pragma once

#include "game/logic/solver/SolverAction.h"
#include "game/logic/solver/SolverLayout.h"
#include "game/logic/solver/SolverRules.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace solitaire {

namespace solver {
class SolverSearch;
}

enum class SolverStatus {
    Winnable,   // a winning line was found
    Unwinnable, // the whole search space was seen without a win
    Undecided,  // the node budget ran out or the stop flag was raised first
    Invalid,    // the table given is not a table of this game
};

struct SolverResult {
    SolverStatus status = SolverStatus::Undecided;
    std::vector<SolverAction> line; // Winnable: every action from the table given to all 52 cards home
    std::uint64_t nodes = 0;        // positions expanded
    std::size_t mostMoves = 0;      // the longest move list of a position expanded
};

// Full-information Klondike solver: it sees the face-down cards and searches depth first over a
// compact copy of the table, with safe foundation moves played at once, the stock and waste
// treated as the cards a number of draws reaches, and positions that differ only in the order of
// the tableau piles recognised as one; a position where some card can never come off the card
// under it is lost and searched no further. A few short restarts come first, each leaning
// towards a different kind of move, then a search under draw one with free recycling (a table
// lost there is lost everywhere; under those rules it is the main search), then more restarts
// and, under other rules, the main search with the rest of the budget, guided by the line won
// under the loosest rules. The search is deterministic: the same table and rules give the same
// answer and line whatever thread runs it. One solver object is used by
// one thread at a time; it keeps its tables between calls.
class KlondikeSolver {
public:
    struct Options {
        std::uint64_t nodeBudget = 3'000'000;      // positions expanded before giving up
        const std::atomic<bool>* stop = nullptr; // when set and raised, the search ends as Undecided
    };

    KlondikeSolver();
    explicit KlondikeSolver(Options options);
    ~KlondikeSolver();
    KlondikeSolver(const KlondikeSolver&) = delete;
    KlondikeSolver& operator=(const KlondikeSolver&) = delete;

    SolverResult Solve(const SolverLayout& layout, const SolverRules& rules);

private:
    Options options;
    std::unique_ptr<solver::SolverSearch> search;
    std::unique_ptr<solver::SolverSearch> relaxedSearch; // draw one with free recycling, for tables that may be lost
};

} // namespace solitaire
