// The back key and a tap on the dimmer are one input: the top popup answers it once its
// animations are over; with no popup open the quit popup opens. The settings and statistics
// screens close by it.

#include "PopupScene.h"

#include "game/logic/ports/IScreenManager.h"
#include "game/view/popups/SettingsPopup.h"
#include "game/view/popups/StatisticsPopup.h"
#include "game/view/ui/HUDManager.h"
#include "game/view/ui/UiKit.h"
#include "korvet/core/threads/ApplicationCallbackProvider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <gtest/gtest.h>

namespace solitaire::testing {
namespace {

// One way of sending "back" to the popups, with a name for the failure trace, so the same steps
// can be run for either input.
struct Input {
    const char* name;
    std::function<void(PopupScene&)> press;
};

// Both handlers look up their target when pressed, not when the table is built. The table is a
// global and is initialized before any scene exists.
const Input inputs[] = {
    {"back key", [](PopupScene&) { korvet::ApplicationCallbackProvider::Instance()->BackButtonPressedEventHandler.Invoke(); }},
    {"dimmer tap", [](PopupScene& s) { s.DimmerButton()->onClick.Invoke(); }},
};

class BackKeyTest : public ::testing::Test {
protected:
    PopupScene scene;
    // Replaces these three popups with probes that count the back presses they receive and can be
    // told not to close.
    void SetUp() override { scene.UseProbes({PopupType::QUIT_GAME_ANDROID, PopupType::RULES, PopupType::STATISTICS}); }
    void Back() { inputs[0].press(scene); }
};

// Follows the quit popup through its life: ignored while entering, closed by a press once settled,
// and asked for again while the old one is still leaving.
TEST_F(BackKeyTest, WithNoPopupTheQuitPopupOpensAndTheNextBackClosesIt)
{
    Back();
    scene.pump.Run(1);
    auto* quit = dynamic_cast<ProbePopup*>(scene.manager->TopPopup());
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(scene.manager->PopupCount(), 1);
    // Only one frame has run since the popup opened, so its entrance is still under way.
    Back(); // during its entrance: ignored
    EXPECT_EQ(quit->backPresses, 0);
    EXPECT_EQ(scene.manager->PopupCount(), 1);
    scene.Settle();
    Back();
    EXPECT_EQ(quit->backPresses, 1);
    // Checked without letting frames run: a popup leaves the stack when its exit starts, not when
    // the animation ends.
    EXPECT_EQ(scene.manager->PopupCount(), 0);
    // During its exit the stack is already empty: the key asks for the quit popup again.
    Back();
    scene.Settle();
    EXPECT_EQ(scene.manager->PopupCount(), 1);
    // One dimmer for one popup: the popup that left did not keep its own behind.
    EXPECT_EQ(scene.DimmerCount(), 1);
}

// With two popups open, the presses go like this: one during the upper entrance reaches nobody,
// the next reaches the upper only, the third closes it, and the fourth reaches the lower.
TEST_F(BackKeyTest, BackKeyAndDimmerTapReachOnlyTheTopPopup)
{
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.name);
        ProbePopup* lower = scene.Open(PopupType::RULES);
        scene.Settle();
        ProbePopup* upper = scene.Open(PopupType::STATISTICS);
        ASSERT_TRUE(lower && upper);
        // The upper popup records the press but stays open, so it is still on top when the lower
        // one's count is checked.
        upper->closeOnBack = false;
        input.press(scene); // the upper popup's entrance still runs
        EXPECT_EQ(upper->backPresses, 0);
        scene.Settle();
        input.press(scene);
        EXPECT_EQ(upper->backPresses, 1);
        EXPECT_EQ(lower->backPresses, 0);
        upper->closeOnBack = true;
        input.press(scene);
        // The upper popup has to be gone and the animations over before the lower one can answer.
        scene.Settle();
        input.press(scene);
        EXPECT_EQ(lower->backPresses, 1);
        scene.Settle();
        // An empty stack is also the starting point the second input needs, since both run in the
        // same scene.
        EXPECT_EQ(scene.manager->PopupCount(), 0);
        EXPECT_EQ(scene.DimmerCount(), 0);
    }
}

TEST_F(BackKeyTest, WithNoPopupTheHudIsAskedBeforeTheQuitPopup)
{
    engine::GameObject& hudObject = engine::GameObject::Create("HUD");
    auto& hud = hudObject.AddComponent<HUDManager>();
    // The HUD is consulted through its current ribbon, so it gets a real one with nothing open.
    hud.CurrentHUDButtonsRibbon = &engine::GameObject::Create("Ribbon").AddComponent<HUDButtonsNormal>();
    // One HUD fills both slots, and the assertion below confirms that selecting an orientation
    // made it the current one.
    scene.manager->portraitHUD = &hud;
    scene.manager->landscapeHUD = &hud;
    scene.manager->SelectOrientation(engine::ScreenOrientation::LandscapeLeft);
    ASSERT_EQ(scene.manager->currentHUD.Get(), &hud);
    scene.pump.Run(1);
    Back(); // the ribbon has nothing to close: the quit popup opens
    scene.pump.Run(1);
    EXPECT_NE(dynamic_cast<ProbePopup*>(scene.manager->TopPopup()), nullptr);
}

