#pragma once

#include "game/logic/solver/SolverAction.h"
#include "game/logic/solver/SolverLayout.h"
#include "game/logic/solver/SolverRules.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace solitaire {

// A simulated casual player, used to rate how easy a deal is for a person. He knows only what a
// person at the table sees: the face-up tableau cards, the foundations and the waste's top card;
// face-down and stock cards are unknown to him, so he draws blind. Before every action he looks for
// the moves the game's hint strategies find among the visible cards (one per strategy, the first
// the hint the game would show) and notices each with probability `attention`. Of the moves he
// noticed he plays the first most of the time (`followsHint`), otherwise one picked at random;
// when he noticed none he draws, or turns the waste back when the stock is empty and the rules
// allow it. He gives up, having lost, when he sees no move and the stock cannot help any more (it
// cannot be turned, or a whole pass through it brought nothing he played, so the next pass would
// bring the same cards), or after `maxActions` actions; while he sees a move he only missed, he
// looks again. He has won as soon as the game would finish on its own. Every random choice comes from a seed, so a
// rating is repeatable.
class CasualPlayer {
public:
    struct Options {
        double attention = 0.9;
        int maxActions = 1000;
        double followsHint = 0.75;
    };

    CasualPlayer() = default;
    explicit CasualPlayer(Options options) : options(options) {}

    // Plays one game; true when won. `actions`, when given, receives every action played.
    bool Play(SolverLayout layout, const SolverRules& rules, std::uint64_t seed,
              std::vector<SolverAction>* actions = nullptr) const;

    // The deal's completion rate: how many of `players` simulated players (0..100 for 100) win it.
    // Player k plays with the seed SeedFor(deal, k).
    int CompletionRate(std::string_view deal, const SolverRules& rules, int players = 100) const;
    // The same, but stops as soon as the rate cannot reach `floor` any more (too many players
    // lost) and then answers -1; a rate of `floor` or more is exact.
    int CompletionRateFrom(std::string_view deal, const SolverRules& rules, int floor, int players = 100) const;
    static std::uint64_t SeedFor(std::string_view deal, int player);

    // The moves a player can see the game's hint strategies find here, first the game's own hint;
    // no duplicates, no draws.
    static std::vector<SolverAction> Suggestions(const SolverLayout& layout, const SolverRules& rules);

    const Options& Settings() const { return options; }

private:
    Options options;
};

// A second, simpler player model, used to check that ratings do not hang on one model's quirks:
// as blind as the casual player, he scans the visible cards in a fixed order of his own (a card to
// its foundation, a move that turns a face-down card over, the waste's card onto the tableau) and
// notices each such move with probability `attention`, drawing when he noticed none; he gives up
// after a pass through the stock with nothing played.
class GreedyPlayer {
public:
    explicit GreedyPlayer(double attention = 0.9) : attention(attention) {}

    bool Play(SolverLayout layout, const SolverRules& rules, std::uint64_t seed) const;
    int CompletionRate(std::string_view deal, const SolverRules& rules, int players = 100) const;

private:
    double attention;
};

} // namespace solitaire
