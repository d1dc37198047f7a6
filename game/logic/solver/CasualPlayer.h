#pragma once

#include "game/logic/solver/SolverAction.h"
#include "game/logic/solver/SolverLayout.h"
#include "game/logic/solver/SolverRules.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace solitaire {

// A simulated casual player, used to rate how easy a deal is for a person. Before every action
// the player looks at the moves the game's hint search suggests: the move of each of its six
// strategies. Most of the time (`attention`) he plays the hint the game would show, the first of
// them; otherwise he plays one of the suggestions picked at random. He stops, having lost, when
// none is left (the game is blocked) or after `maxActions` actions, and has won as soon as the
// game would finish on its own. Every random choice comes from a seed, so a rating is repeatable.
class CasualPlayer {
public:
    struct Options {
        double attention = 0.9;
        int maxActions = 600;
    };

    CasualPlayer() = default;
    explicit CasualPlayer(Options options) : options(options) {}

    // Plays one game; true when won. `actions`, when given, receives every action played.
    bool Play(SolverLayout layout, const SolverRules& rules, std::uint64_t seed,
              std::vector<SolverAction>* actions = nullptr) const;

    // The deal's completion rate: how many of `players` simulated players (0..100 for 100) win it.
    // Player k plays with the seed SeedFor(deal, k).
    int CompletionRate(std::string_view deal, const SolverRules& rules, int players = 100) const;
    static std::uint64_t SeedFor(std::string_view deal, int player);

    // The suggestions the player chooses from, first the game's own hint; no duplicates.
    static std::vector<SolverAction> Suggestions(const SolverLayout& layout, const SolverRules& rules);

private:
    Options options;
};

} // namespace solitaire
