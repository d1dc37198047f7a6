#include "game/logic/solver/CasualPlayer.h"

#include "game/logic/solver/LayoutHintSearch.h"
#include "game/logic/solver/SeededDeal.h"

#include <algorithm>

namespace solitaire {

namespace {

enum class Turn { Turned, LookAgain, GiveUp };

// What a blind player does when he has noticed no move: draw, or turn the waste back once the
// stock is empty. When the stock cannot be turned, or a whole pass brought nothing he played (so
// the next pass would bring the same cards), he gives up unless `movesInSight`: then he looks at
// the table again.
Turn TurnTheStock(SolverLayout& layout, const SolverRules& rules, bool& playedThisPass, bool movesInSight,
                  std::vector<SolverAction>* actions)
{
    SolverAction action = SolverAction::Draw();
    if (layout.stock.empty()) {
        if (layout.waste.empty() || !rules.CanRecycle(layout.recycleCount) || !playedThisPass) {
            return movesInSight ? Turn::LookAgain : Turn::GiveUp;
        }
        action = SolverAction::Recycle();
        playedThisPass = false;
    }
    if (!layout.Apply(action, rules)) {
        return Turn::GiveUp; // cannot happen: the stock is drawn or turned only when the rules allow it
    }
    if (actions) {
        actions->push_back(action);
    }
    return Turn::Turned;
}

bool Finished(const SolverLayout& layout) { return layout.CanAutoFinish() || layout.IsWon(); }

std::uint64_t DealHash(std::string_view deal)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL; // FNV-1a over the deal text
    for (char c : deal) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    }
    return hash;
}

} // namespace

std::vector<SolverAction> CasualPlayer::Suggestions(const SolverLayout& layout, const SolverRules& rules)
{
    // Every strategy but the last looks only at visible cards; the last one peeks into the stock
    // to decide whether drawing is worth it, which a person cannot, so it is left out.
    std::vector<SolverAction> suggestions;
    for (std::size_t s = 0; s + 1 < std::size(LayoutHintSearch::Strategies); ++s) {
        LayoutHintSearch::Answer answer;
        if (!LayoutHintSearch::Strategies[s](layout, rules, answer)) {
            continue;
        }
        const auto action = answer.ToAction(layout);
        if (action && std::find(suggestions.begin(), suggestions.end(), *action) == suggestions.end()) {
            suggestions.push_back(*action);
        }
    }
    return suggestions;
}

bool CasualPlayer::Play(SolverLayout layout, const SolverRules& rules, std::uint64_t seed,
                        std::vector<SolverAction>* actions) const
{
    SeededRandom random(seed);
    bool playedThisPass = false;
    std::vector<SolverAction> noticed;
    for (int played = 0; played < options.maxActions; ++played) {
        if (Finished(layout)) {
            return true;
        }
        noticed.clear();
        const std::vector<SolverAction> suggestions = Suggestions(layout, rules);
        for (const SolverAction& move : suggestions) {
            if (random.Chance(options.attention)) {
                noticed.push_back(move);
            }
        }
        if (noticed.empty()) {
            if (TurnTheStock(layout, rules, playedThisPass, !suggestions.empty(), actions) == Turn::GiveUp) {
                return false;
            }
            continue;
        }
        const std::size_t pick = noticed.size() == 1 || random.Chance(options.followsHint)
            ? 0
            : static_cast<std::size_t>(random.Below(static_cast<int>(noticed.size())));
        if (!layout.Apply(noticed[pick], rules)) {
            return false; // cannot happen: every suggestion is a legal action
        }
        playedThisPass = true;
        if (actions) {
            actions->push_back(noticed[pick]);
        }
    }
    return Finished(layout);
}

std::uint64_t CasualPlayer::SeedFor(std::string_view deal, int player)
{
    return DealHash(deal) ^ (static_cast<std::uint64_t>(player) * 0x9E3779B97F4A7C15ULL);
}

int CasualPlayer::CompletionRate(std::string_view deal, const SolverRules& rules, int players) const
{
    return std::max(0, CompletionRateFrom(deal, rules, 0, players));
}

int CasualPlayer::CompletionRateFrom(std::string_view deal, const SolverRules& rules, int floor, int players) const
{
    const auto layout = SolverLayout::FromDeal(deal);
    if (!layout || players <= 0) {
        return floor > 0 ? -1 : 0;
    }
    // The rate is wins * 100 / players: it reaches `floor` only while the wins still possible do.
    int wins = 0;
    for (int k = 0; k < players; ++k) {
        wins += Play(*layout, rules, SeedFor(deal, k)) ? 1 : 0;
        if ((wins + players - 1 - k) * 100 / players < floor) {
            return -1;
        }
    }
    return wins * 100 / players;
}

// ---------------------------------------------------------------------------------------------

