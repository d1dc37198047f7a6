// Random pointer input over a dealt game: whatever is pressed, dragged and released, the cards
// stay one deck over the piles, the popup stack stays consistent and nothing is logged as an error.

#include "tests/e2e/PlaySession.h"

#include "engine/core/GameObject.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "game/logic/model/CardModel.h"
#include "game/logic/model/GameModel.h"
#include "game/logic/rules/StackUtility.h"
#include "game/view/popups/BasePopup.h"
#include "game/view/ui/UIManager.h"
#include "korvet/privacy/ConsentManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <set>

namespace solitaire::e2e {
namespace {

struct Check {
    int badDecks = 0;
    int badPopups = 0;
    int maxPopups = 0;
    int presses = 0;
    int changes = 0;                 // frames after which the piles' counts differ
    int framesOutsideGame = 0;       // frames without the game scene's screen manager
    bool termsDeclined = false;      // the input declined the terms (so the game scene may go)
    std::vector<int> counts;
};

std::vector<int> PileCounts()
{
    std::vector<int> counts;
    if (GameModel* game = PlaySession::Game()) {
        for (StackType type : StackUtility::StackTypes) counts.push_back(game->GetStack(type).Count());
    }
    return counts;
}

// The cards form one deck: 52 distinct cards over the thirteen piles, each id once.
bool OneDeck()
{
    GameModel* game = PlaySession::Game();
    if (!game) return false;
    std::set<int> ids;
    std::set<std::pair<int, int>> faces;
    int count = 0;
    for (StackType type : StackUtility::StackTypes) {
        for (const CardModel* card : game->GetStack(type).Cards) {
            ++count;
            ids.insert(card->Id);
            faces.insert({static_cast<int>(card->Suit), card->Value});
        }
    }
    return count == 52 && ids.size() == 52 && faces.size() == 52;
}

// The stack and the scene agree: as many popups shown as stacked, the top one among them. Outside
// the game scene (the privacy screen's withdrawal leads back to the agreement screen, and its
// acceptance loads the game scene again) no game popup may be shown.
bool PopupsConsistent(int& count)
{
    UIManager* ui = PlaySession::Screens();
    if (!ui) {
        count = 0;
        return engine::FindObjectsOfType<BasePopup>().empty();
    }
    count = ui->PopupCount();
    BasePopup* top = ui->TopPopup();
    if ((count == 0) != (top == nullptr)) return false;
    if (top && !top->GetGameObject().ActiveInHierarchy()) return false;
    const std::vector<BasePopup*> shown = engine::FindObjectsOfType<BasePopup>();
    return static_cast<int>(shown.size()) >= count;
}

TEST(SoakTest, RandomPointerInputKeepsOneDeckAndAConsistentPopupStack)
{
    constexpr int Frames = 3000;
    PlaySession play("soak", {});
    auto check = std::make_shared<Check>();
    auto random = std::make_shared<std::mt19937>(20261227u);
    auto pressed = std::make_shared<bool>(false);
    auto onButton = std::make_shared<std::optional<engine::Vector2>>(); // a press held on a button
    auto left = std::make_shared<int>(Frames);
    play.Settle();
    play.Then("random input", [=] {
        std::uniform_real_distribution<float> x(0.0f, static_cast<float>(engine::Screen::Width()));
        std::uniform_real_distribution<float> y(0.0f, static_cast<float>(engine::Screen::Height()));
        std::uniform_int_distribution<int> choice(0, 9);
        engine::PointerInput& pointer = engine::PointerInput::Instance();
        const int c = choice(*random);
        // Half the samples go to a card or a pile, the rest anywhere (the HUD, popups, the table);
        // one press in ten goes to a button on screen and is released where it went down, so
        // the HUD's and the popups' buttons are clicked too.
        engine::Vector2 at{x(*random), y(*random)};
        if (*onButton) {
            at = **onButton;
        } else if (!*pressed && c < 3 && choice(*random) < 1) {
            std::vector<engine::Button*> buttons;
            for (engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
                if (button->IsInteractable()) buttons.push_back(button);
            }
            if (!buttons.empty()) {
                std::uniform_int_distribution<int> pick(0, static_cast<int>(buttons.size()) - 1);
                at = PlaySession::ButtonOnScreen(*buttons[static_cast<std::size_t>(pick(*random))]);
                *onButton = at;
            }
        } else if (choice(*random) < 5) {
            std::uniform_int_distribution<int> card(0, 51);
            std::uniform_int_distribution<int> stack(0, static_cast<int>(StackUtility::StackTypes.size()) - 1);
            at = *pressed ? PlaySession::StackOnScreen(StackUtility::StackTypes[stack(*random)])
                          : PlaySession::CardOnScreen(card(*random));
        }
        if (!*pressed && c < 3) {
            pointer.InjectDown(at);
            *pressed = true;
            ++check->presses;
        } else if (*pressed && c < 5) {
            pointer.InjectMove(at);
        } else if (*pressed && c < 8) {
            pointer.InjectUp(at);
            *pressed = false;
            onButton->reset();
        }
        if (!OneDeck()) ++check->badDecks;
        std::vector<int> counts = PileCounts();
        if (counts != check->counts) ++check->changes;
        check->counts = std::move(counts);
        int popups = 0;
        if (!PopupsConsistent(popups)) ++check->badPopups;
        check->maxPopups = std::max(check->maxPopups, popups);
        if (!PlaySession::Screens()) ++check->framesOutsideGame;
        if (const korvet::ConsentManager* consent = korvet::ConsentManager::Instance(); consent && !consent->AreTermsAccepted())
            check->termsDeclined = true;
        return --*left <= 0;
    }, Frames + 1);
    play.Then("release", [pressed] {
        if (*pressed) engine::PointerInput::Instance().InjectUp({1.0f, 1.0f});
        return true;
    });
    play.Frames(120);
    play.Shot("soak.png");
    play.Then("final look", [check] {
        if (!OneDeck()) ++check->badDecks;
        int popups = 0;
        if (!PopupsConsistent(popups)) ++check->badPopups;
        return true;
    });
    ASSERT_EQ(play.Run(), 0);
    EXPECT_TRUE(play.Failure().empty()) << play.Failure();
    EXPECT_GT(check->presses, 300);
    EXPECT_GT(check->changes, 5);   // the input did move cards
    EXPECT_EQ(check->badDecks, 0);
    EXPECT_EQ(check->badPopups, 0);
    EXPECT_TRUE(check->framesOutsideGame == 0 || check->termsDeclined) << "the game scene went without the terms declined";
    EXPECT_GT(check->maxPopups, 0); // the input reached the HUD and opened popups
    const std::vector<std::string> errors = play.LogErrors();
    EXPECT_TRUE(errors.empty()) << errors.size() << " errors, the first: " << errors.front();
}

} // namespace
} // namespace solitaire::e2e
