/*
 * Turns each kind of tween into two closures and hands them to `TweenManager`, which holds the
 * running state. `begin` reads the start value and `apply` writes the value for an eased factor f;
 * either returns false when its target no longer exists. The start value lives in shared storage
 * because one closure writes it and the other reads it. A `TweenHandle` carries just an id and
 * looks the tween up on each call, so chained settings on a tween that has ended do nothing.
 */
#include "engine/tween/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace engine {
namespace {

// Not clamped, so that overshooting curves can pass the target: from 0 to 10 with f = 1.1 gives
// 11. The overloads let `StartOn` use the same call for numbers and vectors.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return Vector2{Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return Vector3::LerpUnclamped(a, b, t); }

// A tween of one component's value: the component is found again through its handle at every
// step, so a destroyed component ends the tween.
template <class T, class V, class Get, class Set>
TweenHandle StartOn(T& component, GameObject& owner, V to, float duration, Get get, Set set)
{
    Handle<T> handle(&component);
    // Filled by `begin` rather than here, so the tween starts from the value the component has
    // when it begins, not when it was created. Both closures keep the storage alive.
    auto from = std::make_shared<V>();
    TweenManager::Actions actions;
    actions.begin = [handle, from, get] {
        T* t = handle.Get();
        if (t == nullptr)
            return false;
        *from = get(*t);
        return true;
    };
    actions.apply = [handle, from, to, set](float f) {
        T* t = handle.Get();
        if (t == nullptr)
            return false;
        set(*t, Lerp(*from, to, f));
        return true;
    };
    // The owner given to the manager is the game object, even when the value belongs to one of its
    // components.
    return TweenHandle(TweenManager::Instance().Start(&owner, duration, std::move(actions)));
}

} // namespace

// ---- Handle -----------------------------------------------------------------------------------------

bool TweenHandle::IsActive() const { return TweenManager::Instance().Find(id) != nullptr; }

