/*
 * Produces the program's random numbers from one generator, created on first use with seed 0 and
 * shared by every method. NextUInt advances it by one step, and the integer range, the fraction
 * and the float range are built on such draws. Setting a seed restarts the sequence for all of
 * them.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {

namespace {

// PCG32 (XSH RR): small, fast and the same everywhere.
struct Pcg32 {
    std::uint64_t state = 0;
    std::uint64_t increment = 1442695040888963407ull;

    void Seed(std::uint64_t seed)
    {
        state = 0;
        Next();
        state += seed;
        Next();
    }

    std::uint32_t Next()
    {
        const std::uint64_t old = state;
        state = old * 6364136223846793005ull + increment;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        // The mask matters when rot is 0: a shift by 32 would be undefined, whereas (32 - 0) & 31
        // gives 0.
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
};

Pcg32& Generator()
{
    static Pcg32 generator = [] {
        Pcg32 g;
        g.Seed(0);
        return g;
    }();
    return generator;
}

} // namespace

std::uint32_t Random::NextUInt() { return Generator().Next(); }

int Random::Range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw;
    // Draws at or above the limit are repeated. With a span of 10 the limit is 4294967290, so the
    // top 6 draws are dropped and each remainder keeps 429496729 draws.
    do {
        draw = NextUInt();
    } while (draw >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw % span));
}

float Random::Value() { return static_cast<float>(static_cast<double>(NextUInt()) / 4294967295.0); }

float Random::Range(float minInclusive, float maxInclusive)
{
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

void Random::SetSeed(std::uint64_t seed) { Generator().Seed(seed); }

void Random::SeedFromEntropy()
{
    std::random_device device;
    const std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) | device();
    SetSeed(seed);
}

void Random::ResetForTests() { SetSeed(0); }

} // namespace engine
