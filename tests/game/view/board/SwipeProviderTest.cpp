// Quick one-finger strokes on the manual clock: what counts as a swipe, and its direction.

#include "game/view/board/SwipeProvider.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/FramePump.h"
#include "engine/input/TouchInput.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace solitaire {
namespace {

using engine::Vector2;

// Runs a real provider on injected touches and collects the directions it raises, so a test can
// check both how many swipes came and which.
class SwipeProviderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::testing::ResetEngine();
        engine::TouchInput::ResetForTests();
        SwipeProvider::ResetForTests();
        engine::TouchInput::Instance().Install();
        provider = &engine::GameObject::Create("Swipe").AddComponent<SwipeProvider>();
        // The strokes below are measured against these two limits, so changing either one means
        // working out the cases again.
        provider->maxTime = 0.5f;
        provider->minSwipeDist = 200.0f;
        // The handler writes into this fixture, so the token is kept and TearDown removes the
        // handler before the fixture goes away.
        token = SwipeProvider::Swipe().Add([this](SwipeDirection d) { swipes.push_back(d); });
        pump.Run(1);
    }
    void TearDown() override
    {
        SwipeProvider::Swipe().Remove(token);
        engine::testing::ResetEngine();
        engine::TouchInput::ResetForTests();
        SwipeProvider::ResetForTests();
    }

    // A stroke of `frames` frames of 0.05 s from `from` to `to`.
    void Stroke(Vector2 from, Vector2 to, int frames)
    {
        engine::TouchInput& touches = engine::TouchInput::Instance();
        touches.InjectBegan(0, from);
        // A frame runs after each injected step, so that the provider meets the touch in every
        // phase and the clock moves on with it.
        pump.Run(1, 0.05);
        for (int i = 1; i < frames; ++i) {
            // Stops one step short of the target, which the ended touch supplies. From x 100 to
            // 400 in 3 frames the moves are at 200 and 300, and the end is at 400.
            touches.InjectMoved(0, from + (to - from) * (static_cast<float>(i) / frames));
            pump.Run(1, 0.05);
        }
        touches.InjectEnded(0, to);
        pump.Run(1, 0.05);
        pump.Run(1, 0.05);   // the ended touch leaves the list
    }

    engine::testing::FramePump pump;
    SwipeProvider* provider = nullptr;
    engine::EventToken token = 0;
    std::vector<SwipeDirection> swipes;
};

TEST_F(SwipeProviderTest, QuickLongStrokesAreSwipesInTheirDirection)
{
    // From touch to release, 3 frames take 0.15 s and 12 take 0.6 s, over the limit of 0.5 s. A
    // length of exactly 200 is no swipe, so the distance must be greater than the minimum. The
    // diagonal is about 283 long and moves 200 on both axes; the tie goes to the vertical.
    struct Case {
        const char* name;
        Vector2 from, to;
        int frames;   // 0.05 s each
        std::optional<SwipeDirection> swipe;
    } cases[] = {
        {"right", {100, 100}, {400, 150}, 3, SwipeDirection::Right},
        {"left", {400, 100}, {100, 50}, 3, SwipeDirection::Left},
        {"up", {100, 100}, {150, 400}, 3, SwipeDirection::Up},
        {"down", {100, 400}, {50, 100}, 3, SwipeDirection::Down},
        {"diagonal counts as vertical", {100, 100}, {300, 300}, 3, SwipeDirection::Up},
        {"too short", {100, 100}, {250, 100}, 3, std::nullopt},
        {"exactly the minimum length", {100, 100}, {300, 100}, 3, std::nullopt},
        {"too slow", {100, 100}, {500, 100}, 12, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list collects across cases, so an earlier swipe would spoil the count.
        swipes.clear();
        Stroke(c.from, c.to, c.frames);
        if (c.swipe) {
            ASSERT_EQ(swipes.size(), 1u);
            EXPECT_EQ(swipes[0], *c.swipe);
        } else {
            EXPECT_TRUE(swipes.empty());
        }
    }
}

TEST_F(SwipeProviderTest, ACancelledTouchRaisesNothingAndKeepsTheLastEnd)
{
    // A completed stroke comes first, so that there is a recorded end to keep and a count of one
    // to compare with.
    Stroke({100, 100}, {400, 100}, 3);
    ASSERT_EQ(swipes.size(), 1u);
    const engine::Vector3 lastEnd = provider->endPos;
    engine::TouchInput& touches = engine::TouchInput::Instance();
    touches.InjectBegan(0, {100, 100});
    pump.Run(1, 0.05);
    touches.InjectCanceled(0);
    pump.Run(2, 0.05);
    EXPECT_EQ(swipes.size(), 1u);
    // The cancelled touch lay at x 100 and the stroke ended at 400, so taking over the cancelled
    // position would show here.
    EXPECT_FLOAT_EQ(provider->endPos.x, lastEnd.x);
}

TEST(SwipeDirectionTest, LargerAxisDecides)
{
    // The first point is the start and the second the end. With -5 against 4 the horizontal axis
    // is larger and negative, hence Left; equal axes go to the vertical, and without an upward
    // part the result is Down, even for no movement.
    EXPECT_EQ(SwipeProvider::DirectionOf({0, 0, 0}, {-5, 4, 0}), SwipeDirection::Left);
    EXPECT_EQ(SwipeProvider::DirectionOf({0, 0, 0}, {-4, -4, 0}), SwipeDirection::Down);
    EXPECT_EQ(SwipeProvider::DirectionOf({0, 0, 0}, {0, 0, 0}), SwipeDirection::Down);
}

} // namespace
} // namespace solitaire
