// The table of searched positions: a position is new unless one recorded with the same key offers
// at least what it offers (its mask), whatever else was recorded in between, across growth of the
// table and until it is cleared.
#include "game/logic/solver/SolverPosition.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace solitaire::solver {
namespace {

struct Look {
    std::uint64_t key;
    std::uint32_t mask;
    bool isNew;
};

TEST(PositionTable, APositionIsNewUnlessOneWithItsKeyCoversIt)
{
    // A key that meets key 1 in the table's short list of recently recorded positions.
    const std::uint64_t other = std::uint64_t{1} << 29;
    const std::vector<Look> looks{
        {1, 0b0110, true},
        {other, 0b0010, true}, // what key 1 offers is no matter
        {1, 0b0110, false},  // the same
        {1, 0b0010, false},  // covered
        {1, 0b0001, true},   // offers what the recorded one does not
        {1, 0b0011, true},
        {1, 0b0001, false},
        {2, 0b0010, true},   // another key is another position
        {other, 0b0110, true},
        {1, 0b0100, false},  // still covered after the others
        {other, 0b0100, false},
        {1, 0b1111, true},   // covers all recorded so far
        {1, 0b0101, false},
        {2, 0b0011, true},
        {2, 0b0010, false},
    };
    PositionTable table;
    for (std::size_t n = 0; n < looks.size(); ++n) {
        EXPECT_EQ(table.Insert(looks[n].key, looks[n].mask), looks[n].isNew) << "look " << n;
    }
    table.Clear();
    EXPECT_TRUE(table.Insert(1, 0b0110)); // forgotten
    EXPECT_FALSE(table.Insert(1, 0b0010));
}

TEST(PositionTable, KeepsEveryPositionThroughGrowthAndForgetsThemOnClear)
{
    PositionTable table;
    constexpr std::uint64_t Count = 200'000; // well past the first sizes of the table
    auto key = [](std::uint64_t n) { return Mix(n + 1); };
    for (int round = 0; round < 2; ++round) {
        for (std::uint64_t n = 0; n < Count; ++n) {
            ASSERT_TRUE(table.Insert(key(n), 0b10)) << "round " << round << ", position " << n;
        }
        for (std::uint64_t n = 0; n < Count; ++n) {
            ASSERT_FALSE(table.Insert(key(n), n % 2 == 0 ? 0b10 : 0b00)) << "round " << round << ", position " << n;
            ASSERT_TRUE(table.Insert(key(n) ^ (std::uint64_t{1} << 63), 0b01)) << "round " << round << ", position " << n;
        }
        table.Clear();
    }
}

} // namespace
} // namespace solitaire::solver
