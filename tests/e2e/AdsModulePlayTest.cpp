// The ads module in the real program, driven by pointer input over the simulated SDK on both
// screens: the footer banner once the module is ready, the new-game popup hiding it and showing the
// medium rectangle beneath, the cancel bringing it back, and the magic move behind a rewarded
// advert. Screenshots of each step; the outbox keeps the calls in order.

#include "tests/e2e/PlaySession.h"

#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "game/logic/model/GameModel.h"
#include "game/view/popups/SmallPopups.h"
#include "game/view/ui/HUDManager.h"
#include "game/view/ui/UIManager.h"
#include "korvet/adsmodule/Ads.h"
#include "korvet/adsmodule/AdsModuleBinding.h"
#include "korvet/customevents/CustomEventModuleBindings.h"
#include "korvet/playerdata/bindings/PlayerDataModuleBindings.h"
#include "korvet/remoteconfig/RemoteConfigModuleBindings.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/AdsSimulator.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>

namespace solitaire::e2e {
namespace {

using korvet::Ads;
using sdk::ads::AdOverlay;
using sdk::ads::Simulator;

HUDButtonsNormal* Ribbon()
{
    UIManager* ui = UIManager::Instance();
    HUDManager* hud = ui ? ui->currentHUD.Get() : nullptr;
    return hud ? hud->CurrentHUDButtonsRibbon.Get() : nullptr;
}

engine::Vector2 RibbonButton(engine::Handle<engine::Button> HUDButtonsNormal::*button)
{
    HUDButtonsNormal* ribbon = Ribbon();
    engine::Button* b = ribbon ? (ribbon->*button).Get() : nullptr;
    return b ? PlaySession::ButtonOnScreen(*b) : engine::Vector2{-1.0f, -1.0f};
}

NewGamePopup* OpenNewGamePopup() { return engine::FindObjectOfType<NewGamePopup>(); }

engine::Vector2 CloseOnScreen()
{
    AdOverlay* overlay = AdOverlay::Instance();
    engine::Button* close = overlay ? overlay->CloseButton() : nullptr;
    return close ? PlaySession::ButtonOnScreen(*close) : engine::Vector2{-1.0f, -1.0f};
}

std::vector<nlohmann::json> Outbox(const std::filesystem::path& file)
{
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return lines;
}

int Count(const std::vector<nlohmann::json>& lines, const std::string& call, const std::string& format)
{
    int n = 0;
    for (const auto& line : lines) n += line.value("call", "") == call && line.value("format", "") == format ? 1 : 0;
    return n;
}

bool FooterVisible() { return Ads::UnsafeInstance() && Ads::UnsafeInstance()->IsFooterVisible(); }
bool MrecVisible() { return Ads::UnsafeInstance() && Ads::UnsafeInstance()->IsMrecVisible(); }

class AdsModulePlayTest : public ::testing::TestWithParam<bool> {};

TEST_P(AdsModulePlayTest, TheFooterGivesWayToThePopupsMrecAndTheMagicMoveWaitsForItsReward)
{
    const bool portrait = GetParam();
    PlaySession play(portrait ? "adsmodule_portrait" : "adsmodule_landscape", {portrait});
    // The modules the program starts in place of their stand-ins, as it does.
    korvet::RemoteConfigModuleBindings::Install();
    korvet::CustomEventModuleBindings::Install();
    korvet::PlayerDataModuleBindings::Install();
    korvet::AdsModuleBinding::Install();
    play.frameHook = [] {
        static bool started = false;
        if (!started) {
            started = true;
            Simulator::SetMainThread();
            Simulator::UseManualDelivery();
        }
        Simulator::Pump();
    };
    play.Settle();
    play.Then("the ads module is ready with its adverts", [] {
        Ads* ads = Ads::UnsafeInstance();
        return ads && ads->Status() == korvet::ModuleStatus::Ready && Ads::Mrec()->IsAvailable() && Ads::Rewarded()->IsAvailable();
    }, 3000);
    play.Then("the footer shows", [] { return FooterVisible(); });
    play.Frames(10);
    play.Shot("footer.png");

    play.Tap([] { return RibbonButton(&HUDButtonsNormal::newGameButton); });
    play.Then("the new-game popup hides the footer and shows the medium rectangle", [] {
        return OpenNewGamePopup() && !FooterVisible() && MrecVisible();
    });
    play.Frames(80);   // the buttons become usable a second later
    play.Shot("newgame_mrec.png");
    play.Tap([] {
        NewGamePopup* popup = OpenNewGamePopup();
        return popup && popup->cancelButton ? PlaySession::ButtonOnScreen(*popup->cancelButton.Get()) : engine::Vector2{-1.0f, -1.0f};
    });
    play.Then("cancel brings the footer back", [] { return !OpenNewGamePopup() && FooterVisible() && !MrecVisible(); });
    play.Frames(10);
    play.Shot("footer_again.png");

    auto cards = std::make_shared<int>(0);
    play.Then("count the face-down cards", [cards] {
        *cards = 0;
        if (GameModel* game = PlaySession::Game())
            for (const CardModel& card : game->Cards()) *cards += card.IsFacedDown ? 1 : 0;
        return true;
    });
    play.Tap([] { return RibbonButton(&HUDButtonsNormal::jokerButton); });
    play.Then("the rewarded advert opens", [] { return AdOverlay::Instance() && AdOverlay::Instance()->FullScreenOpen(); });
    play.Frames(60);
    play.Shot("rewarded.png");
    play.Frames(300);   // the countdown ends
    play.Tap(CloseOnScreen);
    play.Then("the reward turns a face-down card up", [cards] {
        int down = 0;
        if (GameModel* game = PlaySession::Game())
            for (const CardModel& card : game->Cards()) down += card.IsFacedDown ? 1 : 0;
        return down == *cards - 1;
    });
    play.Frames(30);
    play.Shot("magic.png");
    ASSERT_EQ(play.Run(), 0) << play.Failure();
    ASSERT_TRUE(play.Finished()) << play.Failure();

    const auto ads = Outbox(play.DataDir() / "outbox" / "ads.jsonl");
    EXPECT_GE(Count(ads, "show", "banner"), 2);   // shown, given way, shown again
    EXPECT_GE(Count(ads, "show", "medium_rectangle"), 1);
    EXPECT_GE(Count(ads, "show", "rewarded"), 1);
    EXPECT_TRUE(Simulator::Violations().empty());
}

INSTANTIATE_TEST_SUITE_P(Screens, AdsModulePlayTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Portrait" : "Landscape"; });

} // namespace
} // namespace solitaire::e2e
