/*
 * Drives tweens frame by frame on a manual clock and checks the values they write, when they
 * complete and how they are cancelled. A tween is started through the static functions, configured
 * by chained calls, and advanced by the manager in each frame that the pump runs; results are then
 * read from the target or from a callback. At 60 frames a second, a tween of 0.5 s takes 30
 * frames, and the frame counts throughout follow from that. The manager and the engine are
 * process-wide, so the fixture resets both before and after each test.
 */
#include "engine/tween/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/testing/FramePump.h"
#include "engine/math/Quaternion.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

// 60 frames a second on the manual clock; the tween phase runs in every frame.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first because resetting the engine drops the phase handlers: a pump or manager
        // hooked up earlier would be cut off again.
        Reset();
        pump = std::make_unique<testing::FramePump>(1.0 / 60.0);
        TweenManager::Instance().Install();
        object = &GameObject::Create("Target");
    }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        TweenManager::ResetForTests();
        testing::ResetEngine();
    }

    float X() const { return object->GetTransform().Position().x; }

    std::unique_ptr<testing::FramePump> pump;
    // Not owned here: the object belongs to the engine, and the pointer is stale once a test
    // destroys it or resets the engine.
    GameObject* object = nullptr;
};

TEST_F(TweenTest, AMoveArrivesOnTimeAndCompletesOnce)
{
    int completions = 0;
    Tween::Move(*object, {10, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    pump->Run(30);
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
    // 59 of the 60 frames have run, so the completion must still be waiting; it comes in the very
    // frame that reaches the end.
    pump->Run(29);
    EXPECT_EQ(completions, 0);
    pump->Run(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(X(), 10.0f);
    // Further frames must not call the completion again.
    pump->Run(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tween::Count(), 0);
}

TEST_F(TweenTest, TweensHookInAgainAfterTheFrameLoopWasReset)
{
    testing::ResetEngine();                      // drops every phase handler, the manager stays
    pump = std::make_unique<testing::FramePump>(1.0 / 60.0);
    object = &GameObject::Create("Again");
    // Install is not called again in this test: starting a tween has to hook the manager into the
    // new frame loop by itself.
    Tween::Move(*object, {10, 0, 0}, 0.5f);
    pump->Run(30);
    EXPECT_FLOAT_EQ(X(), 10.0f);
}

TEST_F(TweenTest, EasesShapeTheWay)
{
    struct Case {
        Ease ease;
        float atHalf;
    };
    // Half of the second is 30 frames, so each value is 10 times the curve at 0.5, for example 10
    // * 0.75 = 7.5 for OutQuad.
    const Case cases[] = {{Ease::Linear, 5.0f}, {Ease::OutQuad, 7.5f}, {Ease::InQuad, 2.5f}, {Ease::InOutCubic, 5.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        // The cases share one object, so each starts it from 0 again, and CancelAll below stops
        // the half-finished move from pulling at the next one.
        object->GetTransform().SetPosition({0, 0, 0});
        Tween::Move(*object, {10, 0, 0}, 1.0f).SetEase(c.ease);
        pump->Run(30);
        EXPECT_NEAR(X(), c.atHalf, 1e-3f);
        Tween::CancelAll();
    }
}

TEST_F(TweenTest, ADelayedTweenStartsFromWhereTheTargetIsWhenItStarts)
{
    Tween::MoveLocal(*object, {10, 0, 0}, 0.5f);
    // Both tweens exist from the start, but this one must read its start position when the delay
    // ends. At frame 45 it is halfway from 10 to 20, at 15; a start taken at creation would give
    // 10.
    Tween::MoveLocal(*object, {20, 0, 0}, 0.5f).SetDelay(0.5f);
    pump->Run(30);
    EXPECT_NEAR(X(), 10.0f, 1e-3f);
    pump->Run(15);
    EXPECT_NEAR(X(), 15.0f, 1e-3f);
    pump->Run(15);
    EXPECT_NEAR(X(), 20.0f, 1e-3f);
}

TEST_F(TweenTest, LoopsRestartOrComeBack)
{
    struct Case {
        // Counts every pass, so 2 with Yoyo is once out and once back; -1 repeats without end.
        int passes;
        LoopType type;
        int frames;
        float value;
        bool running;
    };
    // A value from 0 to 10 over 0.5 s (30 frames).
    const Case cases[] = {
        {2, LoopType::Restart, 45, 5.0f, true},
        {2, LoopType::Restart, 60, 10.0f, false},
        {2, LoopType::Yoyo, 45, 5.0f, true},
        {2, LoopType::Yoyo, 40, 10.0f * 20.0f / 30.0f, true},
        {2, LoopType::Yoyo, 60, 0.0f, false},
        {-1, LoopType::Yoyo, 600, 0.0f, true},       // 20 passes in, at the start again
        {-1, LoopType::Restart, 615, 5.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.passes) + (c.type == LoopType::Yoyo ? " yoyo, " : " restart, ") +
                     std::to_string(c.frames) + " frames");
        // -1 lies outside the range from 0 to 10, so a callback that never ran shows up.
        float value = -1.0f;
        int completions = 0;
        const TweenHandle tween = Tween::Value(0.0f, 10.0f, 0.5f, [&](float v) { value = v; })
                                      .SetLoops(c.passes, c.type)
                                      .OnComplete([&] { ++completions; });
        pump->Run(c.frames);
        EXPECT_NEAR(value, c.value, 1e-2f);
        EXPECT_EQ(tween.IsActive(), c.running);
        EXPECT_EQ(completions, c.running ? 0 : 1);
        // The endless cases are still running here, and their callbacks refer to locals of this
        // loop body, so they must be gone before it ends.
        Tween::Cancel(tween.Id());
    }
}

TEST_F(TweenTest, CancellingWithOrWithoutCompletion)
{
    struct Case {
        bool complete;
        float x;
        int completions;
    };
    // Cancelled halfway, the move either stays at 5 without a completion or jumps to 10 and
    // completes once.
    const Case cases[] = {{false, 5.0f, 0}, {true, 10.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.complete ? "with completion" : "without completion");
        object->GetTransform().SetPosition({0, 0, 0});
        int completions = 0;
        const TweenHandle tween = Tween::Move(*object, {10, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
        pump->Run(30);
        EXPECT_TRUE(Tween::Cancel(tween.Id(), c.complete));
        EXPECT_NEAR(X(), c.x, 1e-3f);
        EXPECT_EQ(completions, c.completions);
        EXPECT_FALSE(Tween::IsTweening(tween.Id()));
        EXPECT_FALSE(Tween::Cancel(tween.Id(), c.complete));     // already gone
        // Long enough for the rest of the move, had it survived the cancelling.
        pump->Run(60);
        EXPECT_NEAR(X(), c.x, 1e-3f);
        EXPECT_EQ(completions, c.completions);
    }
}

TEST_F(TweenTest, ACompletedKillOfAYoyoEndsWhereItsLastPassEnds)
{
    object->GetTransform().SetLocalScale({1, 1, 1});
    const TweenHandle pulse = Tween::Scale(*object, {2, 2, 2}, 0.5f).SetLoops(2, LoopType::Yoyo);
    // Frame 20 is still in the first pass, towards 2. Completing has to jump to the end of the
    // second pass, which is back at 1.
    pump->Run(20);
    Tween::Cancel(pulse.Id(), true);
    EXPECT_NEAR(object->GetTransform().LocalScale().x, 1.0f, 1e-4f);
}

TEST_F(TweenTest, CancellingByTargetLeavesOtherObjectsAlone)
{
    GameObject& other = GameObject::Create("Other");
    int completions = 0;
    Tween::Move(*object, {10, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    Tween::Scale(*object, {2, 2, 2}, 1.0f).OnComplete([&] { ++completions; });
    Tween::Value(*object, 0.0f, 1.0f, 1.0f, nullptr);
    Tween::Move(other, {10, 0, 0}, 1.0f);
    // Three tweens are cancelled but only two carry a completion; the value tween, with no
    // callback at all, still counts as one of the object's.
    EXPECT_EQ(Tween::Cancel(*object, true), 3);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(Tween::IsTweening(*object));
    EXPECT_TRUE(Tween::IsTweening(other));
}

TEST_F(TweenTest, ATweenOfADestroyedTargetEndsSilently)
{
    int completions = 0;
    int updates = 0;
    Tween::Move(*object, {10, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    // A value tween writes nothing to the object, yet naming it as the target ties the tween to
    // its lifetime.
    Tween::Value(*object, 0.0f, 1.0f, 1.0f, [&](float) { ++updates; }).OnComplete([&] { ++completions; });
    pump->Run(10);
    const int updatesBefore = updates;
    Destroy(object);
    // Twice the length of the tweens, so a completion that was merely late would be seen as well.
    pump->Run(120);
    EXPECT_EQ(completions, 0);
    EXPECT_LE(updates, updatesBefore + 1);       // at most the frame of the destruction itself
    EXPECT_EQ(Tween::Count(), 0);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused)
{
    GameObject& other = GameObject::Create("Other");
    Tween::Move(*object, {10, 0, 0}, 0.5f);
    Tween::Move(other, {10, 0, 0}, 0.5f).SetIgnoreTimeScale();
    // A time scale of 0 stops scaled time while the frames go on, so only the tween that ignores
    // the scale gets its 0.5 s.
    Time::SetTimeScale(0.0f);
    pump->Run(30);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FLOAT_EQ(other.GetTransform().Position().x, 10.0f);
}

TEST_F(TweenTest, ATweenStartedByACompletionWaitsForTheNextFrame)
{
    float value = -1.0f;
    // The inner tween is created while the manager is advancing tweens in frame 30. It must not be
    // advanced in that same frame, so value is still -1 there and exactly half of 10 after 15
    // more.
    Tween::Value(0.0f, 1.0f, 0.5f, nullptr).OnComplete([&] {
        Tween::Value(0.0f, 10.0f, 0.5f, [&](float v) { value = v; });
    });
    pump->Run(30);
    EXPECT_FLOAT_EQ(value, -1.0f);
    pump->Run(15);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
}

TEST_F(TweenTest, StartNowAppliesTheFirstValueAtOnce)
{
    float value = -1.0f;
    // No frame is run in this test: the callback has to be called inside StartNow, with the start
    // value 3.
    Tween::Value(3.0f, 10.0f, 0.5f, [&](float v) { value = v; }).StartNow();
    EXPECT_FLOAT_EQ(value, 3.0f);
    float delayed = -1.0f;
    Tween::Value(3.0f, 10.0f, 0.5f, [&](float v) { delayed = v; }).SetDelay(1.0f).StartNow();
    EXPECT_FLOAT_EQ(delayed, -1.0f);             // a delay is kept
}

TEST_F(TweenTest, ACompletionMayCancelOtherTweensOfTheSameFrame)
{
    int completions = 0;
    const TweenHandle second = Tween::Value(0.0f, 1.0f, 0.5f, nullptr).OnComplete([&] { ++completions; });
    // Ends at frame 15 and cancels the other tween halfway, from inside the update that is
    // stepping through them. The cancelled one must neither complete nor stay in the count.
    Tween::Value(0.0f, 1.0f, 0.25f, nullptr).OnComplete([&] { Tween::Cancel(second.Id()); });
    pump->Run(60);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tween::Count(), 0);
}

TEST_F(TweenTest, RotationsTurnTheShortWayOrByAnyAngle)
{
    Tween::Rotate(*object, {0, 180, 0}, 1.0f);
    pump->Run(30);
    EXPECT_EQ(object->GetTransform().LocalRotation(), Quaternion::Euler(0, 90, 0));
    pump->Run(30);
    EXPECT_EQ(object->GetTransform().LocalRotation(), Quaternion::Euler(0, 180, 0));

    // Two full turns about Z: at a quarter of the time, half a turn.
    object->GetTransform().SetLocalRotation(Quaternion::Identity());
    // 720 degrees end in the rotation they began with, so blending between the two rotations would
    // show no movement; the angle itself has to be tweened, 720 / 4 = 180 after 15 frames.
    Tween::RotateAround(*object, {0, 0, 1}, 720.0f, 1.0f);
    pump->Run(15);
    EXPECT_EQ(object->GetTransform().Rotation(), Quaternion::Euler(0, 0, 180));
    pump->Run(45);
    EXPECT_EQ(object->GetTransform().Rotation(), Quaternion::Identity());
}

TEST_F(TweenTest, AShakeSwingsOutAndBackToWhereItStarted)
{
    // A start other than zero shows that the swing is added to the present rotation: 30 + 9 = 39
    // and 30 - 9 = 21.
    const Quaternion start = Quaternion::Euler(0, 0, 30);
    object->GetTransform().SetLocalRotation(start);
    // One swing lasts 0.2 s, or 12 frames, and two loops take 24: the 3, 6 and 15 frames run
    // below.
    Tween::RotateAroundLocal(*object, {0, 0, 1}, 9.0f, 0.2f).SetEase(Ease::Shake).SetLoops(2);
    pump->Run(3);                                // a quarter of the first swing: out to +9
    EXPECT_EQ(object->GetTransform().LocalRotation(), Quaternion::Euler(0, 0, 39));
    pump->Run(6);                                // three quarters: -9
    EXPECT_EQ(object->GetTransform().LocalRotation(), Quaternion::Euler(0, 0, 21));
    pump->Run(15);
    EXPECT_FALSE(Tween::IsTweening(*object));
    EXPECT_EQ(object->GetTransform().LocalRotation(), start);
}

TEST_F(TweenTest, AlphaOfAnObjectFadesEverythingBelowIt)
{
    auto& sprite = object->AddComponent<SpriteRenderer>();
    sprite.color.a = 0.8f;
    GameObject& child = GameObject::Create("Child", &object->GetTransform());
    auto& image = child.AddComponent<Image>();
    image.color.a = 0.4f;
    // Each colour fades from its own alpha, not from a common one: halfway, 0.8 has become 0.4 and
    // the child's 0.4 has become 0.2. The sprite and the interface image are both reached.
    Tween::Alpha(*object, 0.0f, 1.0f);
    pump->Run(30);
    EXPECT_NEAR(sprite.color.a, 0.4f, 1e-4f);
    EXPECT_NEAR(image.color.a, 0.2f, 1e-4f);
    pump->Run(30);
    EXPECT_NEAR(sprite.color.a, 0.0f, 1e-4f);
    EXPECT_NEAR(image.color.a, 0.0f, 1e-4f);
}

TEST_F(TweenTest, InterfaceTweensMoveAnchorsAndSizes)
{
    GameObject& canvasObject = CreateUiObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    GameObject& panel = CreateUiObject("Panel", &canvasObject.GetTransform());
    // The cast relies on CreateUiObject giving its objects a RectTransform.
    auto& rect = static_cast<RectTransform&>(panel.GetTransform());
    auto& group = panel.AddComponent<CanvasGroup>();
    group.alpha = 0.0f;
    Tween::MoveAnchored(rect, {100, -50}, 0.5f);
    // OutBack runs past the target on the way, so the check after the last frame also shows that
    // the size settles on exactly 300. The three tweens run side by side on different properties
    // of one panel.
    Tween::Size(rect, {300, 200}, 0.5f).SetEase(Ease::OutBack);
    Tween::Alpha(group, 1.0f, 0.5f);
    pump->Run(30);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().y, -50.0f);
    EXPECT_FLOAT_EQ(rect.SizeDelta().x, 300.0f);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
}

} // namespace
} // namespace engine
