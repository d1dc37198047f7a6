/*
 * Checks the arithmetic that turns a screen size and a reference size into a scale, then checks
 * that a CanvasScaler component hands that scale to its canvas. The component tests set the public
 * fields first and then call Apply, which carries them over to the canvas.
 */
#include "engine/ui/CanvasScaler.h"

#include "UiTestSupport.h"

#include <cmath>

namespace engine {
namespace {

TEST(CanvasScaler, ScaleForScreenMatchesWidthHeightOrABlend)
{
    struct Case {
        Vector2 screen;
        Vector2 reference;
        float match;
        float expected;
    };
    // Match 0 takes the width ratio and 1 the height ratio; between them the blend is geometric,
    // so 0.5 gives the square root of their product. In the second row both ratios are 2, so the
    // match value has no effect.
    const Case cases[] = {
        {{1080, 1920}, {1080, 1920}, 0.0f, 1.0f},
        {{2160, 3840}, {1080, 1920}, 0.7f, 2.0f},
        {{1280, 800}, {1920, 1080}, 0.0f, 1280.0f / 1920.0f},
        {{1280, 800}, {1920, 1080}, 1.0f, 800.0f / 1080.0f},
        {{1280, 800}, {1920, 1080}, 0.5f, std::sqrt((1280.0f / 1920.0f) * (800.0f / 1080.0f))},
        {{450, 900}, {1080, 1920}, 2.0f, 900.0f / 1920.0f},     // match is clamped to 1
        {{1280, 800}, {0, 1080}, 0.5f, 1.0f},                   // no reference: unscaled
        {{0, 0}, {1920, 1080}, 0.5f, 1.0f},                     // no screen yet: unscaled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + " match " + std::to_string(c.match));
        EXPECT_NEAR(CanvasScaler::ScaleForScreen(c.screen, c.reference, c.match), c.expected, 1e-5f);
    }
}

class CanvasScalerTest : public testing::UiTest {};

TEST_F(CanvasScalerTest, SetsTheCanvasScaleAndFollowsTheScreen)
{
    Canvas& canvas = MakeCanvas();
    auto& scaler = canvas.GetGameObject().AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {640, 400};
    scaler.matchWidthOrHeight = 1.0f;
    scaler.Apply();
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 2.0f);
    EXPECT_FLOAT_EQ(canvas.CanvasSize().y, 400.0f);
    EXPECT_FLOAT_EQ(scaler.PixelsToCanvasUnits(), 0.5f);

    // No Apply follows the resize, so UpdateCanvases has to pick up the new size. The height stays
    // at 400 units and the width becomes 450 / 2.25 = 200.
    Screen::SetSize(450, 900);
    UiSystem::UpdateCanvases();
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 900.0f / 400.0f);
    EXPECT_FLOAT_EQ(canvas.CanvasSize().y, 400.0f);
    EXPECT_FLOAT_EQ(canvas.CanvasSize().x, 200.0f);
}

TEST_F(CanvasScalerTest, ConstantPixelSizeUsesItsFactor)
{
    Canvas& canvas = MakeCanvas();
    auto& scaler = canvas.GetGameObject().AddComponent<CanvasScaler>();
    scaler.scaleFactor = 1.5f;
    scaler.Apply();
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.5f);
    scaler.scaleFactor = 0.0f;                      // not a usable factor
    scaler.Apply();
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.0f);
}

} // namespace
} // namespace engine
