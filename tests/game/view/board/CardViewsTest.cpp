// The card objects and their play tweens, headless on the manual clock: the card manager creates
// an object only for the next free id, stopping a card's animations never leaves it tilted by a
// shake, and an empty hint preview gives the HUD back at once.

#include "game/view/board/AnimationController.h"
#include "game/view/board/CardManager.h"
#include "game/view/board/CardView3D.h"
#include "game/view/board/GameView.h"
#include "game/logic/controller/GameController.h"
#include "game/view/ui/HUDManager.h"
#include "game/view/ui/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/testing/FramePump.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

namespace solitaire {
namespace {

// Clears the engine together with the two singletons these tests reach, so no card, tween or game
// carries over from one test to the next.
void ResetWorld()
{
    engine::testing::ResetEngine();
    AnimationController::ResetForTests();
    GameController::ResetForTests();
}

// The pump is built before the constructor body and destroyed after the destructor body, so it
// exists during both resets.
class CardViews : public ::testing::Test {
protected:
    CardViews() { ResetWorld(); }
    ~CardViews() override { ResetWorld(); }
    // Counts the views the engine knows of, which gives a figure independent of the manager's own
    // ViewCount.
    static std::size_t CardObjects() { return engine::FindObjectsOfType<CardView3D>().size(); }
    engine::testing::FramePump pump;
};

TEST_F(CardViews, ManagerCreatesAViewOnlyForTheNextFreeId)
{
    CardManager& manager = engine::GameObject::Create("CardManager").AddComponent<CardManager>();
    ASSERT_EQ(CardManager::Instance(), &manager);
    ASSERT_NE(manager.GetView(0), nullptr);
    ASSERT_EQ(CardObjects(), 1u);

    struct Case { int id; bool created; };
    // The order matters, as all cases share one manager that starts with view 0. Id 2 is refused
    // while 1 is the next free id, but accepted once 1 exists; 3 is refused in between, and the
    // final 0 finds its old view.
    const Case cases[] = {{-1, false}, {2, false}, {7, false}, {1, true}, {3, false}, {2, true}, {0, false}};
    std::size_t expected = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "id " << c.id);
        CardView3D* view = manager.GetView(c.id);
        if (c.created) ++expected;
        // A view comes back if it was just made or if the id was already taken. The count has been
        // raised by now: with three views, id 0 gives a view without creating one, while -1 gives
        // null at any count.
        EXPECT_EQ(view != nullptr, c.created || (c.id >= 0 && c.id < static_cast<int>(expected)));
        EXPECT_EQ(CardObjects(), expected);
        EXPECT_EQ(manager.ViewCount(), static_cast<int>(expected));
    }
    // One more frame shows that no object is added or removed late.
    pump.Run(1);
    EXPECT_EQ(CardObjects(), expected);
}

TEST_F(CardViews, StoppingAllAnimationsCompletesTheShakeOfTheVisual)
{
    // Stops the shake at different points, including 0, where no frame has passed since it began.
    for (int frames : {0, 1, 3, 6, 11}) {
        SCOPED_TRACE(::testing::Message() << frames << " frames into the shake");
        CardView3D& card = CardView3D::Create();
        engine::GameObject* visual = card.Visual();
        ASSERT_NE(visual, nullptr);
        // Taken before the shake starts, as this is the rotation the visual must return to.
        const engine::Quaternion rest = visual->GetTransform().LocalRotation();
        AnimationController& animations = AnimationController::Instance();
        animations.AnimateShake(card);
        ASSERT_TRUE(animations.HasShake(card));
        pump.Run(frames);
        animations.StopAllAnimations(card);
        EXPECT_FALSE(animations.HasShake(card));
        EXPECT_LT(engine::Quaternion::Angle(visual->GetTransform().LocalRotation(), rest), 0.01f);
        // A tween that was still alive would turn the visual again during these frames, which the
        // check right after the stop could not see.
        pump.Run(30);
        EXPECT_LT(engine::Quaternion::Angle(visual->GetTransform().LocalRotation(), rest), 0.01f);
        // Each round gets a card of its own, so a tilt left by one cannot affect the next.
        engine::Destroy(&card.GetGameObject());
        pump.Run(1);
    }
}

TEST_F(CardViews, AnEmptyHintPreviewGivesTheHudBackAtOnce)
{
    UIManager& ui = engine::GameObject::Create("UIManager").AddComponent<UIManager>();
    engine::GameObject& hudObject = engine::GameObject::Create("HUD");
    engine::CanvasGroup& group = hudObject.AddComponent<engine::CanvasGroup>();
    // There is no scene to wire the HUD, so the test assigns it by hand; its canvas group is where
    // the effect can be read.
    ui.landscapeHUD = &hudObject.AddComponent<HUDManager>();
    GameView& view = engine::GameObject::Create("GameView").AddComponent<GameView>();
    ASSERT_EQ(UIManager::Instance(), &ui);

    struct Case { std::vector<int> cards; std::vector<engine::Vector3> positions; };
    // Nothing at all, a card without a place, and a place without a card: one empty list is enough
    // to leave nothing to preview.
    const Case cases[] = {{{}, {}}, {{3}, {}}, {{}, {{1.0f, 2.0f, 0.0f}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cards.size() << " cards, " << c.positions.size() << " places");
        ui.SetHUDInteractable(false);
        // The HUD must be blocked first, or the check after the preview would pass without
        // PreviewMove doing anything.
        ASSERT_FALSE(group.interactable);
        view.PreviewMove(c.cards, c.positions, StackType::None);
        EXPECT_TRUE(group.interactable);
    }
}

} // namespace
} // namespace solitaire
