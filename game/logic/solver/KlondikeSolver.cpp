#include "game/logic/solver/KlondikeSolver.h"

#include "game/logic/solver/SolverSearch.h"

#include <algorithm>
#include <iterator>

namespace solitaire {

namespace solver {

namespace {
constexpr int GuideBonus = 300; // as much as the gap between most kinds of moves
} // namespace

SolverResult SolverSearch::Run(const SolverLayout& layout, const SolverRules& givenRules, const SearchRun& run)
{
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
    lean = run.lean;
    guide = run.guide;
    nodes = 0;
    depth = 0;
    mostMoves = 0;
    budget = run.budget;
    stop = run.stop;
    aborted = false;

    // A table with a card that can never leave its pile needs no search.
    const bool won = !Deadlocked() && Search(true);
    result.nodes = nodes;
    result.mostMoves = mostMoves;
    if (won) {
        result.status = SolverStatus::Winnable;
        result.line = Line();
    } else {
        result.status = aborted ? SolverStatus::Undecided : SolverStatus::Unwinnable;
    }
    path.clear();
    return result;
}

int SolverSearch::Lean(const Move& move) const
{
    if (lean == MoveLean::None && guide == nullptr) {
        return 0;
    }
    // Only the first part counts: it is the move itself, or the run a base was built for.
    const Part& first = move.parts[0];
    const bool fromPile = first.kind == TableauToTableau || first.kind == TableauToFoundation;
    const Pile& pile = piles[fromPile ? first.from : 0];
    const bool turns = fromPile && pile.down > 0 && (first.kind == TableauToTableau ? first.index : pile.size - 1) == pile.down;
    const bool fromTalon = first.kind == TalonToTableau || first.kind == TalonToFoundation;
    const bool home = first.kind == TableauToFoundation || first.kind == TalonToFoundation;
    int score = 0;
    switch (lean) {
    case MoveLean::DeepPiles: score = turns ? pile.down * 70 : 0; break;
    case MoveLean::Talon: score = fromTalon ? 500 : 0; break;
    case MoveLean::ShortPiles:
        score = (turns ? (7 - pile.down) * 60 : 0) + (first.kind == TableauToTableau && first.index == 0 ? 300 : 0);
        break;
    case MoveLean::FoundationLate: score = home ? -500 : 0; break;
    case MoveLean::None: break;
    }
    if (guide != nullptr) {
        auto onto = [&](int to) {
            const Pile& target = piles[to];
            return target.size > 0 ? target.cards[target.size - 1] : LineGuide::EmptyPile;
        };
        SolverCard card = 0;
        int target = LineGuide::Home;
        switch (first.kind) {
        case TableauToTableau: card = pile.cards[first.index]; target = onto(first.to); break;
        case TableauToFoundation: card = pile.cards[pile.size - 1]; break;
        case TalonToTableau: card = talon[first.index]; target = onto(first.to); break;
        case TalonToFoundation: card = talon[first.index]; break;
        case FoundationToTableau: card = MakeSolverCard(first.from + 1, found[first.from]); target = onto(first.to); break;
        default: break;
        }
        score += (guide->targets[card] >> target) & 1 ? GuideBonus : 0;
    }
    return score;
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

bool SolverSearch::Search(bool covers)
{
    const std::size_t mark = path.size();
    // The look-up below lands somewhere random in a large table, so its memory is asked for
    // early: most positions play no safe move, and then this is already the key it looks up.
    const std::uint64_t early = Key();
    visited.Prefetch(early);
    PlaySafeMoves();
    if (found[0] + found[1] + found[2] + found[3] == 52) {
        return true;
    }
    const std::uint64_t key = path.size() == mark ? early : Key();
    if (path.size() != mark) {
        visited.Prefetch(key);
    }
    bool allUp = true;
    for (const Pile& pile : piles) {
        allUp = allUp && pile.down == 0;
    }
    if (allUp && (drawOneFree || talonSize == 0) && Finish()) {
        return true;
    }
    if (!visited.Insert(key, TalonMask())) {
        UndoTo(mark);
        return false;
    }
    // The stop flag is read at the first position and every 1,024 after it.
    if (++nodes > budget || (stop != nullptr && (nodes & 1023) == 1 && stop->load(std::memory_order_relaxed))) {
        aborted = true;
        UndoTo(mark);
        return false;
    }
    // A card that can never come off the card under it ends the search here, and under rules
    // other than the loosest so does a talon card that draws can never bring up or that has
    // nowhere to go. Only a move that laid a card on another or took one from a foundation can
    // have stranded a tableau card; under rules other than the loosest, whose positions are
    // cheaper, it runs every second level only (the children of a stranded position are lost
    // too, and their own check mostly sees it).
    if (covers && (drawOneFree || depth % 2 == 0) && (drawOneFree ? Stranded() : StrandedWithTalon())) {
        UndoTo(mark);
        return false;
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
        bool laid = false;
        for (int p = 0; p < move.size; ++p) {
            Apply(move.parts[p]);
            laid = laid || (move.parts[p].kind != TableauToFoundation && move.parts[p].kind != TalonToFoundation);
        }
        if (Search(laid)) {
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

constexpr std::uint64_t ProbeUnit = 10'000;
constexpr std::uint64_t ProbeShare = 5; // of the budget, at most, for the short searches (their planned lengths)
// Of the budget, kept for the main search under a recycle limit in case the search under the
// loosest rules runs out: a limit makes the main search's own space small, so it may still decide.
// With free recycling the main search's space is no smaller (its tables come in several talon
// positions each) and it decides nothing the loosest one left open, so that one may take it all.
constexpr std::uint64_t MainReserve = 8;

// The Luby sequence 1, 1, 2, 1, 1, 2, 4, 1, 1, 2, 1, 1, 2, 4, 8, ... (`index` from 1): restarts
// of these lengths lose at most a small factor against the best fixed length, whatever it is.
std::uint64_t Luby(std::uint64_t index)
{
    for (;;) {
        std::uint64_t k = 1;
        while ((std::uint64_t{1} << k) - 1 < index) {
            ++k;
        }
        if ((std::uint64_t{1} << k) - 1 == index) {
            return std::uint64_t{1} << (k - 1);
        }
        index -= (std::uint64_t{1} << (k - 1)) - 1;
    }
}

// The probes take these leanings in turn, so that a table whose winning lines the plain order
// keeps away from is met from several sides.
constexpr solver::MoveLean ProbeLeans[] = {solver::MoveLean::None, solver::MoveLean::DeepPiles, solver::MoveLean::Talon,
                                           solver::MoveLean::ShortPiles, solver::MoveLean::FoundationLate};

// Where each card of `line`, played from `layout`, goes.
solver::LineGuide GuideOf(const SolverLayout& layout, const SolverRules& rules, const std::vector<SolverAction>& line)
{
    solver::LineGuide guide;
    SolverLayout table = layout;
    for (const SolverAction& action : line) {
        if (action.kind == SolverAction::Kind::Move) {
            int target = solver::LineGuide::Home;
            if (SolverPile::IsTableau(action.to)) {
                const std::vector<SolverCard>& pile = table.tableau[action.to - SolverPile::Tableau(0)];
                target = pile.empty() ? solver::LineGuide::EmptyPile : pile.back();
            }
            guide.targets[action.card] |= std::uint64_t{1} << target;
        }
        table.Apply(action, rules);
    }
    return guide;
}

} // namespace

KlondikeSolver::KlondikeSolver() : KlondikeSolver(Options{}) {}

KlondikeSolver::KlondikeSolver(Options options)
    : options(options), search(std::make_unique<solver::SolverSearch>()), relaxedSearch(std::make_unique<solver::SolverSearch>())
{
}

KlondikeSolver::~KlondikeSolver() = default;

SolverResult KlondikeSolver::Solve(const SolverLayout& layout, const SolverRules& rules)
{
    std::uint64_t spent = 0;
    std::size_t mostMoves = 0;
    auto total = [&](SolverResult result) {
        result.nodes += spent;
        result.mostMoves = std::max(result.mostMoves, mostMoves);
        return result;
    };

    // Up to a fifth of the budget goes to short searches of the Luby lengths, each with its own
    // move-order noise and leaning: a winnable table whose first choices lead into a large lost
    // part of the tree is often won by one of them, and one that runs out of moves within its
    // budget has proved the table lost as well as the full search would. `probe` runs them on
    // until `count` more have run or the next would not fit; true when one decided. Once a line
    // is won under the loosest rules (below), it guides them too.
    solver::LineGuide guide;
    bool guided = false;
    const std::uint64_t probeBudget = options.nodeBudget / ProbeShare;
    std::uint64_t noise = solver::NoiseSeed;
    std::uint64_t planned = 0;
    std::uint64_t k = 1;
    SolverResult probed;
    auto probe = [&](std::uint64_t count) {
        for (; count > 0 && planned + ProbeUnit * Luby(k) <= probeBudget; --count, ++k) {
            const std::uint64_t budget = ProbeUnit * Luby(k);
            planned += budget;
            noise = solver::Mix(noise + k);
            const solver::MoveLean lean = ProbeLeans[(k - 1) % std::size(ProbeLeans)];
            probed = search->Run(layout, rules, solver::SearchRun{budget, options.stop, noise, lean, guided ? &guide : nullptr});
            spent += probed.nodes;
            mostMoves = std::max(mostMoves, probed.mostMoves);
            probed.nodes = 0;
            if (probed.status != SolverStatus::Undecided || (options.stop != nullptr && options.stop->load())) {
                return true;
            }
        }
        return false;
    };

    // Draw one with free recycling allows every line any other rule set allows, so a table it
    // cannot win is lost under every rule set; its search is by far the smallest, and it wins a
    // winnable table quickly. It runs after one short search of each leaning (most tables those
    // do not decide are lost, and this search's proof is what decides them), with the rest of the
    // budget but the other short searches' share and, under a recycle limit, the main search's
    // reserve; the other short searches follow. Under those loosest rules it is the main search
    // itself. Under others, a line it wins by guides the searches after it: the cards' moves in
    // it come first.
    if (probe(std::size(ProbeLeans))) {
        return total(probed);
    }
    const SolverRules loosest{1, -1};
    const std::uint64_t reserve = (probeBudget - planned) + (rules.recycleLimit >= 0 ? options.nodeBudget / MainReserve : 0);
    SolverResult relaxed = relaxedSearch->Run(
        layout, loosest, solver::SearchRun{options.nodeBudget - std::min(options.nodeBudget, spent + reserve), options.stop, solver::NoiseSeed});
    spent += relaxed.nodes;
    mostMoves = std::max(mostMoves, relaxed.mostMoves);
    relaxed.nodes = 0;
    if (relaxed.status != SolverStatus::Undecided && (relaxed.status != SolverStatus::Winnable || rules == loosest)) {
        return total(relaxed);
    }
    if (relaxed.status == SolverStatus::Winnable) {
        guide = GuideOf(layout, loosest, relaxed.line);
        guided = true;
    }
    if (probe(UINT64_MAX) || rules == loosest) {
        return total(probed);
    }

    const std::uint64_t budget = options.nodeBudget - std::min(options.nodeBudget, spent);
    return total(search->Run(layout, rules,
                             solver::SearchRun{budget, options.stop, solver::NoiseSeed, solver::MoveLean::None, guided ? &guide : nullptr}));
}

} // namespace solitaire
