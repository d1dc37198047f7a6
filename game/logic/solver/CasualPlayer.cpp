#include "game/logic/solver/CasualPlayer.h"

#include "game/logic/solver/LayoutHintSearch.h"
#include "game/logic/solver/SeededDeal.h"

#include <algorithm>

namespace solitaire {

std::vector<SolverAction> CasualPlayer::Suggestions(const SolverLayout& layout, const SolverRules& rules)
{
    std::vector<SolverAction> suggestions;
    for (LayoutHintSearch::Strategy strategy : LayoutHintSearch::Strategies) {
        LayoutHintSearch::Answer answer;
        if (!strategy(layout, rules, answer)) {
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
    for (int played = 0; played < options.maxActions; ++played) {
        if (layout.CanAutoFinish() || layout.IsWon()) {
            return true;
        }
        const std::vector<SolverAction> suggestions = Suggestions(layout, rules);
        if (suggestions.empty()) {
            return false;
        }
        const std::size_t pick = random.Chance(options.attention)
            ? 0
            : static_cast<std::size_t>(random.Below(static_cast<int>(suggestions.size())));
        const SolverAction& action = suggestions[pick];
        if (!layout.Apply(action, rules)) {
            return false; // cannot happen: every suggestion is a legal action
        }
        if (actions) {
            actions->push_back(action);
        }
    }
    return layout.CanAutoFinish() || layout.IsWon();
}

std::uint64_t CasualPlayer::SeedFor(std::string_view deal, int player)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL; // FNV-1a over the deal text
    for (char c : deal) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    }
    return hash ^ (static_cast<std::uint64_t>(player) * 0x9E3779B97F4A7C15ULL);
}

int CasualPlayer::CompletionRate(std::string_view deal, const SolverRules& rules, int players) const
{
    const auto layout = SolverLayout::FromDeal(deal);
    if (!layout) {
        return 0;
    }
    int wins = 0;
    for (int k = 0; k < players; ++k) {
        wins += Play(*layout, rules, SeedFor(deal, k)) ? 1 : 0;
    }
    return players > 0 ? wins * 100 / players : 0;
}

} // namespace solitaire
