/*
 * Checks how TouchInput turns injected finger events into the touches of a frame. Injected events
 * become visible with the next BeginFrame, so each test injects, begins a frame and then reads the
 * touches by index. The input is a single shared instance, reset before and after each test.
 */
#include "engine/input/TouchInput.h"

#include <gtest/gtest.h>

namespace {

using engine::TouchInput;
using engine::TouchPhase;
using engine::Vector2;

class Touches : public ::testing::Test {
protected:
    void SetUp() override { TouchInput::ResetForTests(); }
    void TearDown() override { TouchInput::ResetForTests(); }
    static TouchInput& Input() { return TouchInput::Instance(); }
};

TEST_F(Touches, AFingerGoesThroughItsPhasesFrameByFrame) {
    Input().InjectBegan(7, Vector2{10, 10});
    Input().BeginFrame();
    ASSERT_EQ(Input().TouchCount(), 1);
    EXPECT_EQ(Input().GetTouch(0).phase, TouchPhase::Began);

    Input().BeginFrame();
    // No event came in for finger 7 since the last frame, so it is still listed but at rest.
    EXPECT_EQ(Input().GetTouch(0).phase, TouchPhase::Stationary);

    Input().InjectMoved(7, Vector2{15, 22});
    Input().BeginFrame();
    EXPECT_EQ(Input().GetTouch(0).phase, TouchPhase::Moved);
    // The delta is measured from the last position: 15 - 10 = 5 and 22 - 10 = 12.
    EXPECT_EQ(Input().GetTouch(0).deltaPosition, (Vector2{5, 12}));

    Input().InjectEnded(7, Vector2{20, 22});
    Input().BeginFrame();
    EXPECT_EQ(Input().GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input().GetTouch(0).position, (Vector2{20, 22}));

    // An ended touch stays for one frame so that its end can be read, and is gone in the next.
    Input().BeginFrame();
    EXPECT_EQ(Input().TouchCount(), 0);
}

TEST_F(Touches, WithMultiTouchOffOnlyTheFirstFingerCounts) {
    Input().InjectBegan(1, Vector2{10, 10});
    Input().InjectBegan(2, Vector2{50, 50});
    Input().InjectMoved(2, Vector2{60, 60});
    Input().BeginFrame();
    ASSERT_EQ(Input().TouchCount(), 1);
    EXPECT_EQ(Input().GetTouch(0).fingerId, 1);

    Input().multiTouchEnabled = true;
    Input().InjectBegan(3, Vector2{70, 70});
    Input().BeginFrame();
    // These are fingers 1 and 3. Finger 2 went down while multi-touch was off and stays ignored,
    // otherwise there would be three.
    EXPECT_EQ(Input().TouchCount(), 2);
}

TEST_F(Touches, ACancelledTouchKeepsItsLastPosition) {
    Input().InjectBegan(1, Vector2{10, 10});
    // A cancel carries no position. It arrives in the same frame as the start, and the later phase
    // is the one reported.
    Input().InjectCanceled(1);
    Input().BeginFrame();
    ASSERT_EQ(Input().TouchCount(), 1);
    EXPECT_EQ(Input().GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input().GetTouch(0).position, (Vector2{10, 10}));
}

}  // namespace
