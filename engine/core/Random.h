#pragma once

#include <cstdint>

namespace engine {

// The shared random source of the program. Seeded from entropy at start-up by the program; tests
// set the seed. The same seed gives the same sequence on every platform. Main thread only.
class Random {
public:
    static int Range(int minInclusive, int maxExclusive);       // min when the range is empty
    static float Range(float minInclusive, float maxInclusive);
    static float Value();                                       // in [0, 1]
    static std::uint32_t NextUInt();
    static void SetSeed(std::uint64_t seed);
    static void SeedFromEntropy();
    static void ResetForTests();                                // seed 0
};

} // namespace engine