// This is where the two inputs differ: with no popup open the back key brings up the quit popup,
// while a tap on the unused dimmer must leave the count at 0.
TEST_F(BackKeyTest, ATapOnTheReleasedDimmerDoesNothing)
{
    scene.DimmerButton()->onClick.Invoke();
    scene.Settle();
    EXPECT_EQ(scene.manager->PopupCount(), 0);
}

// Settings and statistics templates as the game builds them, reduced to what the back key needs.
void RegisterScreens()
{
    // Sizes the popup's root to 600 x 700 around the centre and returns a 560 x 600 child for the
    // scroll content, so both screens have somewhere to put their rows.
    auto frame = [](engine::GameObject& root) {
        engine::RectTransform& rect = engine::EnsureRectTransform(root);
        rect.SetAnchorMin({0.5f, 0.5f});
        rect.SetAnchorMax({0.5f, 0.5f});
        rect.SetSizeDelta({600.0f, 700.0f});
        return &ui::Rect("Content", &root.GetTransform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {}, {560.0f, 600.0f}).GetTransform();
    };
    // The template code runs on the root object it is given, so frame is captured by copy: the
    // local lambda is gone once RegisterScreens returns.
    engine::Prefabs::Register("Popups/Test/Settings", [frame](engine::GameObject& root) {
        auto& popup = root.AddComponent<SettingsPopup>();
        popup.appearAnimType = popup.disappearAnimType = PopupAnimationType::SWIPE_LEFT;
        popup.scrollViewContent = frame(root);
        popup.fields = {{true, korvet::StringIds::Sound, SettingFieldType::TOOGLE, SettingsItem::SOUND}};
    });
    engine::Prefabs::Register("Popups/Test/Statistics", [frame](engine::GameObject& root) {
        auto& popup = root.AddComponent<StatisticsPopup>();
        popup.appearAnimType = popup.disappearAnimType = PopupAnimationType::SWIPE_LEFT;
        popup.scrollViewContent = frame(root);
        popup.Items = {{true, StatisticsPopup::StatisticFieldType::GAME_COUNT, StatisticsPopup::StatisticCategoryType::DRAW_1}};
    });
    // The list is indexed by the popup type's number, hence one slot for every value below COUNT
    // even though two are filled. It goes to both providers, so the orientation makes no
    // difference.
    std::vector<std::string> list(static_cast<std::size_t>(PopupType::COUNT));
    list[static_cast<std::size_t>(PopupType::SETTINGS)] = "Popups/Test/Settings";
    list[static_cast<std::size_t>(PopupType::STATISTICS)] = "Popups/Test/Statistics";
    PopupTemplateProvider::SetProviders(PopupTemplateProvider(list), PopupTemplateProvider(list));
}

TEST_F(BackKeyTest, SettingsAndStatisticsOpenAndCloseByTheBackKey)
{
    // Swaps the probes for the real screens, so the test sees their own handling of the back key.
    RegisterScreens();
    engine::Event<> closeSettings;
    int settingsClosed = 0;
    closeSettings.Add([&] { ++settingsClosed; });
    SettingsPopupSetup setup;
    // The setup carries only the address of the event, so closeSettings has to outlive the
    // settings popup.
    setup.closeEvent = &closeSettings;
    const std::function<void()> hide = scene.manager->DisplaySettingsPopup(setup);
    ASSERT_TRUE(hide);
    scene.Settle();
    ASSERT_NE(dynamic_cast<SettingsPopup*>(scene.manager->TopPopup()), nullptr);
    // A second request while the settings are on top opens nothing.
    EXPECT_FALSE(scene.manager->DisplayPopup(PopupType::SETTINGS, false));

    ASSERT_TRUE(scene.manager->DisplayPopup(PopupType::STATISTICS, false));
    scene.Settle();
    ASSERT_NE(dynamic_cast<StatisticsPopup*>(scene.manager->TopPopup()), nullptr);
    Back();
    scene.Settle();
    ASSERT_NE(dynamic_cast<SettingsPopup*>(scene.manager->TopPopup()), nullptr);
    // Closing the statistics above must not be reported as closing the settings.
    EXPECT_EQ(settingsClosed, 0);
    Back();
    // Counted before any frame runs: the close event is raised when the closing starts, not at the
    // end of the exit animation.
    EXPECT_EQ(settingsClosed, 1);
    scene.Settle();
    EXPECT_EQ(scene.manager->PopupCount(), 0);
    EXPECT_EQ(scene.DimmerCount(), 0);
    // The caller may still hold this action after the back key has closed the screen; the count
    // staying at 1 shows that the event is not raised a second time.
    hide(); // the hide action of a closed screen does nothing
    EXPECT_EQ(settingsClosed, 1);
}

} // namespace
} // namespace solitaire::testing
