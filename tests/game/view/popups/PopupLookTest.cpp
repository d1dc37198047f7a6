// Every popup of the game, built from the game's own templates, on both screens the game ships
// for: each fits the screen, and drawn off-screen it is a panel over the dimmed table. Set
// KV_POPUP_SHOTS to a folder to keep the pictures.

#include "PopupScene.h"
#include "ResourceRoots.h"

#include "game/logic/settings/GameSettingsModel.h"
#include "game/logic/settings/SettingsController.h"
#include "game/view/GameScene.h"
#include "game/view/popups/CaliforniaPopups.h"
#include "game/view/popups/EndGamePopup.h"
#include "game/view/popups/SmallPopups.h"
#include "korvet/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Resources.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <memory>

namespace solitaire::testing {
namespace {

// This opens the popups in the table one after another on each screen size and checks both
// geometry and pixels. SetUp builds a scene with the game's templates and an off-screen renderer,
// Show opens and fills one popup, and the test waits for its entrance, measures it, reads back a
// screenshot and closes it before the next. All of them share one scene, so each has to leave no
// popup or dimmer behind. Without a renderer only the bounds are checked.
struct ScreenCase {
    const char* name;
    int width, height;
};

// The name labels failures and becomes part of the picture's file name, so it should be unique in
// the table.
struct Shown {
    const char* name;
    PopupType type;
};

const Shown popups[] = {
    {"NewGame", PopupType::NEW_GAME_ANDROID}, {"QuitGame", PopupType::QUIT_GAME_ANDROID},
    {"Notification", PopupType::NOTIFICATION}, {"Rules", PopupType::RULES},
    {"GameBlocked", PopupType::GAME_BLOCKED}, {"EndGame", PopupType::END_GAME},
    {"Settings", PopupType::SETTINGS}, {"Statistics", PopupType::STATISTICS},
    {"Privacy", PopupType::PRIVACY},            {"California", PopupType::CALIFORNIA},
    {"SellData", PopupType::ALLOW_SEND_DATA},
};

class PopupLookTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    // The scene is made first, and templates are registered into it afterwards. The lists are read
    // only after RegisterTemplates, because they are copied, changed and handed back.
    void SetUp() override
    {
        scene = std::make_unique<PopupScene>(GetParam().width, GetParam().height);
        engine::Resources::SetRoots({KV_BUILD_RESOURCES_DIR, KV_SOURCE_RESOURCES_DIR});
        korvet::Localization::CreateInstance()->Initialize(
            std::make_shared<korvet::LocalizationLoaderResources>(std::vector<std::string>{"Localization/Default"}), true,
            korvet::DeviceLanguage::English, false);
        GameScene::RegisterTemplates();
        // The privacy popup's template joins the game's lists.
        std::vector<std::string> lists[2] = {PopupTemplateProvider::Resource(engine::ScreenOrientation::Portrait)._TemplateSetup,
                                             PopupTemplateProvider::Resource(engine::ScreenOrientation::LandscapeLeft)._TemplateSetup};
        engine::Prefabs::Register("Popups/Test/Privacy", [](engine::GameObject& root) { PrivacyPopup::BuildTemplate(root); });
        // Index 0 is the portrait list and index 1 the landscape one, in the order SetProviders
        // receives them. Both need the entry, as the two test screens use different orientations.
        for (auto& list : lists) list[static_cast<std::size_t>(PopupType::PRIVACY)] = "Popups/Test/Privacy";
        PopupTemplateProvider::SetProviders(PopupTemplateProvider(lists[0]), PopupTemplateProvider(lists[1]));

        // Ownership passes through release into Graphics, so the field is only an observer and
        // must not be deleted here. A failed creation leaves it null, which the test takes as the
        // sign to skip the drawing.
        renderer = engine::SdlRenderer::CreateOffscreen(GetParam().width, GetParam().height).release();
        if (renderer) engine::Graphics::Instance().SetRenderer(std::unique_ptr<engine::Renderer>(renderer));
        const char* keep = std::getenv("KV_POPUP_SHOTS");
        // The process id in the folder name keeps test processes that run at the same time from
        // deleting each other's pictures.
        dir = keep ? std::filesystem::path(keep)
                   : std::filesystem::temp_directory_path() / ("kv-popups-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        keepShots = keep != nullptr;
    }
    void TearDown() override
    {
        scene.reset();
        engine::Graphics::ResetForTests();
        // Only the temporary folder is removed. One named by the caller may hold other files.
        if (!keepShots) std::filesystem::remove_all(dir);
    }

    // Opens one popup and gives it the data its own class needs. A cast that does not match gives
    // null and is passed over, which also covers a popup that failed to open: the null reaches the
    // caller's assertion.
    BasePopup* Show(PopupType type)
    {
        if (type == PopupType::SETTINGS) {
            SettingsPopupSetup setup;
            // The setup points at the controller's own settings and not at a local copy, so the
            // data outlives this function while the popup is still open.
            setup.model = &SettingsController::Instance().SettingsData();
            scene->manager->DisplaySettingsPopup(setup);
            scene->pump.Run(1);
            // The settings call returns a function that hides the popup, not the popup, so it is
            // fetched from the top of the stack after a frame.
            return scene->manager->TopPopup();
        }
        BasePopup* popup = scene->manager->OpenPopup(type, true);
        if (auto* end = dynamic_cast<EndGamePopup*>(popup)) {
            end->Initialize(GameSettingsModel{});
        }
        if (auto* notice = dynamic_cast<NotificationPopup*>(popup)) notice->Initialize(korvet::StringIds::HintNotAvailable);
        if (auto* rules = dynamic_cast<RichTextDisplayerPopup*>(popup)) rules->Initialize();
        if (auto* blocked = dynamic_cast<GameBlockedPopup*>(popup)) blocked->Initialise();
        if (auto* zip = dynamic_cast<CCPAZipViewController*>(popup)) zip->Initialize();
        if (auto* sell = dynamic_cast<CCPASellDataViewController*>(popup)) sell->Initialize(nullptr);
        scene->pump.Run(1);
        return popup;
    }

    std::unique_ptr<PopupScene> scene;
    engine::Renderer* renderer = nullptr;
    std::filesystem::path dir;
    bool keepShots = false;
};

TEST_P(PopupLookTest, EachPopupFitsTheScreenAndIsDrawnOverTheDimmer)
{
    EXPECT_NE(renderer, nullptr) << "no off-screen renderer: only the sizes are checked";
    const ScreenCase screen = GetParam();
    for (const Shown& shown : popups) {
        SCOPED_TRACE(shown.name);
        BasePopup* popup = Show(shown.type);
        ASSERT_NE(popup, nullptr);
        // The bounds are read after the entrance, since a popup still sliding in could lie partly
        // outside the screen.
        scene->Settle();
        auto* rect = dynamic_cast<engine::RectTransform*>(&popup->GetTransform());
        ASSERT_NE(rect, nullptr);
        const engine::Rect bounds = rect->ScreenBounds();
        EXPECT_GE(bounds.x, 0.0f);
        EXPECT_GE(bounds.y, 0.0f);
        EXPECT_LE(bounds.XMax(), static_cast<float>(screen.width));
        EXPECT_LE(bounds.YMax(), static_cast<float>(screen.height));
        // Not shrunk to a speck either: at least a third of the screen's width.
        EXPECT_GE(bounds.width, screen.width / 3.0f);

        if (!renderer) {
            // Closing is needed on this path too, or the next popup would open over this one.
            popup->Disappear();
            scene->Settle();
            continue;
        }
        engine::Graphics::Instance().RenderFrame();
        const std::filesystem::path png = dir / (std::string(screen.name) + "-" + shown.name + ".png");
        ASSERT_TRUE(engine::Graphics::Instance().SaveScreenshot(png.string()));
        SDL_Surface* loaded = IMG_Load(png.string().c_str());
        ASSERT_NE(loaded, nullptr);
        // The conversion fixes the layout at four bytes per pixel in the order red, green, blue,
        // alpha, which the reader below relies on. It returns a new surface, so the loaded one can
        // be freed at once.
        SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        auto at = [&](int x, int yFromTop) {
            // Rows are stepped by pitch because a surface may pad them beyond width times four.
            // Alpha is left out of the comparison.
            const auto* p = static_cast<const Uint8*>(image->pixels) + yFromTop * image->pitch + x * 4;
            return (p[0] << 16) | (p[1] << 8) | p[2];
        };
        EXPECT_EQ(image->w, screen.width);
        // The panel is not the dimmer beside it.
        const int cx = static_cast<int>(bounds.Center().x);
        // Bounds count upwards from the bottom and image rows downwards from the top. The sample
        // lies four pixels inside the lower edge: with a height of 800 and bounds.y of 100, the
        // row is 800 - 1 - 104 = 695.
        const int cyTop = screen.height - 1 - static_cast<int>(bounds.y + 4.0f);
        // The other sample is in column 1 at half height, so the comparison needs a popup that
        // leaves the left edge of the screen free.
        EXPECT_NE(at(cx, cyTop), at(1, screen.height / 2));
        SDL_FreeSurface(image);

        popup->Disappear();
        scene->Settle();
        EXPECT_EQ(scene->manager->PopupCount(), 0);
        EXPECT_EQ(scene->DimmerCount(), 0);
    }
}

// The case name becomes the test's suffix, so it has to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Screens, PopupLookTest,
                         ::testing::Values(ScreenCase{"Landscape", 1280, 800}, ScreenCase{"Portrait", 450, 900}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace solitaire::testing
