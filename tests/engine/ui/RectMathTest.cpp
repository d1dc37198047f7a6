/*
 * Checks how an anchored placement resolves to a rectangle inside its parent, and how the offset
 * and size setters rewrite that placement. PlaceRect is compared with hand-worked rows for one
 * shared parent, kParent. The offset tests then read and write corners relative to the anchors and
 * feed the result back through PlaceRect, so both views of a placement must agree. Y grows upwards
 * throughout.
 */
#include "engine/ui/RectMath.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Parent rectangle 400 x 200 with its pivot in the middle.
const Rect kParent{-200.0f, -100.0f, 400.0f, 200.0f};

// The two results use different origins: pivotPosition is in the parent's space, while rect is
// measured from the pivot. A centred 100 x 50 box therefore has its rect at (-50, -25) wherever it
// sits.
struct PlaceCase {
    const char* name;
    // Filled in order: anchor minimum, anchor maximum, pivot, anchored position, size delta.
    RectPlacement placement;
    Vector2 pivotPosition;
    Rect rect;
};

class PlaceRectCases : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceRectCases, PivotAndRect)
{
    const PlaceCase& c = GetParam();
    const PlacedRect placed = PlaceRect(c.placement, kParent);
    EXPECT_NEAR(placed.pivotPosition.x, c.pivotPosition.x, 1e-4f);
    EXPECT_NEAR(placed.pivotPosition.y, c.pivotPosition.y, 1e-4f);
    EXPECT_NEAR(placed.rect.x, c.rect.x, 1e-4f);
    EXPECT_NEAR(placed.rect.y, c.rect.y, 1e-4f);
    EXPECT_NEAR(placed.rect.width, c.rect.width, 1e-4f);
    EXPECT_NEAR(placed.rect.height, c.rect.height, 1e-4f);
}

// Size is the anchor span times the parent size plus the size delta: StretchedWithMargins gives
// 400 - 20 = 380 by 200 - 40 = 160. The pivot lands between the anchors by its own fraction, plus
// the anchored position: TopLeftCorner gives (-200 + 10, 100 - 10).
INSTANTIATE_TEST_SUITE_P(
    RectTransform, PlaceRectCases,
    ::testing::Values(
        PlaceCase{"CentredFixedSize", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}},
                  {0, 0}, {-50, -25, 100, 50}},
        PlaceCase{"Stretched", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {0, 0}, {-200, -100, 400, 200}},
        PlaceCase{"StretchedWithMargins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {5, 0}, {-20, -40}},
                  {5, 0}, {-190, -80, 380, 160}},
        PlaceCase{"TopLeftCorner", {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 30}}, {-190, 90}, {0, -30, 50, 30}},
        PlaceCase{"BottomRightPivot", {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {80, 20}}, {200, -100}, {-80, 0, 80, 20}},
        PlaceCase{"BottomBar", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 110}}, {0, -100}, {-200, 0, 400, 110}},
        PlaceCase{"SafeAreaAnchors", {{0.1f, 0.05f}, {0.9f, 0.95f}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                  {0, 0}, {-160, -90, 320, 180}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransformOffsets, ReadTheCornersAgainstTheAnchors)
{
    // The horizontal pivot is off centre so that the two corners take different shares of the size
    // delta, 0.25 and 0.75.
    RectPlacement p{{0, 0}, {1, 1}, {0.25f, 0.5f}, {10, 20}, {-40, -60}};
    const Vector2 min = OffsetMin(p);
    const Vector2 max = OffsetMax(p);
    EXPECT_FLOAT_EQ(min.x, 20.0f);     // 10 + 40 * 0.25
    EXPECT_FLOAT_EQ(min.y, 50.0f);     // 20 + 60 * 0.5
    EXPECT_FLOAT_EQ(max.x, -20.0f);    // 10 - 40 * 0.75
    // 20 - 60 * 0.5
    EXPECT_FLOAT_EQ(max.y, -10.0f);
}

TEST(RectTransformOffsets, SettingOneCornerKeepsTheOther)
{
    struct Case {
        Vector2 pivot;
        bool setMin;
        Vector2 value;
    };
    // Pivots on an edge cover both extremes: where the pivot lies on the moved edge the anchored
    // position follows it, and where it lies on the opposite edge the position stays and the size
    // delta alone changes.
    const Case cases[] = {
        {{0.5f, 0.5f}, true, {30, 40}},
        {{0.0f, 1.0f}, true, {-10, 5}},
        {{0.5f, 0.5f}, false, {-30, -40}},
        {{1.0f, 0.0f}, false, {12, -7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setMin ? "offset min" : "offset max");
        // In the first row the corners start at (8, 14) and (-2, -6). Moving the minimum to (30,
        // 40) needs a size delta of (-32, -46) and a position of (14, 17) to leave the maximum
        // alone.
        RectPlacement p{{0, 0}, {1, 1}, c.pivot, {3, 4}, {-10, -20}};
        // Read before the setter runs, because both corners derive from the same position and size
        // delta.
        const Vector2 otherBefore = c.setMin ? OffsetMax(p) : OffsetMin(p);
        if (c.setMin)
            SetOffsetMin(p, c.value);
        else
            SetOffsetMax(p, c.value);
        const Vector2 set = c.setMin ? OffsetMin(p) : OffsetMax(p);
        const Vector2 other = c.setMin ? OffsetMax(p) : OffsetMin(p);
        EXPECT_NEAR(set.x, c.value.x, 1e-4f);
        EXPECT_NEAR(set.y, c.value.y, 1e-4f);
        EXPECT_NEAR(other.x, otherBefore.x, 1e-4f);
        EXPECT_NEAR(other.y, otherBefore.y, 1e-4f);
        // The placed corners agree with the offsets.
        const PlacedRect after = PlaceRect(p, kParent);
        // The anchors span the whole parent, so a corner offset is the distance from the parent's
        // own corner. Adding the pivot position brings the rect into the parent's space.
        EXPECT_NEAR(after.pivotPosition.x + after.rect.x, kParent.x + OffsetMin(p).x, 1e-4f);
        EXPECT_NEAR(after.pivotPosition.y + after.rect.YMax(), kParent.YMax() + OffsetMax(p).y, 1e-4f);
    }
}

TEST(RectTransformOffsets, SizeWithCurrentAnchorsAccountsForTheAnchorSpan)
{
    // The anchors already span 400 * 0.5 = 200 across and all 200 up, so the size deltas must
    // become 300 - 200 = 100 and 50 - 200 = -150. Axis 0 is x and axis 1 is y; setting one must
    // not disturb the other.
    RectPlacement p{{0.25f, 0}, {0.75f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    SetSizeWithCurrentAnchors(p, 0, 300.0f, kParent.Size());
    SetSizeWithCurrentAnchors(p, 1, 50.0f, kParent.Size());
    const Rect r = PlaceRect(p, kParent).rect;
    EXPECT_FLOAT_EQ(r.width, 300.0f);
    EXPECT_FLOAT_EQ(r.height, 50.0f);
    EXPECT_FLOAT_EQ(p.sizeDelta.x, 100.0f);
    EXPECT_FLOAT_EQ(p.sizeDelta.y, -150.0f);
}

} // namespace
} // namespace engine
