// The popups that carry the medium rectangle, built from the game's own templates over the ads
// module and the simulated SDK, on both screens with the game's HUD canvas beside the popups': the
// advert lies inside the popup, clear of its buttons and texts, and the buttons wait a second.
// Set KV_POPUP_SHOTS to a folder to keep the pictures.

#include "PopupScene.h"
#include "ResourceRoots.h"

#include "game/logic/settings/GameSettingsModel.h"
#include "game/view/GameScene.h"
#include "game/view/popups/EndGamePopup.h"
#include "game/view/popups/SmallPopups.h"
#include "korvet/adsmodule/Ads.h"
#include "korvet/adsmodule/KorvetAdsWrapper.h"
#include "korvet/adsmodule/MediumBannerDisplayer.h"
#include "korvet/core/config/AppDeclination.h"
#include "korvet/core/events/EventManager.h"
#include "korvet/core/threads/ThreadManager.h"
#include "korvet/localization/Localization.h"
#include "korvet/native/Native.h"
#include "korvet/privacy/ConsentUtilities.h"
#include "sdk/ads/AdsSimulator.h"
#include "sdk/ads/MobileAds.h"
#include "tests/korvet/ads/AdsTestSupport.h"
#include "tests/korvet/support/LibraryTest.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

namespace solitaire::testing {
namespace {

using korvet::Ads;
using sdk::ads::Simulator;

// This checks where the medium rectangle sits in the popups that carry it, using the real ads
// module over a simulated SDK. SetUp wires scene, localisation, scripted ad loads and module
// together and steps time until the module is ready; a test then opens a popup, steps past its
// entrance and compares rectangles taken from the SDK and from the UI. Both are first turned into
// top-left pixel boxes. Scene and simulator advance together through Step. The late variant
// changes only the advert's loading time, so that the popup opens first.
struct ScreenCase {
    const char* name;
    int width, height;
    korvet::DeviceLanguage language;
    float leftCutOut = 0.0f;   // canvas units the popups' safe area leaves out on the left
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScreenCase. Without it a failing parameter is printed as raw bytes.
void PrintTo(const ScreenCase& screen, std::ostream* out) { *out << screen.name; }

struct Carrier {
    const char* name;
    PopupType type;
};

// The test asserts that each of these has a MediumBannerDisplayer, so a type without one fails
// when added here.
const Carrier carriers[] = {
    {"NewGame", PopupType::NEW_GAME_ANDROID},
    {"QuitGame", PopupType::QUIT_GAME_ANDROID},
    {"GameBlocked", PopupType::GAME_BLOCKED},
    {"EndGame", PopupType::END_GAME},
};

// Top-left origin, y down, in screen pixels: the SDK's way.
struct Box {
    float left, top, right, bottom;
    // Shared edges count as inside, so an advert exactly as wide as its popup is still contained.
    bool Contains(const Box& o) const { return o.left >= left && o.top >= top && o.right <= right && o.bottom <= bottom; }
    // Shared edges do not count as overlap: a button that ends at 100 and an advert that starts at
    // 100 are clear of each other.
    bool Overlaps(const Box& o) const { return o.left < right && left < o.right && o.top < bottom && top < o.bottom; }
};

// Flips the vertical axis, so the upper edge comes from YMax. On a screen 800 high, a rectangle
// from y 100 to 500 becomes top 300 and bottom 700.
Box OnScreen(const engine::RectTransform& rect)
{
    const engine::Rect b = rect.ScreenBounds();
    const float h = static_cast<float>(engine::Screen::Height());
    return {b.x, h - b.YMax(), b.XMax(), h - b.y};
}

// The SDK gives its panels in density-independent units, so every edge is scaled to pixels: at a
// factor of 2, x 10 and width 300 become 20 and 620. The result is empty when no medium rectangle
// is on screen, which the late test relies on.
std::optional<Box> MrecOnScreen()
{
    const float f = Simulator::PixelsPerDp();
    for (const sdk::ads::Panel& panel : Simulator::Panels()) {
        if (panel.format != sdk::ads::AdFormat::MediumRectangle) continue;
        return Box{panel.x * f, panel.y * f, (panel.x + panel.width) * f, (panel.y + panel.height) * f};
    }
    return std::nullopt;
}

class PopupMrecTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    // The order matters: library state is cleared before the scene exists, the templates are there
    // before a popup opens, and the ad script and unit ids are set before Initialize starts
    // loading.
    void SetUp() override
    {
        korvet::testing::ResetLibraryState();
        scene = std::make_unique<PopupScene>(GetParam().width, GetParam().height, true);
        // The cases vary the system language only, while the Localization call below is given
        // English every time, so this has to come before it.
        engine::Application::SetSystemLanguageForTests(GetParam().language);
        if (GetParam().leftCutOut > 0.0f) {
            // As the game's: the popups open in a panel fitted to the safe area.
            engine::GameObject& area = engine::CreateUiObject("SafeArea", &scene->manager->PopupCanvas->GetTransform());
            engine::RectTransform& rect = engine::EnsureRectTransform(area);
            rect.Stretch();
            // Only the left side moves in, by 120 units on the wide screen and 60 on the tall one.
            // This makes the area lopsided, so an advert centred on the screen instead of on its
            // popup would show up as misplaced.
            rect.SetOffsetMin({GetParam().leftCutOut, 0.0f});
        }
        engine::Resources::SetRoots({KV_BUILD_RESOURCES_DIR, KV_SOURCE_RESOURCES_DIR});
        korvet::Localization::CreateInstance()->Initialize(
            std::make_shared<korvet::LocalizationLoaderResources>(std::vector<std::string>{"Localization/Default"}), true,
            korvet::DeviceLanguage::English, false);
        GameScene::RegisterTemplates();

        sdk::ads::ResetAdsSdkForTests();
        korvet::Native::ResetForTests();
        korvet::Native::SetPlatform(korvet::Native::Platform::Android);
        korvet::Native::SetCountryCodeSetting("JP");
        korvet::ConsentUtilities::ResetForTests();
        // Called for its effect of creating the manager; the result is not needed.
        korvet::ThreadManager::Instance();
        korvet::EventManager::CreateInstance();
        Ads::ResetForTests();
        korvet::KorvetAdsWrapper::ResetForTests();
        using korvet::testing::Script;
        for (const char* id : {korvet::testing::BannerId, korvet::testing::InterstitialId, korvet::testing::RewardedId})
            Script().Fill(0.1).For(id);
        // The medium rectangle has its own loading time, so the late variant can delay it while
        // the other formats still arrive after 0.1 seconds.
        Script().Fill(mrecLatency).For(korvet::testing::MrecId);
        // As the game does: the advert is placed in the proportions of the screen manager's canvas.
        korvet::MediumBannerDisplayer::CanvasRatios() = [] {
            // The height ratio goes into x and the width ratio into y, the reverse of the usual
            // order for a vector.
            return engine::Vector2{UIManager::ScreenToCanvasHeightRatio(), UIManager::ScreenToCanvasWidthRatio()};
        };
        // These ids have to match the ones scripted above, or the loads would not follow the
        // scripted times.
        android.AndroidBannerAdUnit = korvet::testing::BannerId;
        android.AndroidMediumRectAdUnit = korvet::testing::MrecId;
        android.AndroidInterstitialAdUnit = korvet::testing::InterstitialId;
        android.AndroidRewardedVideoAdUnit = korvet::testing::RewardedId;
        Ads::Instance()->Initialize(android, ios, nullptr, nullptr, nullptr, nullptr, nullptr, korvet::KorvetConfig{});
        // Bounded at 100 steps of 0.05 seconds, so a module that does not become ready costs five
        // simulated seconds instead of hanging the run.
        for (int i = 0; i < 100 && Ads::UnsafeInstance()->Status() != korvet::ModuleStatus::Ready; ++i) Step();
        // With the late variant's three seconds this wait would run until the advert had loaded
        // and spoil the case, so it is skipped there.
        if (mrecLatency < 1.0) {
            for (int i = 0; i < 100 && !Ads::Mrec()->IsAvailable(); ++i) Step();
        }

        renderer = engine::SdlRenderer::CreateOffscreen(GetParam().width, GetParam().height).release();
        // Graphics owns the renderer from here on, and the field only tells Shot whether there is
        // anything to draw with.
        if (renderer) engine::Graphics::Instance().SetRenderer(std::unique_ptr<engine::Renderer>(renderer));
        if (const char* keep = std::getenv("KV_POPUP_SHOTS")) shots = keep;
    }
    void TearDown() override
    {
        // The callback asks UIManager for its ratios, so it is taken out before the scene goes
        // away.
        korvet::MediumBannerDisplayer::CanvasRatios() = nullptr;
        scene.reset();
        korvet::testing::ResetLibraryState();
        sdk::ads::ResetAdsSdkForTests();
        korvet::Native::SetCountryCodeSetting(std::nullopt);
        korvet::Native::ResetForTests();
        korvet::ConsentUtilities::ResetForTests();
        engine::Graphics::ResetForTests();
    }
    // One step is 0.05 seconds of the scene followed by one pump of the simulator, so Step(20) is
    // a second. Running the pump alone would leave the SDK's replies behind the scene's clock.
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            scene->pump.Run(1, 0.05);
            Simulator::Pump();
        }
    }
    // Fills in only the two carriers that need data. A null popup passes through both casts to the
    // caller's assertion.
    BasePopup* Open(PopupType type)
    {
        BasePopup* popup = scene->manager->OpenPopup(type, true);
        if (auto* end = dynamic_cast<EndGamePopup*>(popup)) end->Initialize(GameSettingsModel{});
        if (auto* blocked = dynamic_cast<GameBlockedPopup*>(popup)) blocked->Initialise();
        return popup;
    }
    // Does nothing unless a folder was named and a renderer exists, so the layout checks do not
    // depend on drawing. A file is called, for example, PortraitGerman-EndGame-Mrec.png.
    void Shot(const std::string& name)
    {
        if (!renderer || shots.empty()) return;
        std::filesystem::create_directories(shots);
        engine::Graphics::Instance().RenderFrame();
        engine::Graphics::Instance().SaveScreenshot((shots / (std::string(GetParam().name) + "-" + name + "-Mrec.png")).string());
    }

