// The screen manager's mini-store calls: the settings open it by location name, its close
// notification is the panel's, and a popup that closes the others closes the mini store too.

#include "PopupScene.h"

#include "engine/core/GameObject.h"
#include "korvet/crosspromo/CrossPromoServices.h"
#include "korvet/crosspromo/MiniStore.h"

#include <gtest/gtest.h>

namespace solitaire::testing {
namespace {

TEST(MiniStoreCalls, TheScreenManagerOpensTheStoreByNameAndAPopupThatClosesOthersClosesIt)
{
    PopupScene scene;
    scene.UseProbes({PopupType::END_GAME, PopupType::RULES});
    EXPECT_EQ(scene.manager->MiniStoreClosed(), nullptr);   // no mini store in the scene yet
    scene.manager->OpenMiniStore("Settings", true);          // nothing to open: no failure
    engine::GameObject& holder = engine::GameObject::Create("MiniStoreHolder");
    korvet::UiMiniStoreIconsPanel& panel = korvet::UiMiniStoreIconsPanel::BuildInScene(holder.GetTransform());
    scene.pump.Run(2);
    int closes = 0;
    ASSERT_EQ(scene.manager->MiniStoreClosed(), &panel.OnClose);
    scene.manager->MiniStoreClosed()->Add([&closes] { ++closes; });

    scene.manager->OpenMiniStore("Settings", true);
    EXPECT_TRUE(panel.IsOpened);
    EXPECT_EQ(panel.OpenedFrom(), "Settings");
    scene.Open(PopupType::RULES, false);
    EXPECT_TRUE(panel.IsOpened) << "a popup over the others leaves it";
    scene.Settle();
    scene.Open(PopupType::END_GAME, true);
    EXPECT_FALSE(panel.IsOpened);
    EXPECT_EQ(closes, 1);
    korvet::CrossPromoServices::ResetForTests();
}

} // namespace
} // namespace solitaire::testing
