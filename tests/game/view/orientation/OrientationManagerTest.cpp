/*
 * Checks that the orientation comes from the device class alone: portrait on a phone, landscape on
 * a tablet. The manager keeps its own value and also writes it to the engine's screen, so the
 * tests read both sides. Manager and screen are static, which is why they are reset around each
 * test and between cases.
 */
#include "game/view/orientation/OrientationManager.h"

#include "engine/core/testing/FramePump.h"

#include <gtest/gtest.h>

namespace solitaire {
namespace {

class OrientationManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        OrientationManager::ResetForTests();
        engine::testing::ResetEngine();
        engine::Screen::ResetForTests();
    }
};

TEST_F(OrientationManagerTest, TheDeviceClassFixesTheOrientation)
{
    struct Case {
        engine::DeviceClass device;
        engine::ScreenOrientation expected;
    };
    const Case cases[] = {
        {engine::DeviceClass::Phone, engine::ScreenOrientation::Portrait},
        {engine::DeviceClass::Tablet, engine::ScreenOrientation::LandscapeLeft},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device == engine::DeviceClass::Phone ? "phone" : "tablet");
        // The orientation settled for the phone would otherwise carry over into the tablet case.
        Reset();
        engine::Screen::SetDeviceClass(c.device);
        OrientationManager::SetupScreenOrientation();
        EXPECT_EQ(engine::Screen::Orientation(), c.expected);
        EXPECT_EQ(OrientationManager::Instance()->currentOrientation, c.expected);
        EXPECT_EQ(OrientationManager::CurrentOrientation(), c.expected);
    }
}

TEST_F(OrientationManagerTest, RotatingThePhoneChangesNothing)
{
    engine::Screen::SetDeviceClass(engine::DeviceClass::Phone);
    // No explicit set-up call comes first: asking for the orientation is enough to have it fixed.
    ASSERT_EQ(OrientationManager::CurrentOrientation(), engine::ScreenOrientation::Portrait);
    engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);   // the device turned
    // No frame runs after the turn, so the correction cannot depend on an update.
    EXPECT_EQ(OrientationManager::CurrentOrientation(), engine::ScreenOrientation::Portrait);
    EXPECT_EQ(engine::Screen::Orientation(), engine::ScreenOrientation::Portrait);   // put back
}

TEST_F(OrientationManagerTest, OneInstanceServesTheRun)
{
    OrientationManager* first = OrientationManager::Instance();
    OrientationManager::CurrentOrientation();
    EXPECT_EQ(OrientationManager::Instance(), first);
}

} // namespace
} // namespace solitaire
