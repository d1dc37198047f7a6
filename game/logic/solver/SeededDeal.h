#pragma once

#include "game/logic/solver/SolverCard.h"

#include <array>
#include <cstdint>
#include <string>

namespace solitaire {

// A small deterministic random source (SplitMix64) that gives the same numbers on every
// platform and compiler, for deals and simulated players that must be reproducible.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : state(seed) {}
    std::uint64_t Next();
    int Below(int bound); // uniform in [0, bound), bound > 0
    bool Chance(double probability) { return static_cast<double>(Next() >> 11) * 0x1.0p-53 < probability; }

private:
    std::uint64_t state;
};

// The deal of a seed: the ordered deck (hearts, spades, clubs, diamonds, each ace to king)
// shuffled by repeated selection, the way the game shuffles, with SeededRandom for the choices.
std::array<SolverCard, 52> SeededDealCards(std::uint64_t seed);
std::string SeededDealText(std::uint64_t seed);

} // namespace solitaire
