#include "game/logic/solver/KlondikeSolver.h"

#include "game/logic/solver/SolverSearch.h"

#include <algorithm>

namespace solitaire {

namespace solver {

SolverResult SolverSearch::Run(const SolverLayout& layout, const SolverRules& givenRules, const SearchRun& run)
{
    relaxation = run.relaxation;
    original = &layout;
    lostWhenRelaxed = false;
    rules = givenRules;
    drawOneFree = rules.drawCount == 1 && rules.recycleLimit < 0;
    SolverResult result;
    if (!Load(layout)) {
        result.status = SolverStatus::Invalid;
        return result;
    }
    path.clear();
    visited.Clear();
    noise = run.noiseSeed;
    nodes = 0;
    depth = 0;
    mostMoves = 0;
    budget = run.budget;
    stop = run.stop;
    aborted = false;

    // A table with a card that can never leave its pile needs no search.
    const bool won = !Deadlocked() && Search();
    result.nodes = nodes;
    result.mostMoves = mostMoves;
    if (won) {
        result.status = SolverStatus::Winnable;
        result.line = Line();
    } else {
        result.status = aborted && !lostWhenRelaxed ? SolverStatus::Undecided : SolverStatus::Unwinnable;
    }
    path.clear();
    original = nullptr;
    return result;
}

bool SolverSearch::Finish()
{
    // Called once nothing is face down and every talon card can still be reached in order: the
    // lowest card left is always free, so cards go home one by one.
    const std::size_t mark = path.size();
    while (found[0] + found[1] + found[2] + found[3] < 52) {
        bool moved = false;
        for (int i = 0; i < 7 && !moved; ++i) {
            if (piles[i].size > 0 && CanGoHome(piles[i].cards[piles[i].size - 1])) {
                Apply(Part{TableauToFoundation, static_cast<std::uint8_t>(i), 0, 0});
                moved = true;
            }
        }
        if (!moved) {
            std::uint8_t reach[24];
            const int n = ReachableTalon(reach);
            for (int k = 0; k < n && !moved; ++k) {
                if (CanGoHome(talon[reach[k]])) {
                    Apply(Part{TalonToFoundation, 0, 0, reach[k]});
                    moved = true;
                }
            }
        }
        if (!moved) {
            UndoTo(mark);
            return false;
        }
    }
    return true;
}

bool SolverSearch::Search()
{
    const std::size_t mark = path.size();
    PlaySafeMoves();
    if (found[0] + found[1] + found[2] + found[3] == 52) {
        return true;
    }
    bool allUp = true;
    for (const Pile& pile : piles) {
        allUp = allUp && pile.down == 0;
    }
    if (allUp && (drawOneFree || talonSize == 0) && Finish()) {
        return true;
    }
    if (!visited.Insert(Key(), TalonMask())) {
        UndoTo(mark);
        return false;
    }
    if (++nodes > budget || (stop != nullptr && (nodes & 1023) == 0 && stop->load(std::memory_order_relaxed))) {
        aborted = true;
        UndoTo(mark);
        return false;
    }
    if (relaxation.search != nullptr && nodes == relaxation.after) {
        const SearchRun looser{std::min(relaxation.budget, budget - nodes), stop, noise, Relaxation{}};
        const SolverResult relaxed = relaxation.search->Run(*original, relaxation.rules, looser);
        nodes += relaxed.nodes;
        mostMoves = std::max(mostMoves, relaxed.mostMoves);
        if (relaxed.status == SolverStatus::Unwinnable) {
            lostWhenRelaxed = true;
            aborted = true;
            UndoTo(mark);
            return false;
        }
    }
    if (moveLists.size() <= depth) {
        moveLists.emplace_back();
    }
    std::vector<Move>& moves = moveLists[depth];
    Generate(moves);
    mostMoves = std::max(mostMoves, moves.size());
    ++depth;
    for (const Move& move : moves) {
        const std::size_t before = path.size();
        for (int p = 0; p < move.size; ++p) {
            Apply(move.parts[p]);
        }
        if (Search()) {
            --depth;
            return true;
        }
        UndoTo(before);
        if (aborted) {
            break;
        }
    }
    --depth;
    UndoTo(mark);
    return false;
}

std::vector<SolverAction> SolverSearch::Line() const
{
    std::vector<SolverAction> line;
    for (const Step& step : path) {
        const Part& move = step.move;
        switch (move.kind) {
        case TableauToFoundation:
            line.push_back(SolverAction::Move(SolverPile::Tableau(move.from), CardSuit(step.card), step.card, 1));
            break;
        case TableauToTableau:
            line.push_back(SolverAction::Move(SolverPile::Tableau(move.from), SolverPile::Tableau(move.to), step.card, step.count));
            break;
        case TalonToFoundation:
        case TalonToTableau:
            for (int k = 0; k < step.drawsBefore; ++k) {
                line.push_back(SolverAction::Draw());
            }
            if (step.recycled) {
                line.push_back(SolverAction::Recycle());
            }
            for (int k = 0; k < step.drawsAfter; ++k) {
                line.push_back(SolverAction::Draw());
            }
            line.push_back(SolverAction::Move(SolverPile::Waste,
                                              move.kind == TalonToFoundation ? CardSuit(step.card) : SolverPile::Tableau(move.to),
                                              step.card, 1));
            break;
        case FoundationToTableau:
            line.push_back(SolverAction::Move(CardSuit(step.card), SolverPile::Tableau(move.to), step.card, 1));
            break;
        default: break;
        }
    }
    return line;
}

} // namespace solver

// ---------------------------------------------------------------------------------------------

namespace {
constexpr std::uint64_t FirstProbe = 20'000;
constexpr std::uint64_t ProbeShare = 4;
} // namespace

KlondikeSolver::KlondikeSolver() : KlondikeSolver(Options{}) {}

KlondikeSolver::KlondikeSolver(Options options)
    : options(options), search(std::make_unique<solver::SolverSearch>()), relaxedSearch(std::make_unique<solver::SolverSearch>())
{
}

KlondikeSolver::~KlondikeSolver() = default;

SolverResult KlondikeSolver::Solve(const SolverLayout& layout, const SolverRules& rules)
{
    // A quarter of the budget goes first to short searches, each twice as long as the one before
    // and each with its own move-order noise: a winnable table whose first choices lead into a
    // large lost part of the tree is often won by one of them, and one that runs out of moves
    // within its budget has proved the table lost as well as the full search would.
    std::uint64_t spent = 0;
    std::size_t mostMoves = 0;
    std::uint64_t noise = solver::NoiseSeed;
    for (std::uint64_t budget = FirstProbe; spent + budget <= options.nodeBudget / ProbeShare; budget *= 2) {
        noise = solver::Mix(noise + budget);
        SolverResult probed = search->Run(layout, rules, solver::SearchRun{budget, options.stop, noise, solver::Relaxation{}});
        spent += probed.nodes;
        mostMoves = std::max(mostMoves, probed.mostMoves);
        if (probed.status != SolverStatus::Undecided || (options.stop != nullptr && options.stop->load())) {
            probed.nodes = spent;
            probed.mostMoves = mostMoves;
            return probed;
        }
    }

    // Draw one with free recycling allows every line any other rule set allows and its search
    // is by far the smallest, so a table it cannot win is lost under every rule set: a search
    // under other rules that has not decided after an eighth of its budget asks it, once.
    const SolverRules loosest{1, -1};
    const std::uint64_t budget = options.nodeBudget - std::min(options.nodeBudget, spent);
    solver::SearchRun run{budget, options.stop, solver::NoiseSeed, solver::Relaxation{}};
    if (!(rules == loosest)) {
        run.relaxation = solver::Relaxation{relaxedSearch.get(), loosest, options.nodeBudget / 8, options.nodeBudget / 4};
    }
    SolverResult result = search->Run(layout, rules, run);
    result.nodes += spent;
    result.mostMoves = std::max(result.mostMoves, mostMoves);
    return result;
}

} // namespace solitaire
