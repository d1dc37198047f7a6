// The game played through its screen: scripted pointer input on the real program's table.

#include "tests/e2e/PlaySession.h"

#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "game/logic/model/CardModel.h"
#include "game/logic/model/GameModel.h"
#include "game/logic/rules/StackUtility.h"
#include "game/view/popups/EndGamePopup.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/view/ui/HUDManager.h"
#include "game/view/ui/UIManager.h"

#include <gtest/gtest.h>

#include <set>

namespace solitaire::e2e {
namespace {

using engine::Vector2;

// Returns a function and not a position, so the card is looked up when the step runs, after
// earlier moves have shifted it.
std::function<Vector2()> CardAt(Suit suit, int value)
{
    return [suit, value] { return PlaySession::CardOnScreen(suit, value); };
}

// For use inside steps: Run's first step has waited for the game, so the pointer is not tested
// here.
const StackModel& Stack(StackType type) { return PlaySession::Game()->GetStack(type); }

// ---- A dealt table on every screen and hand -------------------------------------------------------

struct Screen {
    // Ends up in the data folder's name and in the test's name, so it must be unique and keep to
    // letters, digits and underscores.
    const char* name;
    bool portrait;
    bool leftHanded;
};

class DealtTableTest : public ::testing::TestWithParam<Screen> {};

TEST_P(DealtTableTest, ShowsTheCardsThePilesAndTheHud)
{
    const Screen screen = GetParam();
    // The other setup fields keep their defaults; without a saved game the program deals one
    // itself, from the fixed seed.
    PlaySession play(std::string("deal_") + screen.name, {screen.portrait, screen.leftHanded});
    // Carries values out of the run: the board can be asked only while the program lives, and the
    // checks come after Run has returned.
    struct Seen {
        std::vector<Vector2> pileTops;   // the seven piles' top cards on screen
        Vector2 stock, discard, firstFoundation, lastPile, firstPile;
        Vector2 card;
        int width = 0, height = 0;
        bool topsFaceUp = true;
    };
    auto seen = std::make_shared<Seen>();
    play.Settle();
    // A few more frames after the last tween, so the screenshot shows the table at rest.
    play.Frames(5);
    play.Shot("table.png");
    play.Then("look at the table", [seen] {
        seen->width = engine::Screen::Width();
        seen->height = engine::Screen::Height();
        seen->card = PlaySession::CardSizeOnScreen();
        for (StackType pile : StackUtility::Piles) {
            const CardModel* top = Stack(pile).Top();
            // An empty pile is skipped here and shows up later, when the count of tops is not
            // seven.
            if (!top) continue;
            seen->pileTops.push_back(PlaySession::CardOnScreen(top->Id));
            seen->topsFaceUp = seen->topsFaceUp && !top->IsFacedDown;
        }
        seen->stock = PlaySession::StackOnScreen(StackType::Buy);
        seen->discard = PlaySession::StackOnScreen(StackType::Discard);
        seen->firstFoundation = PlaySession::StackOnScreen(StackUtility::Fondations[0]);
        seen->firstPile = PlaySession::StackOnScreen(StackType::S1);
        seen->lastPile = PlaySession::StackOnScreen(StackType::S7);
        return true;
    });
    // Nothing above has run yet; this call plays the whole script.
    ASSERT_EQ(play.Run(), 0) << play.Failure();
    // False when the frame limit ended the run before the script was through. A failed step also
    // counts as finished, so the failure text is checked separately.
    ASSERT_TRUE(play.Finished()) << play.Failure();
    EXPECT_TRUE(play.Failure().empty()) << play.Failure();
    // The message is evaluated only if the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(play.LogErrors().empty()) << play.LogErrors().front();

    // The portrait setup picks the phone screen; the landscape one keeps the program's default
    // size.
    EXPECT_EQ(seen->width, screen.portrait ? 450 : 1280);
    EXPECT_EQ(seen->height, screen.portrait ? 900 : 800);
    ASSERT_EQ(seen->pileTops.size(), 7u);
    EXPECT_TRUE(seen->topsFaceUp);
    // The stock sits on the side of the hand; the piles keep their order.
    EXPECT_LT(seen->firstPile.x, seen->lastPile.x);
    // From left to right, the right-handed table has foundations, discard pile, stock; the
    // left-handed one mirrors that.
    if (screen.leftHanded) {
        EXPECT_LT(seen->stock.x, seen->discard.x);
        EXPECT_GT(seen->firstFoundation.x, seen->discard.x);
    } else {
        EXPECT_GT(seen->stock.x, seen->discard.x);
        EXPECT_LT(seen->firstFoundation.x, seen->discard.x);
    }

    const std::optional<engine::Texture> shot = play.LoadShot("table.png");
    ASSERT_TRUE(shot.has_value());
    ASSERT_EQ(shot->Width(), seen->width);
    // Card pixels over every pile's top card and the stock: a card's area differs from the table
    // (face pictures may share a colour with it here and there).
    ASSERT_GT(seen->card.x, 30.0f);
    // Half a card less 3 pixels on each side, to stay off the card's edge. A width above 30 keeps
    // half.x above 12, so the rectangle has an area. The strip from half.x + 6 to half.x + 9 thus
    // starts 3 pixels outside the card.
    const Vector2 half = seen->card * 0.5f - Vector2{3.0f, 3.0f};
    // Added after the check for seven tops, so the loop covers eight places.
    seen->pileTops.push_back(seen->stock);
    for (Vector2 p : seen->pileTops) {
        SCOPED_TRACE(testing::Message() << "card at " << p.x << "," << p.y);
        EXPECT_GT(Coverage(*shot, p - half, p + half), 0.7f);
        // On an 800-pixel screen the limit is 736.
        EXPECT_LT(p.y + half.y, seen->height * 0.92f);   // under the top bar
        // Beside the card, the plain table.
        EXPECT_LT(Coverage(*shot, p + Vector2{half.x + 6.0f, -half.y}, p + Vector2{half.x + 9.0f, half.y}), 0.1f);
    }
    // The HUD: the button ribbon along the bottom and the score bar along the top differ from the
    // table; the middle of the table below the piles is plain.
    const float w = static_cast<float>(seen->width), h = static_cast<float>(seen->height);
    // Coverage counts y from the bottom, so this is the lowest 60 pixels and the next check takes
    // the top 40.
    EXPECT_GT(Coverage(*shot, {0.0f, 0.0f}, {w, 60.0f}), 0.9f);
    EXPECT_GT(Coverage(*shot, {0.0f, h - 40.0f}, {w, h}), 0.9f);
    EXPECT_LT(Coverage(*shot, {0.0f, h * 0.25f}, {w, h * 0.3f}), 0.05f);
}

// Four tests, one for each mix of shape and hand. Each needs a process of its own, since a second
// Run in one process is refused.
INSTANTIATE_TEST_SUITE_P(Screens, DealtTableTest,
                         ::testing::Values(Screen{"landscape_right", false, false}, Screen{"landscape_left", false, true},
                                           Screen{"portrait_right", true, false}, Screen{"portrait_left", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Moves by pointer -------------------------------------------------------------------------------

// Three short piles: the ace of hearts on S1, the eight of hearts on S2 and the nine of clubs on
// S3, each over a card face down; a full stock of 24 and the rest on S4 to S7, face down under
// their top card, as a deal leaves them.
GameDataSaved MovesRecord()
{
    // Exactly six cards, as the helper needs. The left-over cards fall so that the ace of clubs is
    // on top of the stock.
    return ShortPilesOverADealtRest({{StackType::S1, {{Suit::Spades, 13, true}, {Suit::Hearts, 1, false}}},
                                     {StackType::S2, {{Suit::Diamonds, 12, true}, {Suit::Hearts, 8, false}}},
                                     {StackType::S3, {{Suit::Clubs, 11, true}, {Suit::Clubs, 9, false}}}});
}

// One continuous game: the steps build on each other's table, so moving or dropping one changes
// the counts the later ones expect. Each action is followed by Settle, so the checks see cards at
// rest.
TEST(PlayByPointerTest, TapToFoundationDragToPileStockTapAndUndo)
{
    PlaySetup setup;
    setup.savedGame = MovesRecord();
    PlaySession play("moves", std::move(setup));
    play.Settle();
    // Checks inside steps use EXPECT and then return true: a wrong count is recorded as a failure
    // while the script goes on.
    play.Then("the stored game is on the table", [] {
        EXPECT_EQ(Stack(StackType::S1).Count(), 2);
        EXPECT_EQ(Stack(StackType::Buy).Count(), 24);
        return true;
    });

    play.Tap(CardAt(Suit::Hearts, 1));
    play.Settle();
    play.Then("the ace is on its foundation, the card under it turned", [] {
        // The king of spades was face down under the ace, so S1 must now show it face up.
        const StackModel& hearts = Stack(StackType::Hearts);
        EXPECT_EQ(hearts.Count(), 1);
        EXPECT_TRUE(hearts.Top() && hearts.Top()->Value == 1);
        EXPECT_TRUE(Stack(StackType::S1).Top() && !Stack(StackType::S1).Top()->IsFacedDown);
        return true;
    });

    // Shared by two steps that run many frames apart.
    auto before = std::make_shared<Vector2>();
    play.Then("note where the eight lies", [before] {
        *before = CardAt(Suit::Hearts, 8)();
        return true;
    });
    // An eight cannot start the empty spades foundation, so this drop must be refused.
    play.Drag(CardAt(Suit::Hearts, 8), [] { return PlaySession::StackOnScreen(StackType::Spades); });
    play.Settle();
    play.Then("a refused drop puts the eight back", [before] {
        EXPECT_EQ(Stack(StackType::S2).Count(), 2);
        EXPECT_EQ(Stack(StackType::Spades).Count(), 0);
        // Looked up again after the cards have settled; a pixel of tolerance allows for rounding.
        const Vector2 now = CardAt(Suit::Hearts, 8)();
        EXPECT_NEAR(now.x, before->x, 1.0f);
        EXPECT_NEAR(now.y, before->y, 1.0f);
        return true;
    });

    // A red eight on a black nine is a legal move. S3 grows to three cards, and the queen of
    // diamonds on S2 is turned.
    play.Drag(CardAt(Suit::Hearts, 8), CardAt(Suit::Clubs, 9));
    play.Settle();
    play.Then("the eight lies on the nine", [] {
        const StackModel& s3 = Stack(StackType::S3);
        EXPECT_EQ(s3.Count(), 3);
        EXPECT_TRUE(s3.Top() && s3.Top()->Suit == Suit::Hearts && s3.Top()->Value == 8);
        EXPECT_TRUE(Stack(StackType::S2).Top() && !Stack(StackType::S2).Top()->IsFacedDown);
        return true;
    });
    play.Shot("after_drag.png");

    // Taps the stock's place on the board, which needs no knowledge of its top card.
    play.Tap([] { return PlaySession::StackOnScreen(StackType::Buy); });
    play.Settle();
    play.Then("one card drawn", [] {
        EXPECT_EQ(Stack(StackType::Discard).Count(), 1);
        EXPECT_EQ(Stack(StackType::Buy).Count(), 23);
        EXPECT_TRUE(Stack(StackType::Discard).Top() && !Stack(StackType::Discard).Top()->IsFacedDown);
        return true;
    });

    // The button is found when the press runs, through the HUD that is current then.
    play.Tap(PlaySession::RibbonButton(&HUDButtonsNormal::undoButton));
    play.Settle();
    play.Then("the draw is undone", [] {
        EXPECT_EQ(Stack(StackType::Discard).Count(), 0);
        EXPECT_EQ(Stack(StackType::Buy).Count(), 24);
        // The eight still lies on the nine, so the undo took back the draw alone.
        EXPECT_EQ(Stack(StackType::S3).Count(), 3);
        return true;
    });
    play.Shot("after_undo.png");

    // A hint blocks the HUD while its preview flies, then gives it back.
    play.Tap(PlaySession::RibbonButton(&HUDButtonsNormal::hintButton));
    // A third of a second, to catch the preview in flight; Settle would wait until it is gone.
    play.Frames(20);
    play.Shot("hint.png");
    play.Settle();
    play.Frames(5);
    play.Then("the HUD is usable after the hint", [] {
        HUDManager* hud = PlaySession::Screens()->currentHUD.Get();
        auto* group = hud ? hud->GetComponent<engine::CanvasGroup>() : nullptr;
        EXPECT_TRUE(group && group->interactable);
        // The preview must leave the piles as they were, with no card added or lost.
        EXPECT_EQ(PlaySession::CardsInPiles(), 52);
        return true;
    });
    ASSERT_EQ(play.Run(), 0) << play.Failure();
    EXPECT_TRUE(play.Finished());
    EXPECT_TRUE(play.Failure().empty()) << play.Failure();
    EXPECT_TRUE(play.LogErrors().empty()) << play.LogErrors().front();
}

// ---- The win --------------------------------------------------------------------------------------

class WinTest : public ::testing::TestWithParam<Screen> {};

TEST_P(WinTest, LastMoveFinishesTheGamePlaysTheChoreographyAndShowsTheEndPopup)
{
    const Screen screen = GetParam();
    // Portrait and left hand are given here; the saved game follows, and the rest keeps its
    // defaults.
    PlaySetup setup{screen.portrait, screen.leftHanded};
    setup.savedGame = NearWinRecord();
    PlaySession play(std::string("win_") + screen.name, std::move(setup));
    // Written by a step and read after the run, so the step and the test share it.
    auto sawMoving = std::make_shared<bool>(false);
    play.Settle();
    play.Tap(CardAt(Suit::Hearts, 6));
    // The script plays just the six; the other 31 cards must get there without input, within 50
    // seconds.
    play.Then("every card reaches its foundation", [] { return PlaySession::CardsOnFoundations() == 52; }, 3000);
    // One and a half seconds between the shots, to picture two moments of the win.
    play.Frames(90);
    play.Shot("choreography_1.png");
    play.Frames(90);
    play.Shot("choreography_2.png");
    // Runs on each frame until the popup is there, so a tween seen on one of them is enough to
    // show that something moved during the wait.
    play.Then("the end popup opens", [sawMoving] {
        if (engine::Tween::Count() > 0) *sawMoving = true;
        return PlaySession::EndPopup() != nullptr;
    }, 3000);
    play.Settle();
    play.Shot("end_popup.png");
    play.Then("one popup, the game won, the HUD blocked and dimmed", [] {
        EXPECT_EQ(PlaySession::Screens()->PopupCount(), 1);
        EXPECT_TRUE(PlaySession::Game()->IsWon);
        HUDManager* hud = PlaySession::Screens()->currentHUD.Get();
        auto* group = hud ? hud->GetComponent<engine::CanvasGroup>() : nullptr;
        EXPECT_TRUE(group && !group->interactable);
        // The finishing moves made undo available, yet the undo button stays dimmed with the rest.
        HUDButtonsNormal* ribbon = PlaySession::Ribbon();
        // Null if the ribbon, its button or the button's graphic is missing, which the next check
        // reports as a failure.
        engine::Graphic* undo = ribbon && ribbon->undoButton ? ribbon->undoButton->TargetGraphic() : nullptr;
        EXPECT_TRUE(undo && undo->color.a < 0.6f);
        return true;
    });
    // The button is looked up at the press, when the popup is open. Without it the tap goes to a
    // default position, and the wait for a new deal runs out.
    play.Tap([] {
        auto* popup = dynamic_cast<EndGamePopup*>(PlaySession::Screens()->TopPopup());
        return popup && popup->newGameButton ? PlaySession::ButtonOnScreen(*popup->newGameButton) : Vector2{};
    });
    play.Then("a new deal with the HUD usable again", [] {
        GameModel* game = PlaySession::Game();
        // Tells the new deal from the won table: S7 holds seven cards after a deal and none after
        // the win. The HUD is checked only once this holds.
        if (!game || game->IsWon || game->GetStack(StackType::S7).Count() != 7) return false;
        HUDManager* hud = PlaySession::Screens()->currentHUD.Get();
        auto* group = hud ? hud->GetComponent<engine::CanvasGroup>() : nullptr;
        EXPECT_TRUE(group && group->interactable);
        return true;
    }, 600);
    // The popup count is read after the tweens have ended, so a closing animation does not disturb
    // it.
    play.Settle();
    play.Then("no popup left", [] {
        EXPECT_EQ(PlaySession::Screens()->PopupCount(), 0);
        return true;
    });
    ASSERT_EQ(play.Run(), 0) << play.Failure();
    EXPECT_TRUE(play.Failure().empty()) << play.Failure();
    // Checked after the run, as the step could not know on a single frame whether movement was
    // still to come.
    EXPECT_TRUE(*sawMoving);
    EXPECT_TRUE(play.LogErrors().empty()) << play.LogErrors().front();
    const std::optional<engine::Texture> shot = play.LoadShot("end_popup.png");
    ASSERT_TRUE(shot.has_value());
    const float w = static_cast<float>(shot->Width()), h = static_cast<float>(shot->Height());
    // The popup's panel covers the middle of the screen.
    EXPECT_GT(Coverage(*shot, {w * 0.45f, h * 0.45f}, {w * 0.55f, h * 0.55f}), 0.9f);
    // And it is the panel, not the dimmer alone: under the dimmer nothing is near white, while the
    // panel's title, figures and button labels are.
    int bright = 0;
    // Rows are not flipped here as in Coverage: the band from 20 to 80 percent of the height is
    // the same counted from either end.
    for (int y = static_cast<int>(h * 0.2f); y < static_cast<int>(h * 0.8f); ++y) {
        for (int x = static_cast<int>(w * 0.3f); x < static_cast<int>(w * 0.7f); ++x) {
            const engine::Color c = shot->GetPixel(x, y);
            // A pixel counts when all three channels exceed 0.8, so strong but coloured areas such
            // as the green table are left out.
            bright += c.r > 0.8f && c.g > 0.8f && c.b > 0.8f ? 1 : 0;
        }
    }
    EXPECT_GT(bright, 1000) << "the popup's texts";
}

// Two screens are enough to take both shapes and both hands through the win once.
INSTANTIATE_TEST_SUITE_P(Screens, WinTest,
                         ::testing::Values(Screen{"landscape_right", false, false}, Screen{"portrait_left", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace solitaire::e2e
