// The table's layout maths: the camera for each screen and the columns for either hand.

#include "game/view/board/BoardLayout.h"

#include "game/logic/rules/StackUtility.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

namespace solitaire {
namespace {

using engine::ScreenOrientation;
using engine::Vector3;

TEST(BoardLayoutTest, CameraForEachScreen)
{
    const Vector3 landscapePoint{0.5f, -0.25f, 3.0f};
    struct Case {
        const char* name;
        ScreenOrientation orientation;
        int width, height;
        float size;
        Vector3 position;
    } cases[] = {
        {"phone 9:16", ScreenOrientation::Portrait, 900, 1600, 4.4444f, {0.0f, 0.525f, -1000.0f}},
        {"phone 9:19.5", ScreenOrientation::Portrait, 900, 1950, 5.4167f, {0.0f, 0.0f, -1000.0f}},
        {"phone 450x900", ScreenOrientation::Portrait, 450, 900, 5.0f, {0.0f, 0.225f, -1000.0f}},
        {"tablet", ScreenOrientation::LandscapeLeft, 1280, 800, 2.8f, {0.5f, -0.25f, -997.0f}},
        {"portrait without a width keeps landscape", ScreenOrientation::Portrait, 0, 900, 2.8f, {0.5f, -0.25f, -997.0f}},
        {"portrait without a height keeps landscape", ScreenOrientation::Portrait, 450, 0, 2.8f, {0.5f, -0.25f, -997.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BoardLayout::CameraSetup setup = BoardLayout::CameraFor(c.orientation, c.width, c.height, landscapePoint, 2.8f);
        EXPECT_NEAR(setup.orthographicSize, c.size, 1e-3f);
        EXPECT_NEAR(setup.position.x, c.position.x, 1e-4f);
        EXPECT_NEAR(setup.position.y, c.position.y, 1e-3f);
        EXPECT_NEAR(setup.position.z, c.position.z, 1e-4f);
    }
}

TEST(BoardLayoutTest, BandWidensSymmetricallyToTheMinimumSpanOnly)
{
    struct Case {
        const char* name;
        float left, right;
    } cases[] = {{"wide enough", -3.0f, 3.0f},  {"exactly the span", -2.1f, 2.1f}, {"narrow", -1.0f, 1.5f},
                 {"a point", 0.7f, 0.7f},       {"reversed", 1.0f, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Vector2 band = BoardLayout::WidenBand(c.left, c.right);
        if (c.right - c.left >= BoardLayout::minimumSpan) {
            EXPECT_FLOAT_EQ(band.x, c.left);
            EXPECT_FLOAT_EQ(band.y, c.right);
            continue;
        }
        EXPECT_GE(band.y - band.x, BoardLayout::minimumSpan - 1e-4f);
        EXPECT_LT(band.y - band.x, BoardLayout::minimumSpan + 2.0f * BoardLayout::widenStep + 1e-3f);
        EXPECT_NEAR(band.x + band.y, c.left + c.right, 1e-3f);   // the centre stays
    }
}

TEST(BoardLayoutTest, SevenEvenColumnsOverTheBand)
{
    const auto wide = BoardLayout::Columns(-3.0f, 3.0f);
    for (int i = 0; i < BoardLayout::pileCount; ++i) EXPECT_FLOAT_EQ(wide[i], -3.0f + static_cast<float>(i));
    const auto narrow = BoardLayout::Columns(0.0f, 1.0f);
    EXPECT_NEAR(narrow[6] - narrow[0], BoardLayout::minimumSpan, 0.03f);
    EXPECT_NEAR(narrow[3], 0.5f, 1e-3f);
}

TEST(BoardLayoutTest, PilesForEitherHand)
{
    const auto columns = BoardLayout::Columns(-3.0f, 3.0f);   // columns at -3 .. 3
    struct Case {
        StackType type;
        float right, left;   // x for the right and the left hand
    } cases[] = {
        {StackType::S1, -3.0f, -3.0f},       {StackType::S4, 0.0f, 0.0f},        {StackType::S7, 3.0f, 3.0f},
        {StackType::Hearts, -3.0f, 3.0f},    {StackType::Spades, -2.0f, 2.0f},   {StackType::Clubs, -1.0f, 1.0f},
        {StackType::Diamonds, 0.0f, 0.0f},   {StackType::Buy, 3.0f, -3.0f},
        // The waste fans toward +X in both hands: 4.25 and 1.25 column gaps from the left edge.
        {StackType::Discard, 1.25f, -1.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(StackTypeName(c.type));
        EXPECT_FLOAT_EQ(BoardLayout::PileX(c.type, columns, false), c.right);
        EXPECT_FLOAT_EQ(BoardLayout::PileX(c.type, columns, true), c.left);
    }
    // Every pile area has its own place in either hand.
    for (bool leftHanded : {false, true}) {
        for (StackType a : StackUtility::StackTypes) {
            for (StackType b : StackUtility::StackTypes) {
                if (a == b || StackUtility::IsPile(a) != StackUtility::IsPile(b)) continue;
                EXPECT_NE(BoardLayout::PileX(a, columns, leftHanded), BoardLayout::PileX(b, columns, leftHanded))
                    << StackTypeName(a) << " and " << StackTypeName(b);
            }
        }
    }
}

TEST(BoardLayoutTest, EveryWindowShowsAllSevenColumns)
{
    // The columns laid out as the board view lays them, over the view the camera gets for the
    // window: each card (0.7 wide) inside the view, on narrow, square, wide and tall windows.
    struct Case {
        ScreenOrientation orientation;
        int width, height;
    } cases[] = {
        {ScreenOrientation::LandscapeLeft, 1280, 800}, {ScreenOrientation::LandscapeLeft, 640, 800},
        {ScreenOrientation::LandscapeLeft, 500, 900},  {ScreenOrientation::LandscapeLeft, 800, 800},
        {ScreenOrientation::LandscapeLeft, 2560, 800}, {ScreenOrientation::Portrait, 450, 900},
        {ScreenOrientation::Portrait, 300, 1200},      {ScreenOrientation::Portrait, 700, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const BoardLayout::CameraSetup setup = BoardLayout::CameraFor(c.orientation, c.width, c.height, {0.0f, 0.0f, 0.0f}, 2.8f);
        const float halfWidth = setup.orthographicSize * static_cast<float>(c.width) / static_cast<float>(c.height);
        const bool portrait = c.orientation == ScreenOrientation::Portrait;
        const float from = portrait ? 0.02f : 0.22f, to = portrait ? 0.98f : 0.78f;
        const float left = setup.position.x - halfWidth + 2.0f * halfWidth * from + BoardLayout::bandInset;
        const float right = setup.position.x - halfWidth + 2.0f * halfWidth * to - BoardLayout::bandInset;
        for (float x : BoardLayout::Columns(left, right)) {
            EXPECT_GE(x - BoardLayout::stackWidth * 0.5f, setup.position.x - halfWidth);
            EXPECT_LE(x + BoardLayout::stackWidth * 0.5f, setup.position.x + halfWidth);
        }
    }
}

TEST(BoardLayoutTest, PortraitViewGrowsOnlyWhenTheTopBarWouldCoverTheTopRow)
{
    // The view's top row edge is cameraY - size + 2 size x barBottom; it must not fall below the
    // top row's cards (portraitTopRowY + portraitTopRoom).
    const float rowTop = BoardLayout::portraitTopRowY + BoardLayout::portraitTopRoom;
    struct Case {
        float size, cameraY, barBottom;
        bool grows;
    } cases[] = {
        {5.0f, 0.225f, 0.9167f, false},   // a 450 x 900 phone: the bar leaves room
        {4.444f, 0.525f, 0.92f, false},   // 9:16
        {1.389f, 2.175f, 0.735f, true},   // 900 x 500: the bar reaches far down
        {3.5f, 0.7f, 0.87f, true},        // 700 x 800
        {2.0f, 1.0f, 0.5f, false},        // a bar over the lower half: nothing to grow for
        {2.0f, 1.0f, 1.5f, false},        // a bar edge off the screen: left alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " " << c.cameraY << " " << c.barBottom);
        const float size = BoardLayout::PortraitSizeBelowBar(c.size, c.cameraY, c.barBottom);
        EXPECT_EQ(size > c.size, c.grows);
        EXPECT_GE(size, c.size);
        if (c.grows) {
            EXPECT_NEAR(c.cameraY + size * (2.0f * c.barBottom - 1.0f), rowTop, 1e-4f);
        }
    }
}

} // namespace
} // namespace solitaire
