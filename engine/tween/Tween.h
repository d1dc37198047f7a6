#pragma once

// Tweens: values carried from where they are to a target over time, along an ease.
//
// - Each factory starts a tween at once and returns its handle; the fluent setters refine it in
//   the same statement: `Tween::Move(card, to, 0.35f).SetEase(Ease::OutQuad).OnComplete(done)`.
// - The start value is taken when the tween starts (after its delay), so a tween that waits picks
//   up whatever another tween left behind.
// - Targets are weak: a tween whose object is destroyed ends silently (no completion).
// - `Cancel(..., complete = true)` puts the target at the tween's end state, then runs the
//   completion; without completion the target stays where it is.
// - Tweens advance in the frame loop's tween phase, in scaled time unless told to ignore the
//   time scale; completions run there, on the main thread.
// - Every tween has a unique id (never 0). Main thread only.

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTiming.h"

#include <cstdint>
#include <functional>

namespace engine {

class CanvasGroup;
class GameObject;
class Graphic;
class RectTransform;
class SpriteRenderer;

using TweenId = std::uint64_t;

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(TweenId id) : id(id) {}

    TweenId Id() const { return id; }
    bool IsActive() const;                          // still running (or waiting out its delay)

    // Setters act on a running tween and are ignored once it has ended.
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // Passes: 1 plays once, 2 twice, -1 forever; a yoyo plays every second pass backwards.
    TweenHandle& SetLoops(int passes, LoopType type = LoopType::Restart);
    TweenHandle& SetIgnoreTimeScale(bool ignore = true);
    TweenHandle& OnComplete(std::function<void()> callback);
    // Without a delay: takes the start value and applies the first step now instead of at the
    // next tween phase.
    TweenHandle& StartNow();

private:
    TweenId id = 0;
};

class Tween {
public:
    // ---- Transforms (of the object) ---------------------------------------------------------------
    static TweenHandle Move(GameObject& target, const Vector3& to, float duration);        // world position
    static TweenHandle MoveLocal(GameObject& target, const Vector3& to, float duration);   // local position
    static TweenHandle MoveAnchored(RectTransform& target, const Vector2& to, float duration);
    static TweenHandle Size(RectTransform& target, const Vector2& to, float duration);    // size delta
    // Turns the local rotation to the given Euler angles along the shortest way.
    static TweenHandle Rotate(GameObject& target, const Vector3& eulerTo, float duration);
    // Turns by `degrees` about `axis` (world axis through the object's position / local axis),
    // from the rotation at the start; any number of turns.
    static TweenHandle RotateAround(GameObject& target, const Vector3& axis, float degrees, float duration);
    static TweenHandle RotateAroundLocal(GameObject& target, const Vector3& axis, float degrees, float duration);
    static TweenHandle Scale(GameObject& target, const Vector3& to, float duration);        // local scale

    // ---- Alpha ----------------------------------------------------------------------------------------
    static TweenHandle Alpha(CanvasGroup& target, float to, float duration);
    static TweenHandle Alpha(Graphic& target, float to, float duration);                   // images, labels
    static TweenHandle Alpha(SpriteRenderer& target, float to, float duration);
    // Every sprite renderer and interface graphic on the object and below it, each from its own alpha.
    static TweenHandle Alpha(GameObject& target, float to, float duration);

    // ---- Plain values ---------------------------------------------------------------------------------
    // `onUpdate` gets the eased value on every step. With an owner, the tween belongs to it: it is
    // cancelled with the owner's tweens and ends when the owner is destroyed.
    static TweenHandle Value(float from, float to, float duration, std::function<void(float)> onUpdate);
    static TweenHandle Value(GameObject& owner, float from, float to, float duration,
                             std::function<void(float)> onUpdate);

    // ---- Control --------------------------------------------------------------------------------------
    static bool Cancel(TweenId id, bool complete = false);          // false when it was not running
    static int Cancel(GameObject& target, bool complete = false);   // every tween on the object; the count
    static void CancelAll(bool complete = false);
    static bool IsTweening(TweenId id);
    static bool IsTweening(GameObject& target);
    static int Count();                                             // running tweens
};

} // namespace engine
