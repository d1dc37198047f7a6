/*
 * Checks that a resizer on a canvas fits a child named "SafeArea" to the screen's safe area by
 * setting the child's anchors to fractions of the canvas. The fixture simulates a device, builds
 * canvases with CanvasWithPanel and moves time on with the frame pump, after which a test compares
 * anchors or counts announcements. The list of resizers, the simulated area and the screen size
 * are shared statics, so they are reset both before and after a test.
 */
#include "korvet/utilities/safearea/SafeAreaRectTransformResizer.h"

#include "korvet/utilities/safearea/ScreenSafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/FramePump.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace korvet {
namespace {

// A 1080 x 2340 phone with a notch and a home bar.
class SafeAreaResizerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset();
        engine::Screen::SetSize(1080, 2340);
        // The rectangle is measured from the bottom: 102 pixels stay free below it, and 2340 -
        // (102 + 2118) = 120 above it.
        Device({0, 102, 1080, 2118});
        pump = std::make_unique<engine::testing::FramePump>();
    }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        SafeAreaRectTransformResizer::ResetForTests();
        ScreenSafeArea::Simulate(std::nullopt);
        engine::testing::ResetEngine();
        engine::Screen::ResetForTests();
    }
    static void Device(engine::Rect safe)
    {
        // The screen size is read at the moment of the call, so a test that changes the size has
        // to call SetSize before Device.
        ScreenSafeArea::Simulate(ScreenSafeArea{engine::Screen::Width(), engine::Screen::Height(),
                                                engine::ScreenOrientation::Portrait, safe});
    }

    // A canvas with a "SafeArea" child and a resizer; the child's rectangle transform.
    engine::RectTransform& CanvasWithPanel(const char* childName = "SafeArea")
    {
        engine::GameObject& canvas = engine::CreateUiObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& panel = engine::CreateUiObject(childName, &canvas.GetTransform());
        auto& rect = static_cast<engine::RectTransform&>(panel.GetTransform());
        rect.Stretch();
        // Added last, when the child already exists under its name: ThePanelIsFittedAtCreation
        // expects fitted anchors without running a frame.
        canvas.AddComponent<SafeAreaRectTransformResizer>();
        return rect;
    }

    static void ExpectAnchors(const engine::RectTransform& rect, engine::Vector2 min, engine::Vector2 max)
    {
        // Anchors are fractions of the screen, so the tolerance of 1e-5 is about 0.02 pixels on a
        // height of 2340.
        EXPECT_NEAR(rect.AnchorMin().x, min.x, 1e-5f);
        EXPECT_NEAR(rect.AnchorMin().y, min.y, 1e-5f);
        EXPECT_NEAR(rect.AnchorMax().x, max.x, 1e-5f);
        EXPECT_NEAR(rect.AnchorMax().y, max.y, 1e-5f);
    }

    std::unique_ptr<engine::testing::FramePump> pump;
};

TEST_F(SafeAreaResizerTest, ThePanelIsFittedAtCreation)
{
    engine::RectTransform& panel = CanvasWithPanel();
    // The top anchor is (102 + 2118) / 2340, about 0.949; the bottom one is 102 / 2340, about
    // 0.044.
    ExpectAnchors(panel, {0, 102.0f / 2340}, {1, 2220.0f / 2340});
    EXPECT_NEAR(panel.ScreenBounds().YMax(), 2220.0f, 1e-2f);
    EXPECT_NEAR(panel.ScreenBounds().y, 102.0f, 1e-2f);
}

TEST_F(SafeAreaResizerTest, EveryPanelFollowsASafeAreaChangeInTheSameFrame)
{
    engine::RectTransform& first = CanvasWithPanel();
    engine::RectTransform& second = CanvasWithPanel();
    Device({0, 0, 1080, 2200});
    pump->Run(1);
    ExpectAnchors(first, {0, 0}, {1, 2200.0f / 2340});
    ExpectAnchors(second, {0, 0}, {1, 2200.0f / 2340});

    // With the first gone the second watches.
    engine::Destroy(&first.GetTransform().Parent()->GetGameObject());
    // The frame passes before the count, which expects the destroyed canvas's resizer to have left
    // the list.
    pump->Run(1);
    ASSERT_EQ(SafeAreaRectTransformResizer::Resizers().size(), 1u);
    // The sides are inset this time: 54 / 1080 = 0.05 on the left and (54 + 972) / 1080 = 0.95 on
    // the right, with the full height.
    Device({54, 0, 972, 2340});
    pump->Run(1);
    ExpectAnchors(second, {0.05f, 0}, {0.95f, 1});
}

TEST_F(SafeAreaResizerTest, AScreenSizeChangeIsAnnouncedOnce)
{
    CanvasWithPanel();
    CanvasWithPanel();
    int announcements = 0;
    // The handler refers to a local counter, so it must not be called once this test body has
    // returned.
    SafeAreaRectTransformResizer::OnResolutionOrOrientationChanged().Add([&] { ++announcements; });
    pump->Run(2);
    EXPECT_EQ(announcements, 0);
    engine::Screen::SetSize(1170, 2532);
    Device({0, 0, 1170, 2532});
    // Two resizers live through two frames here, yet the count must be 1: neither the second
    // resizer nor the second frame may announce the same change again.
    pump->Run(2);
    EXPECT_EQ(announcements, 1);
    // The desktop is not a mobile platform: a turned screen alone is not announced.
    ScreenSafeArea facts = ScreenSafeArea::Current();
    // The size stays at 1170 x 2532, so the orientation is the one fact that differs from the
    // frame before.
    facts.orientation = engine::ScreenOrientation::LandscapeLeft;
    ScreenSafeArea::Simulate(facts);
    pump->Run(1);
    EXPECT_EQ(announcements, 1);
}

TEST_F(SafeAreaResizerTest, AResizerWithoutAPanelOnlyWatches)
{
    // "Content" is not the name the resizer looks for. A fitted panel would get anchors of 0.025
    // and 0.975 from the area set below (50 and 1950 of 2000), but this one must stay stretched.
    engine::RectTransform& other = CanvasWithPanel("Content");
    int announcements = 0;
    SafeAreaRectTransformResizer::OnResolutionOrOrientationChanged().Add([&] { ++announcements; });
    engine::Screen::SetSize(1000, 2000);
    Device({0, 50, 1000, 1900});
    pump->Run(1);
    ExpectAnchors(other, {0, 0}, {1, 1});
    EXPECT_EQ(announcements, 1);
}

TEST_F(SafeAreaResizerTest, ACanvasWithoutSizeLeavesThePanelAlone)
{
    // A canvas nested in a collapsed holder covers no pixels: there are no shares to take.
    engine::GameObject& root = engine::CreateUiObject("Root");
    root.AddComponent<engine::Canvas>();
    engine::GameObject& holder = engine::CreateUiObject("Holder", &root.GetTransform());
    static_cast<engine::RectTransform&>(holder.GetTransform()).SetSizeDelta({0, 0});
    holder.AddComponent<engine::Canvas>();
    engine::GameObject& panel = engine::CreateUiObject("SafeArea", &holder.GetTransform());
    auto& rect = static_cast<engine::RectTransform&>(panel.GetTransform());
    rect.Stretch();
    auto& resizer = holder.AddComponent<SafeAreaRectTransformResizer>();
    resizer.ApplySafeArea();
    ExpectAnchors(rect, {0, 0}, {1, 1});
    // Dividing by the canvas's zero height would leave NaN or infinity in the anchors.
    EXPECT_FALSE(std::isnan(rect.AnchorMin().y));
}

} // namespace
} // namespace korvet
