// A running game resized to narrow, wide, square and tall windows: every one of the thirteen pile
// areas stays on screen with a whole card's width, the cards follow their piles and the HUD's
// ribbon stays at the bottom. The screenshots stay in build/tests/e2e/e2e_play/resize_*/.

#include "tests/e2e/PlaySession.h"

#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/logic/model/GameModel.h"
#include "game/logic/rules/StackUtility.h"
#include "game/view/ui/HUDManager.h"
#include "game/view/ui/UIManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace solitaire::e2e {
namespace {

using engine::Vector2;

// The name ends up in both the test's name and the screenshot folder, so it must be unique and
// hold only letters, digits and underscores. The orientation is fixed at the start and the size
// comes later: portrait_landscape_shape starts upright and is then made 900 by 500.
struct ResizeCase {
    const char* name;
    bool portrait; // the orientation the program starts in
    int width, height;
};

class ResizeTest : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeTest, EveryPileStaysOnScreen)
{
    const ResizeCase c = GetParam();
    PlaySetup setup;
    setup.portrait = c.portrait;
    // The calls on play queue steps that run inside Run(), so nothing has happened to the window
    // until then.
    PlaySession play(std::string("resize_") + c.name, std::move(setup));
    play.Settle();
    play.Then("resize", [c] {
        // The renderer and Screen are told separately and must get the same size, since the checks
        // below measure against c.width and c.height.
        engine::Graphics::Instance().GetRenderer().Resize(c.width, c.height);
        engine::Screen::SetSize(c.width, c.height);
        return true;
    });
    play.Frames(5);
    play.Settle();
    // Shared between the queued step, which fills it, and the test's body, which reads it after
    // Run(). Empty means every check passed.
    auto problems = std::make_shared<std::string>();
    play.Then("look at the piles", [c, problems] {
        std::ostringstream out;
        const Vector2 card = PlaySession::CardSizeOnScreen();
        UIManager* ui = PlaySession::Screens();
        HUDManager* hud = ui ? ui->currentHUD.Get() : nullptr;
        // The first card of every pile lies whole below the top bar.
        const float top = hud && hud->topHUD ? hud->topHUD->ScreenBounds().y + 1.0f : static_cast<float>(c.height);
        for (StackType type : StackUtility::StackTypes) {
            const Vector2 p = PlaySession::StackOnScreen(type);
            // The point is the card's centre and y grows upwards, so half a card is added on each
            // side. With a card 80 wide in a window of 640, x may run from 39.5 to 600.5. Without
            // a top bar the upper limit is the window's height.
            if (p.x - card.x / 2 < -0.5f || p.x + card.x / 2 > static_cast<float>(c.width) + 0.5f || p.y - card.y / 2 < 0.0f ||
                p.y + card.y / 2 > top) {
                out << StackTypeName(type) << " at (" << p.x << ", " << p.y << ") under a bar ending at " << top << "; ";
            }
        }
        if (PlaySession::CardsInPiles() != 52) out << "cards off their piles: " << 52 - PlaySession::CardsInPiles() << "; ";
        HUDButtonsNormal* ribbon = hud ? hud->CurrentHUDButtonsRibbon.Get() : nullptr;
        auto* rect = ribbon ? dynamic_cast<engine::RectTransform*>(&ribbon->GetTransform()) : nullptr;
        if (!rect) {
            out << "no ribbon; ";
        } else {
            const engine::Rect bounds = rect->ScreenBounds();
            // The ribbon's lower edge may lie at most one pixel above the bottom, and its right
            // edge must come within one pixel of the window's: at least 639 for a width of 640.
            if (bounds.y > 1.0f || bounds.XMax() < static_cast<float>(c.width) - 1.0f) out << "the ribbon off the bottom edge; ";
        }
        *problems = out.str();
        // The step succeeds even with problems found, so the screenshot is still taken and all of
        // them are reported together at the end.
        return true;
    });
    play.Shot("table.png");
    ASSERT_EQ(play.Run(), 0) << play.Failure();
    EXPECT_TRUE(problems->empty()) << *problems;
}

INSTANTIATE_TEST_SUITE_P(Windows, ResizeTest,
                         ::testing::Values(ResizeCase{"landscape_narrow", false, 640, 800},
                                           ResizeCase{"landscape_wide", false, 2560, 800},
                                           ResizeCase{"landscape_square", false, 900, 900},
                                           ResizeCase{"landscape_tall", false, 500, 900},
                                           ResizeCase{"portrait_wide", true, 700, 800},
                                           ResizeCase{"portrait_thin", true, 300, 1200},
                                           ResizeCase{"portrait_landscape_shape", true, 900, 500}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace solitaire::e2e
