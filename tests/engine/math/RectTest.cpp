/*
 * Checks edge handling in Rect's point and overlap tests, along with its centre and its
 * construction from corners.
 */
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Rect, ContainsItsMinimumEdgesButNotItsMaximumOnes)
{
    // Given as x, y, width and height, so it covers x 10 to 40 and y 20 to 60. With the maximum
    // edges left out, two rects side by side never both contain a point on their shared edge.
    const Rect r{10, 20, 30, 40};
    struct Case {
        Vector2 point;
        bool inside;
    };
    for (const Case& c : {Case{{10, 20}, true}, Case{{39.9f, 59.9f}, true}, Case{{40, 30}, false},
                          Case{{25, 60}, false}, Case{{9.9f, 30}, false}}) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(r.Contains(c.point), c.inside);
    }
    EXPECT_EQ(r.Center(), (Vector2{25, 40}));
    EXPECT_EQ(Rect::MinMax(10, 20, 40, 60), r);
}

TEST(Rect, OverlapsNeedsSharedArea)
{
    const Rect r{0, 0, 10, 10};
    EXPECT_TRUE(r.Overlaps({5, 5, 10, 10}));
    EXPECT_FALSE(r.Overlaps({10, 0, 5, 5}));   // touching edges only
    EXPECT_FALSE(r.Overlaps({-20, -20, 5, 5}));
}