    std::unique_ptr<PopupScene> scene;
    korvet::AppDeclinationAndroid android;
    korvet::AppDeclinationIOS ios;
    engine::Renderer* renderer = nullptr;
    std::filesystem::path shots;
    double mrecLatency = 0.1;   // seconds the medium rectangle takes to load
};

// The medium rectangle loads a few seconds after the module is ready.
class PopupMrecLateTest : public PopupMrecTest {
public:
    // Set in the constructor because GoogleTest runs SetUp after construction, and SetUp uses the
    // value in the ad script.
    PopupMrecLateTest() { mrecLatency = 3.0; }
};

// For each carrier this follows one full showing: the advert appears, the buttons become usable,
// the layout is measured and the advert leaves with the popup. The measuring waits until the late
// labels are in place, so they are covered too.
TEST_P(PopupMrecTest, TheAdvertLiesInsideThePopupClearOfItsContent)
{
    ASSERT_TRUE(Ads::Mrec() && Ads::Mrec()->IsAvailable());
    const float width = static_cast<float>(GetParam().width), height = static_cast<float>(GetParam().height);
    for (const Carrier& carrier : carriers) {
        SCOPED_TRACE(carrier.name);
        BasePopup* popup = Open(carrier.type);
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->GetComponent<korvet::MediumBannerDisplayer>(), nullptr);
        Step(6);   // past the entrance
        ASSERT_TRUE(Ads::UnsafeInstance()->IsMrecVisible());
        const bool confirmation = dynamic_cast<ConfirmationPopup*>(popup) != nullptr;
        // Counts the buttons that can be pressed at this moment. It searches the popup again on
        // each call, so buttons revealed later are included.
        const auto usable = [popup] {
            int n = 0;
            for (engine::Button* button : popup->GetGameObject().GetComponentsInChildren<engine::Button>(false))
                n += button->IsInteractable() ? 1 : 0;
            return n;
        };
        // The confirmations hold their buttons back for a second while the advert shows.
        if (confirmation) {
            EXPECT_EQ(usable(), 0);
        }
        // Together with the six steps above this makes 1.3 seconds since opening, which is past
        // the second of waiting.
        Step(20);
        // The result's buttons wait for its reveal, the others' not longer than that second.
        if (carrier.type != PopupType::END_GAME) {
            EXPECT_GT(usable(), 0);
        }
        // The end popup's reveal has no fixed length here, so it gets up to five more seconds. The
        // other carriers leave the loop at once.
        for (int i = 0; i < 100 && usable() == 0; ++i) Step();
        Step(10);   // the last labels' reveal
        const std::optional<Box> mrec = MrecOnScreen();
        ASSERT_TRUE(mrec.has_value());
        auto* rect = dynamic_cast<engine::RectTransform*>(&popup->GetTransform());
        ASSERT_NE(rect, nullptr);
        const Box box = OnScreen(*rect);
        EXPECT_TRUE(box.Contains(*mrec)) << "popup " << box.left << "," << box.top << " - " << box.right << "," << box.bottom
                                         << "; advert " << mrec->left << "," << mrec->top << " - " << mrec->right << "," << mrec->bottom;
        EXPECT_TRUE((Box{0.0f, 0.0f, width, height}.Contains(box)));
        // Nothing of the popup's own lies under the advert (the title, texts and buttons).
        for (engine::Button* button : popup->GetGameObject().GetComponentsInChildren<engine::Button>(true)) {
            // Inactive buttons are fetched as well but passed over, since a hidden button may lie
            // under the advert without being covered by it.
            if (!button->GetGameObject().ActiveInHierarchy()) continue;
            auto* part = dynamic_cast<engine::RectTransform*>(&button->GetTransform());
            EXPECT_FALSE(part && mrec->Overlaps(OnScreen(*part))) << button->GetName();
        }
        for (engine::Text* text : popup->GetGameObject().GetComponentsInChildren<engine::Text>(true)) {
            auto* part = dynamic_cast<engine::RectTransform*>(&text->GetTransform());
            // Empty or hidden texts draw nothing, so their rectangles may cross the advert.
            if (text->text.empty() || !text->GetGameObject().ActiveInHierarchy() || !part) continue;
            EXPECT_FALSE(mrec->Overlaps(OnScreen(*part))) << text->GetName() << ": " << text->text;
            EXPECT_TRUE(text->Layout().fits) << text->GetName() << " overflows: " << text->text;
            // A button's label keeps to one line (a long word takes a smaller size instead).
            if (text->GetGameObject().GetComponentInParent<engine::Button>()) {
                EXPECT_EQ(text->Layout().lineCount, 1) << text->GetName() << " breaks: " << text->text;
            }
        }
        Shot(carrier.name);
        popup->Disappear();
        // The second gives the popup time to leave. An advert still visible afterwards would lie
        // over the bare table and also upset the next carrier.
        Step(20);
        EXPECT_FALSE(Ads::UnsafeInstance()->IsMrecVisible());
    }
}

