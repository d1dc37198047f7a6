// The HUD's more-games button: hidden until the cross-promotion module is ready, then showing a
// featured app; a tap opens the mini store from "Top HUD" and hides the footer until it closes;
// the click is bound once however many games the HUD is set up for, and a HUD that goes while
// its mini store is open gives the footer back.

#include "game/view/ui/HUDManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/FramePump.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/logic/controller/GameController.h"
#include "korvet/core/startup/KorvetInitializer.h"
#include "korvet/crosspromo/CrossPromo.h"
#include "korvet/crosspromo/CrossPromoServices.h"
#include "korvet/crosspromo/DeviceApps.h"
#include "korvet/crosspromo/FeaturedIcon.h"
#include "korvet/crosspromo/MiniStore.h"

#include <gtest/gtest.h>

namespace solitaire {
namespace {

// Clears the static state that outlives a test: engine objects, UI, game controller, library
// start-up, screen and cross-promotion services. The fixture runs it both before and after a test,
// so neither an earlier test nor a later one sees leftovers.
void ResetWorld()
{
    engine::testing::ResetEngine();
    engine::UiSystem::ResetForTests();
    GameController::ResetForTests();
    korvet::KorvetInitializer::ResetForTests();
    engine::Screen::ResetForTests();
    korvet::CrossPromo::ResetForTests();
    korvet::DeviceApps::ResetForTests();
    korvet::CrossPromoServices::ResetForTests();
}

class HUDMoreGames : public ::testing::Test {
protected:
    HUDMoreGames() { ResetWorld(); }
    ~HUDMoreGames() override
    {
        // Takes the fixture's fake out of the global slot before the rest is reset.
        korvet::DeviceApps::SetInstance(nullptr);
        ResetWorld();
    }

    // Builds the smallest HUD the button needs: a child carrying the image, the button and the
    // featured-icon handler that draws into that image. Init is left to the test, because when and
    // how often it runs is part of what is tested.
    HUDManager& Hud()
    {
        engine::GameObject& object = engine::CreateUiObject("HUD");
        HUDManager& hud = object.AddComponent<HUDManager>();
        engine::GameObject& more = engine::CreateUiObject("MoreGames", &object.GetTransform());
        engine::Image& image = more.AddComponent<engine::Image>();
        hud.miniStoreButton = &more.AddComponent<engine::Button>();
        more.AddComponent<korvet::SettingsFeaturedIconHandler>().image = &image;
        return hud;
    }
    // Makes the module ready on demand, so a test can set up the HUD before or after it. The as-is
    // sorting keeps the order of the entries, which is why "a" is the app expected in the button.
    static void ReadyModule()
    {
        korvet::DeviceApps::SetInstance(&apps);
        std::vector<korvet::GameEntry> entries{{"a", "", "CrossPromo/Icons/icon_chess", "", "A", ""},
                                               {"b", "", "CrossPromo/Icons/icon_sudoku", "", "B", ""}};
        korvet::CrossPromo::CreateInstance()->Initialize(
            std::make_shared<korvet::LocalAssetResourceProvider>(korvet::CrossPromoAssetDatabase(entries)),
            std::make_shared<korvet::AsIsSortingProvider>());
    }
    // The cast is to a reference, so a service that is not the recording fake throws std::bad_cast
    // instead of handing back a null pointer.
    static korvet::RecordingCrossPromoAnalytics& Analytics()
    {
        return dynamic_cast<korvet::RecordingCrossPromoAnalytics&>(korvet::CrossPromoServices::Analytics());
    }
    static korvet::RecordingCrossPromoAds& Ads() { return dynamic_cast<korvet::RecordingCrossPromoAds&>(korvet::CrossPromoServices::Ads()); }

    engine::testing::FramePump pump;
    // Static because ReadyModule is static and passes its address to a global slot; it therefore
    // outlives every single fixture.
    static inline korvet::DummyDeviceApps apps;
};

TEST_F(HUDMoreGames, TheButtonWaitsForTheModuleThenOpensTheStoreOnceATap)
{
    engine::GameObject& scene = engine::GameObject::Create("Scene");
    korvet::UiMiniStoreIconsPanel& panel = korvet::UiMiniStoreIconsPanel::BuildInScene(scene.GetTransform());
    HUDManager& hud = Hud();
    // Three set-ups stand for three games played on one HUD; a binding added per Init would show
    // up as a count of 3 below.
    for (int game = 0; game < 3; ++game) hud.Init(false, true);
    // Frames pass with the module still missing, so the hidden state is checked after updates have
    // run, not just after creation.
    pump.Run(3);
    engine::Button& button = *hud.miniStoreButton.Get();
    EXPECT_FALSE(button.GetGameObject().ActiveSelf());
    ReadyModule();
    // No further Init follows: the HUD has to notice the ready module by itself during these
    // frames.
    pump.Run(5);
    EXPECT_TRUE(button.GetGameObject().ActiveSelf());
    auto* featured = button.GetGameObject().GetComponent<korvet::SettingsFeaturedIconHandler>();
    ASSERT_TRUE(featured->CurrentEntry);
    EXPECT_EQ(featured->CurrentEntry->Id, "a");

    EXPECT_EQ(button.onClick.Count(), 1u);   // three games, one binding
    button.onClick.Invoke();
    EXPECT_TRUE(panel.IsOpened);
    EXPECT_EQ(panel.OpenedFrom(), "Top HUD");
    EXPECT_EQ(Analytics().Count("kv_cp_store_show"), 1);
    // The ban is held as an entry in a list: one while the store is open, none after the close. A
    // second entry here would mean the tap was handled twice.
    ASSERT_EQ(Ads().footerBans.size(), 1u);
    EXPECT_EQ(Ads().footerBans[0]->BanReason, "MoreGames panel");
    panel.ClosePanel();
    EXPECT_TRUE(Ads().footerBans.empty());
    EXPECT_EQ(panel.OnClose.Count(), 0u) << "the HUD's close handler is gone with the close";
}

TEST_F(HUDMoreGames, AHudThatGoesWhileItsStoreIsOpenGivesTheFooterBack)
{
    engine::GameObject& scene = engine::GameObject::Create("Scene");
    korvet::UiMiniStoreIconsPanel& panel = korvet::UiMiniStoreIconsPanel::BuildInScene(scene.GetTransform());
    // The module is ready before the HUD exists, the reverse of the order in the test above.
    ReadyModule();
    HUDManager& hud = Hud();
    hud.Init(false, true);
    pump.Run(3);
    hud.miniStoreButton->onClick.Invoke();
    ASSERT_FALSE(Ads().footerBans.empty());
    // Destruction is completed by the next frame, so one has to run before the ban list is read.
    // The panel belongs to a separate scene object and stays open, so its close cannot be what
    // lifts the ban.
    engine::Destroy(&hud.GetGameObject());
    pump.Run(1);
    EXPECT_TRUE(Ads().footerBans.empty());
    panel.ClosePanel();   // no handler of the gone HUD runs
    EXPECT_FALSE(panel.IsOpened);
}

} // namespace
} // namespace solitaire
