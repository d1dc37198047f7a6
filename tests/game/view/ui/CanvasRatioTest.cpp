// Canvas-to-screen ratios: measured on the HUD canvas of the running orientation, so that a canvas
// length divided by the ratio gives screen pixels, on both screens the game ships for.

#include "game/view/orientation/OrientationManager.h"
#include "game/view/ui/UIManager.h"
#include "korvet/core/threads/ApplicationCallbackProvider.h"
#include "engine/core/GameObject.h"
#include "engine/core/testing/FramePump.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace solitaire {
namespace {

struct Reset {
    Reset() { Run(); }
    ~Reset() { Run(); }
    static void Run()
    {
        engine::testing::ResetEngine();
        engine::UiSystem::ResetForTests();
        engine::Screen::ResetForTests();
        OrientationManager::ResetForTests();
    }
};

engine::Canvas& HudCanvas(engine::Transform& parent, const char* name, engine::Vector2 reference, bool shown)
{
    engine::GameObject& object = engine::CreateUiObject(name, &parent);
    auto& canvas = object.AddComponent<engine::Canvas>();
    auto& scaler = object.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = reference;
    object.SetActive(shown);
    return canvas;
}

TEST(CanvasRatioTest, CanvasLengthsConvertToPixelsOnBothScreens)
{
    struct Case {
        const char* name;
        int width, height;
        float pixelsPerUnit; // scale of the shown HUD canvas
    };
    // The HUD canvases as the game scene sets them: 540 x 960 in portrait (matching the width),
    // 1280 x 800 in landscape (matching the height).
    const Case cases[] = {
        {"landscape 1280x800", 1280, 800, 1.0f},
        {"portrait 450x900", 450, 900, 450.0f / 540.0f},
        {"landscape 1920x1080", 1920, 1080, 1080.0f / 800.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset reset;
        const bool portrait = c.height > c.width;
        engine::Screen::SetDeviceClass(portrait ? engine::DeviceClass::Phone : engine::DeviceClass::Tablet);
        engine::Screen::SetSize(c.width, c.height);
        engine::GameObject::Create("ApplicationCallbacks").AddComponent<korvet::ApplicationCallbackProvider>();
        engine::GameObject& root = engine::GameObject::Create("UIManager");
        root.AddComponent<UIManager>();
        // The hidden portrait canvas comes first, as in the scene.
        HudCanvas(root.GetTransform(), "PortraitHUD", {540.0f, 960.0f}, portrait);
        HudCanvas(root.GetTransform(), "LandscapeHUD", {1280.0f, 800.0f}, !portrait);
        engine::testing::FramePump pump;
        pump.Run(2);
        const float heightRatio = UIManager::ScreenToCanvasHeightRatio();
        const float widthRatio = UIManager::ScreenToCanvasWidthRatio();
        EXPECT_NEAR(heightRatio, 1.0f / c.pixelsPerUnit, 1e-3f);
        EXPECT_NEAR(widthRatio, 1.0f / c.pixelsPerUnit, 1e-3f);
        // A 110-unit ribbon is this many pixels tall.
        EXPECT_NEAR(110.0f / heightRatio, 110.0f * c.pixelsPerUnit, 0.05f);
    }
}

TEST(CanvasRatioTest, WithoutAManagerOrCanvasTheRatioIsOne)
{
    Reset reset;
    EXPECT_FLOAT_EQ(UIManager::ScreenToCanvasHeightRatio(), 1.0f);
    engine::GameObject::Create("UIManager").AddComponent<UIManager>();
    EXPECT_FLOAT_EQ(UIManager::ScreenToCanvasWidthRatio(), 1.0f);
}

} // namespace
} // namespace solitaire