// The choice is made when the popup is laid out: an advert that arrives during the entrance finds
// no room kept for it, so it stays hidden and the buttons do not wait for it.
TEST_P(PopupMrecLateTest, APopupOpenedBeforeTheAdvertLoadedShowsNoneAndItsButtonsAtOnce)
{
    for (const Carrier& carrier : carriers) {
        SCOPED_TRACE(carrier.name);
        // GoogleTest has already run SetUp once and will run TearDown once more at the end, so
        // this pair in the loop keeps the calls balanced. Each carrier needs it, because once the
        // advert has loaded the late case cannot happen again in the same module.
        TearDown();   // a fresh module whose advert has not loaded yet
        SetUp();
        // Opened just before the advert arrives: it loads during the entrance, after the layout.
        double requested = -1.0;
        // The loop does not stop at a match, so the latest load request for this id is the one
        // used. The start value of -1 tells the assertion below that none was logged.
        for (const sdk::ads::LogLine& line : Simulator::LogLines())
            if (line.text.rfind("load {", 0) == 0 && line.text.find(korvet::testing::MrecId) != std::string::npos) requested = line.time;
        ASSERT_GE(requested, 0.0);
        // Stops about 0.12 seconds before the advert is due: requested at 1.0 with a latency of
        // 3.0, it arrives at 4.0 and the loop ends at 3.88 or up to one step later. The six steps
        // of the entrance, 0.3 seconds, then carry time past the arrival.
        for (int i = 0; i < 100 && Simulator::Now() < requested + mrecLatency - 0.12; ++i) Step();
        // This and the check after the entrance prove the timing itself. Without them the test
        // could pass with an advert that was early or did not load at all.
        ASSERT_FALSE(Ads::Mrec()->IsAvailable());
        BasePopup* popup = Open(carrier.type);
        ASSERT_NE(popup, nullptr);
        Step(6);   // the entrance
        ASSERT_TRUE(Ads::Mrec()->IsAvailable());
        // The end popup is left out because its buttons wait for the reveal of the result, with or
        // without an advert.
        if (carrier.type != PopupType::END_GAME) {
            bool usable = false;
            for (engine::Button* button : popup->GetGameObject().GetComponentsInChildren<engine::Button>(false))
                usable = usable || button->IsInteractable();
            EXPECT_TRUE(usable);
        }
        // Both sides are asked: the SDK has no panel on screen, and the module does not believe it
        // is showing one.
        EXPECT_FALSE(MrecOnScreen().has_value());
        EXPECT_FALSE(Ads::UnsafeInstance()->IsMrecVisible());
        popup->Disappear();
        Step(20);
    }
}

