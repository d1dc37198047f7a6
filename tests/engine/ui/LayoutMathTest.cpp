/*
 * Pins down the arithmetic that lays children out in a group: slots along the main axis, slots
 * across it, the sizes a group reports for its children, and how many cells fit in a space. The
 * functions take and return plain values, so the tests need no scene or set-up. PlaceAlong runs
 * once per AlongCase row through the parameterised suite, while the other tests walk small local
 * tables or one pair of children.
 */
#include "engine/ui/LayoutMath.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Rows fill these in order: LayoutSizes is minimum, preferred, flexible; AxisLayout is space, the
// two paddings, spacing, alignment; LayoutSlot is position, size.
struct AlongCase {
    // Becomes part of the generated test name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::vector<LayoutSizes> children;
    AxisLayout axis;
    std::vector<LayoutSlot> expected;
};

class PlaceAlongCases : public ::testing::TestWithParam<AlongCase> {};

TEST_P(PlaceAlongCases, Slots)
{
    const AlongCase& c = GetParam();
    const auto slots = PlaceAlong(c.children, c.axis);
    // Stops on a count mismatch, since the loop indexes both lists by the same i.
    ASSERT_EQ(slots.size(), c.expected.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(slots[i].position, c.expected[i].position, 1e-4f);
        EXPECT_NEAR(slots[i].size, c.expected[i].size, 1e-4f);
    }
}

// Centred: 280 inside the padding less 160 of content leaves 120, and half of that moves the first
// child from 10 to 70. With flexible children the 120 is split 40 and 80, so no surplus remains
// for the alignment of 0.5 to shift.
INSTANTIATE_TEST_SUITE_P(
    LayoutGroup, PlaceAlongCases,
    ::testing::Values(
        // Three children of 50 in 300 with padding 10 + 10 and spacing 5.
        AlongCase{"PreferredAtStart", {{50, 50, 0}, {50, 50, 0}, {50, 50, 0}}, {300, 10, 10, 5, 0.0f},
                  {{10, 50}, {65, 50}, {120, 50}}},
        AlongCase{"PreferredCentred", {{50, 50, 0}, {50, 50, 0}, {50, 50, 0}}, {300, 10, 10, 5, 0.5f},
                  {{70, 50}, {125, 50}, {180, 50}}},
        AlongCase{"PreferredAtEnd", {{50, 50, 0}, {50, 50, 0}, {50, 50, 0}}, {300, 10, 10, 5, 1.0f},
                  {{130, 50}, {185, 50}, {240, 50}}},
        // Surplus 120 goes to the flexible children by their flexibility (1 and 2).
        AlongCase{"SurplusToFlexible", {{50, 50, 1}, {50, 50, 2}, {50, 50, 0}}, {300, 10, 10, 5, 0.5f},
                  {{10, 90}, {105, 130}, {240, 50}}},
        // 100 for min 20 + 20 and preferred 60 + 60: three quarters of the way to preferred.
        AlongCase{"ShortSpaceShrinksTowardMinimum", {{20, 60, 0}, {20, 60, 0}}, {100, 0, 0, 0, 0.0f},
                  {{0, 50}, {50, 50}}},
        AlongCase{"BelowMinimumKeepsMinimum", {{20, 60, 0}, {20, 60, 0}}, {10, 0, 0, 0, 0.0f},
                  {{0, 20}, {20, 20}}},
        AlongCase{"NoChildren", {}, {100, 5, 5, 3, 0.0f}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Alignment scales the free space: (80 - 30) * 0.5 + 10 = 35. The same sum with a child of 90
// gives a negative share, 10 - 5 = 5.
TEST(LayoutGroup, ChildrenAcrossTakeTheSpaceTheyMay)
{
    struct Case {
        LayoutSizes child;
        float alignment;
        LayoutSlot expected;
    };
    // 100 of space, padding 10 at each end: 80 inside.
    const Case cases[] = {
        {{30, 30, 0}, 0.0f, {10, 30}},
        {{30, 30, 0}, 0.5f, {35, 30}},
        {{30, 30, 0}, 1.0f, {60, 30}},
        {{30, 50, 1}, 0.0f, {10, 80}},   // flexible: all the inner space
        {{90, 90, 0}, 0.5f, {5, 90}},    // larger than the space: overflows both ends evenly
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.child.preferred);
        const auto slots = PlaceAcross({c.child}, AxisLayout{100, 10, 10, 0, c.alignment});
        ASSERT_EQ(slots.size(), 1u);
        EXPECT_FLOAT_EQ(slots[0].position, c.expected.position);
        EXPECT_FLOAT_EQ(slots[0].size, c.expected.size);
    }
}

TEST(LayoutGroup, CombinedSizesAddAlongAndTakeTheLargestAcross)
{
    const std::vector<LayoutSizes> children{{10, 40, 1}, {20, 30, 0}};
    const LayoutSizes along = CombineAlong(children, 8, 5);
    EXPECT_FLOAT_EQ(along.min, 43);         // 8 + 10 + 5 + 20
    EXPECT_FLOAT_EQ(along.preferred, 83);   // 8 + 40 + 5 + 30
    EXPECT_FLOAT_EQ(along.flexible, 1);
    // The two maxima may come from different children: 20 + 8 takes the second child's minimum, 40
    // + 8 the first child's preferred size.
    const LayoutSizes across = CombineAcross(children, 8);
    EXPECT_FLOAT_EQ(across.min, 28);
    EXPECT_FLOAT_EQ(across.preferred, 48);
}

// Expected counts follow (space + spacing) / (cell + spacing) rounded down, with a floor of one:
// 960 / 320 is exactly 3, 959 / 320 falls to 2. The last three rows make the divisor zero or
// negative, where the answer must still be 1.
TEST(LayoutGroup, CellsThatFitNeverDivideByZero)
{
    struct Case {
        float space, cell, spacing;
        int expected;
    };
    const Case cases[] = {
        {960, 300, 20, 3},
        {940, 300, 20, 3},   // exactly three cells and two gaps
        {939, 300, 20, 2},
        {100, 300, 20, 1},   // narrower than one cell
        {500, 0, 0, 1},      // a cell of no size
        {500, 10, -10, 1},
        {500, -5, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.space) + " / " + std::to_string(c.cell));
        EXPECT_EQ(CellsThatFit(c.space, c.cell, c.spacing), c.expected);
    }
}

} // namespace
} // namespace engine
