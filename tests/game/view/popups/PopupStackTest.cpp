// The stack of open popups and the dimmer: popups leave by identity, those opened over a popup
// close with it, a popup destroyed without its exit leaves nothing behind, and the dimmer count
// never goes below zero.

#include "PopupScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace solitaire::testing {
namespace {

class PopupStackTest : public ::testing::Test {
protected:
    PopupScene scene;
    void SetUp() override { scene.UseProbes({PopupType::RULES, PopupType::STATISTICS, PopupType::GAME_BLOCKED}); }

    // Three popups, each opened over the one before.
    std::vector<engine::Handle<ProbePopup>> OpenThree()
    {
        std::vector<engine::Handle<ProbePopup>> popups;
        for (PopupType type : {PopupType::RULES, PopupType::STATISTICS, PopupType::GAME_BLOCKED}) {
            popups.emplace_back(scene.Open(type));
            scene.Settle();
        }
        return popups;
    }
};

TEST_F(PopupStackTest, ClosingAnyPopupClosesItAndThoseOverItOnly)
{
    struct Case {
        int closed;         // index of the popup closed
        int remaining;      // popups left on the stack
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}}) {
        SCOPED_TRACE("closing popup " + std::to_string(c.closed));
        const auto popups = OpenThree();
        ASSERT_EQ(scene.manager->PopupCount(), 3);
        ASSERT_EQ(scene.DimmerCount(), 3);
        popups[static_cast<std::size_t>(c.closed)]->Disappear();
        EXPECT_EQ(scene.manager->PopupCount(), c.remaining);
        EXPECT_EQ(scene.DimmerCount(), c.remaining);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(popups[static_cast<std::size_t>(i)]->HasDisappeared(), i >= c.closed) << i;
        if (c.remaining > 0) {
            EXPECT_EQ(scene.manager->TopPopup(), popups[static_cast<std::size_t>(c.remaining - 1)].Get());
        }
        scene.Settle();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(popups[static_cast<std::size_t>(i)].Get() == nullptr, i >= c.closed) << i;
        // Close what is left for the next case.
        if (c.remaining > 0) popups[0]->Disappear();
        scene.Settle();
        EXPECT_EQ(scene.manager->PopupCount(), 0);
        EXPECT_EQ(scene.DimmerCount(), 0);
        EXPECT_FALSE(scene.DimmerShown());
    }
}

TEST_F(PopupStackTest, ASecondDisappearanceDoesNothing)
{
    const auto popups = OpenThree();
    popups[2]->Disappear();
    popups[2]->Disappear();
    EXPECT_EQ(scene.manager->PopupCount(), 2);
    EXPECT_EQ(scene.DimmerCount(), 2);
    scene.Settle();
    popups[1]->Disappear();
    popups[1]->Disappear();
    popups[0]->Disappear();
    popups[0]->Disappear();
    EXPECT_EQ(scene.DimmerCount(), 0);
    scene.dimmer->Disappear(); // an extra release never takes the count below zero
    EXPECT_EQ(scene.DimmerCount(), 0);
    scene.dimmer->Appear();
    EXPECT_EQ(scene.DimmerCount(), 1);
    EXPECT_TRUE(scene.DimmerShown());
}

TEST_F(PopupStackTest, APopupDestroyedWithItsParentLeavesNoDeadEntryNorDimmer)
{
    const auto popups = OpenThree();
    // The middle popup's object goes away without its exit: the one opened over it goes with it.
    engine::Destroy(&popups[1]->GetGameObject());
    scene.Settle();
    EXPECT_FALSE(popups[1].Get());
    EXPECT_FALSE(popups[2].Get());
    EXPECT_EQ(scene.manager->PopupCount(), 1);
    EXPECT_EQ(scene.manager->TopPopup(), popups[0].Get());
    EXPECT_EQ(scene.DimmerCount(), 1);
    popups[0]->Disappear();
    scene.Settle();
    EXPECT_EQ(scene.DimmerCount(), 0);
    EXPECT_FALSE(scene.DimmerShown());
    EXPECT_FALSE(PopupAnimationController::Instance().isAnimating());
}

TEST_F(PopupStackTest, ClosingOthersOpensTheNewPopupOnTheCanvas)
{
    const auto popups = OpenThree();
    ProbePopup* fresh = scene.Open(PopupType::RULES, true);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetTransform().Parent(), scene.manager->PopupCanvasTransform());
    scene.Settle();
    for (const auto& p : popups) EXPECT_FALSE(p.Get());
    EXPECT_EQ(scene.manager->PopupCount(), 1);
    EXPECT_EQ(scene.DimmerCount(), 1);
}

TEST_F(PopupStackTest, ThePopupOnTopIsNotOpenedTwice)
{
    ASSERT_NE(scene.Open(PopupType::RULES), nullptr);
    scene.Settle();
    EXPECT_EQ(scene.Open(PopupType::RULES), nullptr);
    EXPECT_FALSE(scene.manager->DisplayPopup(PopupType::RULES, false));
    EXPECT_EQ(scene.manager->PopupCount(), 1);
}

TEST_F(PopupStackTest, AnUndefinedAnimationHoldsTheDimmerWithoutABlocker)
{
    scene.UseProbes({PopupType::RULES}, static_cast<PopupAnimationType>(9));
    ProbePopup* popup = scene.Open(PopupType::RULES);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(scene.DimmerCount(), 1);
    EXPECT_FALSE(PopupAnimationController::Instance().isAnimating());
    engine::Handle<ProbePopup> handle(popup);
    popup->Disappear();
    scene.pump.Run(1);
    EXPECT_FALSE(handle.Get());
    EXPECT_EQ(scene.DimmerCount(), 0);
}

TEST_F(PopupStackTest, APopupClosedDuringItsEntranceRunsItsCallbackFirst)
{
    ProbePopup* popup = scene.Open(PopupType::RULES);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(PopupAnimationController::Instance().isAnimating());
    // A second entrance callback for another object, to see the order.
    std::vector<std::string> order;
    engine::GameObject& other = engine::CreateUiObject("Other", scene.manager->PopupCanvasTransform());
    auto& probe = other.AddComponent<ProbePopup>();
    PopupAnimationController::Instance().ShowPopup(probe, PopupAnimationType::POP, [&] { order.push_back("entrance"); });
    probe.Disappear(); // never appeared: nothing
    PopupAnimationController::Instance().HidePopup(probe, PopupAnimationType::POP);
    order.push_back("exit");
    EXPECT_EQ(order, (std::vector<std::string>{"entrance", "exit"}));
    scene.Settle();
    EXPECT_FALSE(PopupAnimationController::Instance().isAnimating());
    EXPECT_EQ(scene.DimmerCount(), 1); // the first popup still holds it
}

} // namespace
} // namespace solitaire::testing