// One language is enough here, since this test looks at timing and not at how texts fit.
INSTANTIATE_TEST_SUITE_P(Screens, PopupMrecLateTest,
                         ::testing::Values(ScreenCase{"Landscape", 1280, 800, korvet::DeviceLanguage::English},
                                           ScreenCase{"Portrait", 450, 900, korvet::DeviceLanguage::English}),
                         [](const auto& info) { return std::string(info.param.name); });

// German and Japanese put texts of other lengths and line-breaking habits through the same
// layouts, and the notch cases shift the area the popups open in. The last value is left out
// elsewhere and is then 0, which makes SetUp create no safe area.
INSTANTIATE_TEST_SUITE_P(Screens, PopupMrecTest,
                         ::testing::Values(ScreenCase{"Landscape", 1280, 800, korvet::DeviceLanguage::English},
                                           ScreenCase{"Portrait", 450, 900, korvet::DeviceLanguage::English},
                                           ScreenCase{"LandscapeGerman", 1280, 800, korvet::DeviceLanguage::German},
                                           ScreenCase{"PortraitGerman", 450, 900, korvet::DeviceLanguage::German},
                                           ScreenCase{"LandscapeJapanese", 1280, 800, korvet::DeviceLanguage::Japanese},
                                           ScreenCase{"PortraitJapanese", 450, 900, korvet::DeviceLanguage::Japanese},
                                           ScreenCase{"LandscapeNotch", 1280, 800, korvet::DeviceLanguage::English, 120.0f},
                                           ScreenCase{"PortraitNotch", 450, 900, korvet::DeviceLanguage::English, 60.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace solitaire::testing
