/*
 * Draws from the global generator after seeding it, to check that sequences repeat and that ranges
 * hold their bounds. The tests share that one generator, so each seeds it before drawing.
 */
#include "engine/core/Random.h"

#include <set>
#include <vector>

#include <gtest/gtest.h>

using namespace engine;

namespace {

std::vector<int> Draw(std::uint64_t seed)
{
    Random::SetSeed(seed);
    std::vector<int> values;
    for (int i = 0; i < 8; ++i) values.push_back(Random::Range(0, 52));
    return values;
}

} // namespace

TEST(Random, TheSameSeedGivesTheSameSequence)
{
    EXPECT_EQ(Draw(42), Draw(42));
    EXPECT_NE(Draw(42), Draw(43));
    // Pinned, so a change of generator is noticed (stored deals and replays depend on it).
    EXPECT_EQ(Draw(0), (std::vector<int>{14, 9, 2, 36, 17, 47, 33, 17}));
}

TEST(Random, IntegerRangesAreHalfOpenAndFloatRangesClosed)
{
    Random::SetSeed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
        const float f = Random::Range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
    }
    // -3 to 3 makes seven values; 2000 draws from a fixed seed reach them all, the lowest and the
    // highest included.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(Random::Range(5, 5), 5);   // empty range
    EXPECT_EQ(Random::Range(5, 2), 5);
}
