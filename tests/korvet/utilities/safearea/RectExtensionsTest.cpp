#include "korvet/utilities/safearea/RectExtensions.h"

#include <gtest/gtest.h>

namespace korvet {
namespace {

TEST(RectExtensions, OutlineBoxesLieInsideTheRectangleInTopDownSpace)
{
    // A 100 x 50 rectangle at (10, 20) from the bottom-left of a 200-high screen: from the top it
    // spans y 130 to 180.
    const auto boxes = RectExtensions::OutlineBoxes({10, 20, 100, 50}, 8, 200);
    const engine::Rect expected[4] = {
        {10, 130, 8, 50},     // left edge
        {102, 130, 8, 50},    // right edge, drawn inward
        {10, 172, 100, 8},    // bottom edge, drawn inward
        {10, 130, 100, 8},    // top edge
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(boxes[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(boxes[i].y, expected[i].y);
        EXPECT_FLOAT_EQ(boxes[i].width, expected[i].width);
        EXPECT_FLOAT_EQ(boxes[i].height, expected[i].height);
    }
}

TEST(RectExtensions, OutliningOutsideAnImmediateModeFrameDrawsNothing)
{
    RectExtensions::OutlineRect({0, 0, 10, 10}, engine::Color::Red(), 2);   // no context: no crash
    SUCCEED();
}

TEST(RectOffsetFloat, SumsItsSides)
{
    const RectOffsetFloat offset(1.5f, 2.0f, 3.0f, 4.5f);
    EXPECT_FLOAT_EQ(offset.Horizontal(), 3.5f);
    EXPECT_FLOAT_EQ(offset.Vertical(), 7.5f);
}

} // namespace
} // namespace korvet