// Like the other setters, returns the handle even when the tween is gone, so a chain of calls
// never has to be checked.
TweenHandle& TweenHandle::SetEase(Ease ease)
{
    if (auto* e = TweenManager::Instance().Find(id))
        e->timing.ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds)
{
    // A delay is accepted only until the tween has started; after that the call leaves the timing
    // alone.
    if (auto* e = TweenManager::Instance().Find(id); e && !e->timing.Started())
        e->timing.delay = seconds;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int passes, LoopType type)
{
    if (auto* e = TweenManager::Instance().Find(id)) {
        // Zero passes would mean no run at all, so it is taken as one. Other values, negative ones
        // included, are stored as given.
        e->timing.loops = passes == 0 ? 1 : passes;
        e->timing.loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore)
{
    if (auto* e = TweenManager::Instance().Find(id))
        e->ignoreTimeScale = ignore;
    return *this;
}

// There is one callback per tween: a second call replaces the first.
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback)
{
    if (auto* e = TweenManager::Instance().Find(id))
        e->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::StartNow()
{
    TweenManager::Instance().StartNow(id);
    return *this;
}

// ---- Transforms -------------------------------------------------------------------------------------

TweenHandle Tween::Move(GameObject& target, const Vector3& to, float duration)
{
    return StartOn(target.GetTransform(), target, to, duration, [](Transform& t) { return t.Position(); },
                   [](Transform& t, const Vector3& v) { t.SetPosition(v); });
}

TweenHandle Tween::MoveLocal(GameObject& target, const Vector3& to, float duration)
{
    return StartOn(target.GetTransform(), target, to, duration, [](Transform& t) { return t.LocalPosition(); },
                   [](Transform& t, const Vector3& v) { t.SetLocalPosition(v); });
}

TweenHandle Tween::MoveAnchored(RectTransform& target, const Vector2& to, float duration)
{
    return StartOn(target, target.GetGameObject(), to, duration, [](RectTransform& t) { return t.AnchoredPosition(); },
                   [](RectTransform& t, const Vector2& v) { t.SetAnchoredPosition(v); });
}

TweenHandle Tween::Size(RectTransform& target, const Vector2& to, float duration)
{
    return StartOn(target, target.GetGameObject(), to, duration, [](RectTransform& t) { return t.SizeDelta(); },
                   [](RectTransform& t, const Vector2& v) { t.SetSizeDelta(v); });
}

TweenHandle Tween::Scale(GameObject& target, const Vector3& to, float duration)
{
    return StartOn(target.GetTransform(), target, to, duration, [](Transform& t) { return t.LocalScale(); },
                   [](Transform& t, const Vector3& v) { t.SetLocalScale(v); });
}

// Turns the short way to the target orientation, so never by more than half a turn: from 0 to 270
// degrees about one axis goes 90 degrees backwards, and a target of 360 does not turn at all.
// `RotateAbout` is the one for full spins.
TweenHandle Tween::Rotate(GameObject& target, const Vector3& eulerTo, float duration)
{
    Handle<GameObject> handle(&target);
    auto from = std::make_shared<Quaternion>();
    const Quaternion to = Quaternion::Euler(eulerTo);
    TweenManager::Actions actions;
    actions.begin = [handle, from] {
        GameObject* g = handle.Get();
        if (g == nullptr)
            return false;
        *from = g->GetTransform().LocalRotation();
        return true;
    };
    actions.apply = [handle, from, to](float f) {
        GameObject* g = handle.Get();
        if (g == nullptr)
            return false;
        // The shortest turn from the start to the target as an angle about an axis, taken
        // f of the way (beyond the ends along the same arc for overshooting eases).
        Quaternion step = (to * Quaternion::Inverse(*from)).Normalized();
        // A half turn has two shortest ways; rounding picks neither, the target's own axis does.
        if (step.w < -1e-6f)
            step = Quaternion{-step.x, -step.y, -step.z, -step.w};
        // w is the cosine of half the turn. Rounding can push it slightly above 1, where `acos`
        // would give NaN, hence the clamp. For a quarter turn w is about 0.707 and `half` about
        // 0.785 radians.
        const float half = std::acos(std::clamp(step.w, -1.0f, 1.0f));
        const float s = std::sin(half);
        Quaternion q = *from;
        // With almost no turn left the axis would come from a division by nearly zero, so the
        // start rotation is kept; the difference is about a ten-thousandth of a degree.
        if (s > 1e-6f) {
            const Vector3 axis{step.x / s, step.y / s, step.z / s};
            // The part turn is applied on top of the start, matching how `step` was built, so f =
            // 1 lands on the target. For a quarter turn, f = 0.5 gives 2 * 0.785 * 0.5 radians, or
            // 45 degrees.
            q = Quaternion::AngleAxis(2.0f * half * f * Mathf::Rad2Deg, axis) * *from;
        }
        g->GetTransform().SetLocalRotation(q);
        return true;
    };
    return TweenHandle(TweenManager::Instance().Start(&target, duration, std::move(actions)));
}

namespace {

// Works from an angle rather than a target orientation, so turns beyond 180 degrees survive: 720
// spins twice. `local` decides both which rotation is read and on which side the turn is
// multiplied, and the two must agree.
TweenHandle RotateAbout(GameObject& target, const Vector3& axis, float degrees, float duration, bool local)
{
    Handle<GameObject> handle(&target);
    auto from = std::make_shared<Quaternion>();
    TweenManager::Actions actions;
    actions.begin = [handle, from, local] {
        GameObject* g = handle.Get();
        if (g == nullptr)
            return false;
        *from = local ? g->GetTransform().LocalRotation() : g->GetTransform().Rotation();
        return true;
    };
    actions.apply = [handle, from, axis, degrees, local](float f) {
        GameObject* g = handle.Get();
        if (g == nullptr)
            return false;
        // Computed from the stored start at each step instead of being added to the last rotation,
        // so rounding does not build up. For 360 degrees, f = 0.25 gives 90.
        const Quaternion turn = Quaternion::AngleAxis(degrees * f, axis);
        if (local)
            g->GetTransform().SetLocalRotation(*from * turn);
        else
            g->GetTransform().SetRotation(turn * *from);
        return true;
    };
    return TweenHandle(TweenManager::Instance().Start(&target, duration, std::move(actions)));
}

} // namespace

// Changes the rotation only: the object turns in place about a world axis and its position is not
// touched.
TweenHandle Tween::RotateAround(GameObject& target, const Vector3& axis, float degrees, float duration)
{
    return RotateAbout(target, axis, degrees, duration, false);
}

// The axis is taken in the object's own starting frame, because the turn is multiplied on the
// right of the start rotation.
TweenHandle Tween::RotateAroundLocal(GameObject& target, const Vector3& axis, float degrees, float duration)
{
    return RotateAbout(target, axis, degrees, duration, true);
}

// ---- Alpha ------------------------------------------------------------------------------------------

TweenHandle Tween::Alpha(CanvasGroup& target, float to, float duration)
{
    return StartOn(target, target.GetGameObject(), to, duration, [](CanvasGroup& g) { return g.alpha; },
                   [](CanvasGroup& g, float a) { g.alpha = a; });
}

TweenHandle Tween::Alpha(Graphic& target, float to, float duration)
{
    // Writes the alpha channel alone, so a change of red, green or blue made during the fade is
    // kept.
    return StartOn(target, target.GetGameObject(), to, duration, [](Graphic& g) { return g.color.a; },
                   [](Graphic& g, float a) { g.color.a = a; });
}

TweenHandle Tween::Alpha(SpriteRenderer& target, float to, float duration)
{
    return StartOn(target, target.GetGameObject(), to, duration, [](SpriteRenderer& s) { return s.color.a; },
                   [](SpriteRenderer& s, float a) { s.color.a = a; });
}

// Fades all the sprites and graphics found under the target, each from its own alpha. With parts
// at 1.0 and 0.4 going to 0, f = 0.5 gives 0.5 and 0.2.
TweenHandle Tween::Alpha(GameObject& target, float to, float duration)
{
    // One of the two handles is set in each part and the other stays empty, so `apply` can try
    // both.
    struct Part {
        Handle<SpriteRenderer> sprite;
        Handle<Graphic> graphic;
        float from = 1.0f;
    };
    Handle<GameObject> handle(&target);
    auto parts = std::make_shared<std::vector<Part>>();
    TweenManager::Actions actions;
    actions.begin = [handle, parts] {
        GameObject* g = handle.Get();
        if (g == nullptr)
            return false;
        // The list is made once, when the tween begins; a child added later is not faded.
        for (SpriteRenderer* s : g->GetComponentsInChildren<SpriteRenderer>(true))
            parts->push_back(Part{s, {}, s->color.a});
        for (Graphic* gr : g->GetComponentsInChildren<Graphic>(true))
            parts->push_back(Part{{}, gr, gr->color.a});
        return true;
    };
    actions.apply = [handle, parts, to](float f) {
        if (handle.Get() == nullptr)
            return false;
        // A part destroyed during the fade is skipped and the rest go on. Only the loss of the
        // target itself ends the tween.
        for (const Part& p : *parts) {
            if (SpriteRenderer* s = p.sprite.Get())
                s->color.a = Lerp(p.from, to, f);
            if (Graphic* gr = p.graphic.Get())
                gr->color.a = Lerp(p.from, to, f);
        }
        return true;
    };
    return TweenHandle(TweenManager::Instance().Start(&target, duration, std::move(actions)));
}

// ---- Values -----------------------------------------------------------------------------------------

namespace {

TweenHandle StartValue(GameObject* owner, float from, float to, float duration, std::function<void(float)> onUpdate)
{
    TweenManager::Actions actions;
    // Both ends are given by the caller, so there is no start value to read.
    actions.begin = [] { return true; };
    actions.apply = [from, to, onUpdate = std::move(onUpdate)](float f) {
        // Calling an empty `std::function` throws, so the check lets a tween without a callback
        // run purely for its duration.
        if (onUpdate)
            onUpdate(Lerp(from, to, f));
        return true;
    };
    return TweenHandle(TweenManager::Instance().Start(owner, duration, std::move(actions)));
}

} // namespace

TweenHandle Tween::Value(float from, float to, float duration, std::function<void(float)> onUpdate)
{
    // No owner: the tween is tied to no game object, so keep its id if it has to be stopped on its
    // own.
    return StartValue(nullptr, from, to, duration, std::move(onUpdate));
}

TweenHandle Tween::Value(GameObject& owner, float from, float to, float duration, std::function<void(float)> onUpdate)
{
    // The owner is passed to the manager only; `apply` does not look at it.
    return StartValue(&owner, from, to, duration, std::move(onUpdate));
}

// ---- Control ----------------------------------------------------------------------------------------

bool Tween::Cancel(TweenId id, bool complete) { return TweenManager::Instance().Cancel(id, complete); }
int Tween::Cancel(GameObject& target, bool complete) { return TweenManager::Instance().Cancel(target, complete); }
void Tween::CancelAll(bool complete) { TweenManager::Instance().CancelAll(complete); }
// An id whose tween has ended is no longer found, so the answer is false rather than an error.
bool Tween::IsTweening(TweenId id) { return TweenManager::Instance().Find(id) != nullptr; }
bool Tween::IsTweening(GameObject& target) { return TweenManager::Instance().IsTweening(target); }
int Tween::Count() { return TweenManager::Instance().Count(); }

} // namespace engine
