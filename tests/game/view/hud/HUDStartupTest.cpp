// The HUD and its ribbon against the library's two start-up notifications: created before one,
// they act at once and again when it is raised; created after, they act at once and keep no
// subscription; and a ribbon waits on the second notification once however often it is set up.

#include "game/view/ui/HUDManager.h"
#include "game/logic/controller/GameController.h"
#include "korvet/core/startup/KorvetInitializer.h"
#include "korvet/core/threads/ApplicationCallbackProvider.h"
#include "korvet/utilities/safearea/DeviceNotchUtility.h"
#include "game/view/ui/UIManager.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/core/GameObject.h"
#include "engine/core/testing/FramePump.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace solitaire {
namespace {

// Called by the fixture around a test and again inside the loops, so that the second case starts
// without the first one's initializer, ribbon or HUD. The notch provider is static as well and has
// to be put back to none.
void ResetWorld()
{
    engine::testing::ResetEngine();
    engine::UiSystem::ResetForTests();
    GameController::ResetForTests();
    korvet::KorvetInitializer::ResetForTests();
    engine::Screen::ResetForTests();
    korvet::DeviceNotchUtility::SetNotchProviderForTests(nullptr);
}

// Reports a notch at the bottom only, in screen pixels, so that any height added to the ribbon can
// come from nowhere else.
struct BottomNotch : korvet::INotchProvider {
    explicit BottomNotch(float pixels) : pixels(pixels) {}
    float TopNotchHeight() const override { return 0.0f; }
    float BottomNotchHeight() const override { return pixels; }
    float LeftNotchWidth() const override { return 0.0f; }
    float RightNotchWidth() const override { return 0.0f; }
    float pixels;
};

class HUDStartup : public ::testing::Test {
protected:
    HUDStartup() { ResetWorld(); }
    ~HUDStartup() override { ResetWorld(); }
    // Creates the library's initializer with both flags written by hand. This puts a test before
    // or after either notification without raising an event; the test invokes the event itself
    // when it wants the notification to arrive.
    static korvet::KorvetInitializer& Initializer(bool firstRaised, bool secondRaised)
    {
        auto& initializer = engine::GameObject::Create("Korvet").AddComponent<korvet::KorvetInitializer>(false);
        initializer.Initialized = firstRaised;
        initializer.AsyncInitialized = secondRaised;
        return initializer;
    }
    engine::testing::FramePump pump;
};

TEST_F(HUDStartup, RibbonIsSizedAtOnceAndAgainOnlyWhenTheSecondNotificationIsStillToCome)
{
    for (bool raisedBefore : {false, true}) {
        SCOPED_TRACE(raisedBefore ? "created after the notification" : "created before the notification");
        // Both passes build their own initializer and ribbon, and the subscription counts below
        // are only meaningful if nothing remains from the previous pass.
        ResetWorld();
        korvet::KorvetInitializer& initializer = Initializer(true, raisedBefore);
        engine::GameObject& object = engine::CreateUiObject("Ribbon");
        auto& ribbon = object.AddComponent<HUDButtonsNormal>();
        auto& rect = engine::EnsureRectTransform(object);
        ribbon.HUDSize = 110.0f;
        ribbon.Initialize(true);
        ribbon.Initialize(true); // a second game: still one pending subscription at most
        // 110 plus a tenth is 121, already in place before the second notification in both cases.
        EXPECT_FLOAT_EQ(rect.SizeDelta().y, 121.0f);
        // Two Initialize calls must leave one subscription if the notification is still to come
        // and none if it has passed.
        EXPECT_EQ(initializer.OnAsyncInitialized.Count(), raisedBefore ? 0u : 1u);

        // A new size makes a second sizing visible: 200 x 1.1 = 220. A ribbon created after the
        // notification is not subscribed, so it stays at 121.
        ribbon.HUDSize = 200.0f;
        // The flag goes up before the event is invoked, so a handler that reads it finds the
        // start-up already complete.
        initializer.AsyncInitialized = true;
        initializer.OnAsyncInitialized.Invoke();
        EXPECT_FLOAT_EQ(rect.SizeDelta().y, raisedBefore ? 121.0f : 220.0f);
        // In the first pass the count falls from 1 to 0 through the invocation itself: the ribbon
        // waits for a single notification and then lets go.
        EXPECT_EQ(initializer.OnAsyncInitialized.Count(), 0u);
    }
}

TEST_F(HUDStartup, DestroyedRibbonDropsItsPendingSubscription)
{
    korvet::KorvetInitializer& initializer = Initializer(true, false);
    engine::GameObject& object = engine::CreateUiObject("Ribbon");
    object.AddComponent<HUDButtonsNormal>().Initialize(false);
    ASSERT_EQ(initializer.OnAsyncInitialized.Count(), 1u);
    engine::Destroy(&object);
    // The destroyed object is torn down on the next frame; only then is its subscription gone. A
    // handler left behind would be called on a ribbon that no longer exists.
    pump.Run(1);
    EXPECT_EQ(initializer.OnAsyncInitialized.Count(), 0u);
}

TEST_F(HUDStartup, LinesAreRefreshedWhenTheFirstNotificationComesAfterTheHud)
{
    for (bool raisedBefore : {false, true}) {
        SCOPED_TRACE(raisedBefore ? "created after the notification" : "created before the notification");
        ResetWorld();
        korvet::KorvetInitializer& initializer = Initializer(raisedBefore, false);
        engine::GameObject& object = engine::CreateUiObject("HUD");
        auto& hud = object.AddComponent<HUDManager>();
        // The HUD subscribes as soon as it is added, with no Init call.
        EXPECT_EQ(initializer.OnInitialized.Count(), raisedBefore ? 0u : 1u);
        auto& score = engine::CreateUiObject("Score", &object.GetTransform()).AddComponent<engine::Text>();
        // The score line is attached after the HUD was created, so whatever it did at once could
        // not write here. Text in it can only come from the notification.
        hud.scoreUI = &score;
        initializer.Initialized = true;
        initializer.OnInitialized.Invoke();
        // Both sides are booleans. Raised before: no handler runs and the text stays empty. Raised
        // after: the handler refreshes the line and the text is no longer empty.
        EXPECT_EQ(score.text.empty(), raisedBefore);
        engine::Destroy(&object);
        pump.Run(1);
        EXPECT_EQ(initializer.OnInitialized.Count(), 0u);
    }
}

TEST_F(HUDStartup, PortraitRibbonCoversTheBottomNotchInCanvasUnits)
{
    // A 450 x 900 portrait screen under a 540-wide canvas: 1.2 canvas units per pixel.
    engine::Screen::SetDeviceClass(engine::DeviceClass::Phone);
    engine::Screen::SetSize(450, 900);
    engine::GameObject::Create("ApplicationCallbacks").AddComponent<korvet::ApplicationCallbackProvider>();
    engine::GameObject& root = engine::GameObject::Create("UIManager");
    root.AddComponent<UIManager>();
    engine::GameObject& canvasObject = engine::CreateUiObject("PortraitHUD", &root.GetTransform());
    canvasObject.AddComponent<engine::Canvas>();
    auto& scaler = canvasObject.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {540.0f, 960.0f};
    // The ratio depends on the scaled canvas, so frames run before it is read.
    pump.Run(2);
    const float ratio = UIManager::ScreenToCanvasHeightRatio();
    // Matching the width gives 540 / 450 = 1.2, while matching the height would give 960 / 900,
    // about 1.07. Asserting it here keeps a scaling problem from looking like a wrong ribbon
    // height.
    ASSERT_NEAR(ratio, 1.2f, 1e-3f);

    // The provider has to be in place before Initialize, which is where the ribbon takes its
    // height.
    korvet::DeviceNotchUtility::SetNotchProviderForTests(std::make_unique<BottomNotch>(50.0f));
    engine::GameObject& object = engine::CreateUiObject("Ribbon", &canvasObject.GetTransform());
    auto& ribbon = object.AddComponent<HUDButtonsNormal>();
    ribbon.HUDSize = 110.0f;
    ribbon.Initialize(true);
    // The notch is 50 x 1.2 = 60 canvas units, so the ribbon is (110 + 60) x 1.1 = 187 high.
    // Adding the raw pixels would give 176.
    EXPECT_NEAR(engine::EnsureRectTransform(object).SizeDelta().y, (110.0f + 50.0f * 1.2f) * 1.1f, 1e-2f);
}

} // namespace
} // namespace solitaire