bool GreedyPlayer::Play(SolverLayout layout, const SolverRules& rules, std::uint64_t seed) const
{
    SeededRandom random(seed);
    bool playedThisPass = false;
    std::vector<SolverAction> moves;
    auto targetFor = [&](SolverCard card, int from) {
        for (int to = 0; to < 7; ++to) {
            const auto& cards = layout.tableau[to];
            if (to != from && (cards.empty() ? CardRank(card) == 13 : CardFitsOn(card, cards.back()))) {
                return to;
            }
        }
        return -1;
    };
    // Every move he makes puts a card home, turns one over or takes one off the waste, so a game
    // ends within a bounded number of actions; the cap only guards against a fault.
    for (int played = 0; played < 5000; ++played) {
        if (Finished(layout)) {
            return true;
        }
        moves.clear();
        // Cards to their foundations: tableau tops, then the waste's top.
        for (int pile = 0; pile <= 7; ++pile) {
            const bool waste = pile == 7;
            const auto& cards = waste ? layout.waste : layout.tableau[pile];
            if (!cards.empty() && layout.foundation[CardSuitIndex(cards.back())] + 1 == CardRank(cards.back())) {
                moves.push_back(SolverAction::Move(waste ? SolverPile::Waste : SolverPile::Tableau(pile), CardSuit(cards.back()),
                                                   cards.back(), 1));
            }
        }
        // A run over a face-down card, onto a pile it fits on (a king into an empty pile).
        for (int pile = 0; pile < 7; ++pile) {
            const int base = layout.faceDown[pile];
            const auto& cards = layout.tableau[pile];
            const int to = base > 0 && base < static_cast<int>(cards.size()) ? targetFor(cards[base], pile) : -1;
            if (to >= 0) {
                moves.push_back(SolverAction::Move(SolverPile::Tableau(pile), SolverPile::Tableau(to), cards[base],
                                                   static_cast<int>(cards.size()) - base));
            }
        }
        // A run whose lower card can then go home.
        for (int pile = 0; pile < 7; ++pile) {
            const auto& cards = layout.tableau[pile];
            for (int k = std::max(1, layout.faceDown[pile]); k < static_cast<int>(cards.size()); ++k) {
                const SolverCard under = cards[k - 1];
                const int to = layout.foundation[CardSuitIndex(under)] + 1 == CardRank(under) ? targetFor(cards[k], pile) : -1;
                if (to >= 0 && !layout.tableau[to].empty()) {
                    moves.push_back(SolverAction::Move(SolverPile::Tableau(pile), SolverPile::Tableau(to), cards[k],
                                                       static_cast<int>(cards.size()) - k));
                }
            }
        }
        // A whole pile onto another, to make room, when a king in sight could take the room.
        bool kingInSight = !layout.waste.empty() && CardRank(layout.waste.back()) == 13;
        for (int pile = 0; pile < 7; ++pile) {
            const int base = layout.faceDown[pile];
            kingInSight = kingInSight || (base > 0 && base < static_cast<int>(layout.tableau[pile].size())
                                          && CardRank(layout.tableau[pile][base]) == 13);
        }
        for (int pile = 0; pile < 7 && kingInSight; ++pile) {
            const auto& cards = layout.tableau[pile];
            const int to = !cards.empty() && layout.faceDown[pile] == 0 && CardRank(cards[0]) != 13 ? targetFor(cards[0], pile) : -1;
            if (to >= 0) {
                moves.push_back(SolverAction::Move(SolverPile::Tableau(pile), SolverPile::Tableau(to), cards[0], static_cast<int>(cards.size())));
            }
        }
        // The waste's card onto the tableau.
        if (!layout.waste.empty()) {
            if (const int to = targetFor(layout.waste.back(), -1); to >= 0) {
                moves.push_back(SolverAction::Move(SolverPile::Waste, SolverPile::Tableau(to), layout.waste.back(), 1));
            }
        }
        const auto move = std::find_if(moves.begin(), moves.end(), [&](const SolverAction&) { return random.Chance(attention); });
        if (move == moves.end()) {
            if (TurnTheStock(layout, rules, playedThisPass, !moves.empty(), nullptr) == Turn::GiveUp) {
                return false;
            }
            continue;
        }
        if (!layout.Apply(*move, rules)) {
            return false; // cannot happen: every move above is legal
        }
        playedThisPass = true;
    }
    return Finished(layout);
}

int GreedyPlayer::CompletionRate(std::string_view deal, const SolverRules& rules, int players) const
{
    const auto layout = SolverLayout::FromDeal(deal);
    if (!layout || players <= 0) {
        return 0;
    }
    int wins = 0;
    for (int k = 0; k < players; ++k) {
        // Seeds of his own, so that the two models' chances are not tied together.
        wins += Play(*layout, rules, ~CasualPlayer::SeedFor(deal, k)) ? 1 : 0;
    }
    return wins * 100 / players;
}

} // namespace solitaire
