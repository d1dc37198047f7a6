/*
 * Plays the win animations from JSON settings. Resource loads a type's asset once, FromJson turns
 * it into a shape or an explosion, and Play starts the tweens and returns how long the caller
 * waits. Play also switches the cards' input off and gives GameView a routine that switches it on
 * again once that time is up. A shape stores its cards and end time before it starts its follow-up
 * effects, because those run as routines that read both through a pointer to the shape.
 */
#include "game/view/win/WinAnimation.h"

#include "game/view/board/BoardLayout.h"
#include "game/view/board/CardView3D.h"
#include "game/view/board/GameView.h"
#include "game/view/board/InputProvider3D.h"
#include "game/view/orientation/OrientationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

namespace solitaire {

namespace {

// Owns the loaded animations. Resource hands out raw pointers to them and waiting effect routines
// hold such pointers too, so an entry must not be replaced or erased while an effect is pending.
std::map<AnimationType, std::unique_ptr<BaseAnimation>>& Loaded()
{
    static std::map<AnimationType, std::unique_ptr<BaseAnimation>> loaded;
    return loaded;
}

// LandscapeLeft is the one value taken as landscape. It is asked anew on each call, so an effect
// that starts after a rotation uses the new layout.
bool IsLandscape()
{
    return OrientationManager::CurrentOrientation() == engine::ScreenOrientation::LandscapeLeft;
}

// An absent key and a value that is not a number both give the fallback.
float Number(const nlohmann::json& j, const char* key, float fallback)
{
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

// Falls back per component: an object holding just x = 2, with a fallback of (1, 0, 0), gives (2,
// 0, 0).
engine::Vector3 Vector(const nlohmann::json& j, const char* key, engine::Vector3 fallback = {})
{
    auto it = j.find(key);
    if (it == j.end() || !it->is_object()) return fallback;
    return {Number(*it, "x", fallback.x), Number(*it, "y", fallback.y), Number(*it, "z", fallback.z)};
}

// Keeps the order of the list, which matters to Loop: there each card moves on to the place of a
// later value. A missing list comes back empty and leaves the effect without cards.
std::vector<int> Values(const nlohmann::json& j, const char* key)
{
    std::vector<int> values;
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return values;
    for (const auto& v : *it) {
        // Effects address cards by value: only 1..13 can name one.
        if (v.is_number_integer() && v.get<int>() >= 1 && v.get<int>() <= 13) values.push_back(v.get<int>());
    }
    return values;
}

void ReadTiming(const nlohmann::json& j, ASubAnimation& record)
{
    record.Delay = Number(j, "Delay", 0.0f);
    record.Duration = Number(j, "Duration", 0.0f);
}

// Accepts a number from 0 to 5 or the exact upper-case name. Other input, including the null
// passed for a missing key, becomes BASE, for which Invoke starts nothing.
SubAnimationType SubTypeOf(const nlohmann::json& value)
{
    if (value.is_number_integer()) {
        const int v = value.get<int>();
        return v >= 0 && v <= 5 ? static_cast<SubAnimationType>(v) : SubAnimationType::BASE;
    }
    if (!value.is_string()) return SubAnimationType::BASE;
    static const std::map<std::string, SubAnimationType> names = {
        {"BASE", SubAnimationType::BASE},   {"PULSE", SubAnimationType::PULSE}, {"SPRING", SubAnimationType::SPRING},
        {"SHAKE", SubAnimationType::SHAKE}, {"LOOP", SubAnimationType::LOOP},   {"FLIP", SubAnimationType::FLIP}};
    auto it = names.find(value.get<std::string>());
    return it == names.end() ? SubAnimationType::BASE : it->second;
}

// Skips handles whose card is gone, since the delayed call may come after cards were destroyed.
void SetInputs(const CardList& cards, bool enabled)
{
    for (const auto& handle : cards) {
        if (CardView3D* card = handle.Get()) {
            if (InputProvider3D* input = card->InputProvider()) input->SetEnabled(enabled);
        }
    }
}

// Takes the list by value: the coroutine outlives the Play call that started it, and a reference
// would dangle after the wait.
engine::Routine EnableInputsAfter(CardList cards, float seconds)
{
    co_await engine::WaitForSeconds{seconds};
    SetInputs(cards, true);
}

engine::Component* Host()
{
    return GameView::Instance();
}

void StartOnHost(engine::Routine routine)
{
    if (engine::Component* host = Host()) host->StartRoutine(std::move(routine));
}

// Cards lie in descending order, so value 13 is index 0 and value 1 is index 12. The result is
// null for a short list or a card that is gone, and callers skip it.
CardView3D* CardOfValue(const ShapeDrawAnimation& owner, int value)
{
    const int index = 13 - value;
    if (index < 0 || index >= static_cast<int>(owner.cards.size())) return nullptr;
    return owner.cards[static_cast<std::size_t>(index)].Get();
}

// Uses the same index as CardOfValue, so one value names both a card and the place it was drawn
// at.
const CardAnimation* KeyOfValue(const ShapeDrawAnimation& owner, int value)
{
    const int index = 13 - value;
    if (index < 0 || index >= static_cast<int>(owner.cardAnimations.size())) return nullptr;
    return &owner.cardAnimations[static_cast<std::size_t>(index)];
}

// Swells the shape around its first keyframe and lets it return. With that centre at x 1 and Scale
// 1.5, a card at x 3 goes to 1 + 2 * 1.5 = 4. The two yoyo loops are the way out and the way back,
// so the pulse takes twice Duration.
engine::Routine Pulse(ShapeDrawAnimation* owner, SubAnimationPulse pulse)
{
    // The routine is started while the cards are still flying. The offset holds it back until the
    // last one has landed, and Delay counts from there.
    co_await engine::WaitForSeconds{owner->onDrawCompleteTimeOffset + pulse.Delay};
    if (owner->cardAnimations.empty()) co_return;
    const engine::Vector3 c = owner->GetCardPosition(owner->cardAnimations[0]);
    for (std::size_t i = 0; i < owner->cards.size() && i < owner->cardAnimations.size(); ++i) {
        CardView3D* card = owner->cards[i].Get();
        if (!card) continue;
        const engine::Vector3 p = owner->GetCardPosition(owner->cardAnimations[i]);
        engine::Tween::Move(card->GetGameObject(), c + (p - c) * pulse.Scale, pulse.Duration)
            .SetLoops(2, engine::LoopType::Yoyo);
        engine::Tween::Scale(card->GetGameObject(), card->GetTransform().LocalScale() * pulse.Scale, pulse.Duration)
            .SetLoops(2, engine::LoopType::Yoyo);
    }
}

// Direction is an offset from the card's drawn place, not a target. Each way takes 0.1 seconds, so
// the hop lasts 0.2.
engine::Routine Spring(ShapeDrawAnimation* owner, SubAnimationSpring spring)
{
    co_await engine::WaitForSeconds{owner->onDrawCompleteTimeOffset + spring.Delay};
    for (int value : spring.CardValues) {
        CardView3D* card = CardOfValue(*owner, value);
        const CardAnimation* k = KeyOfValue(*owner, value);
        if (!card || !k) continue;
        engine::Tween::Move(card->GetGameObject(), owner->GetCardPosition(*k) + spring.Direction, 0.1f)
            .SetLoops(2, engine::LoopType::Yoyo);
    }
}

// Turns each card in place about its own z axis, so it needs no keyframe.
engine::Routine Shake(ShapeDrawAnimation* owner, SubAnimationShake shake)
{
    co_await engine::WaitForSeconds{owner->onDrawCompleteTimeOffset + shake.Delay};
    for (int value : shake.CardValues) {
        CardView3D* card = CardOfValue(*owner, value);
        if (!card) continue;
        engine::Tween::RotateAroundLocal(card->GetGameObject(), {0.0f, 0.0f, 1.0f}, shake.Ang, shake.Duration)
            .SetEase(engine::Ease::Shake)
            .SetLoops(2);
    }
}

// Passes the listed cards round each other's keyframes. With values 13, 12, 11 the first step
// sends 13 to the place of 12, 12 to that of 11 and 11 to that of 13; the third step brings each
// card home.
engine::Routine Loop(ShapeDrawAnimation* owner, SubAnimationLoop loop)
{
    co_await engine::WaitForSeconds{owner->onDrawCompleteTimeOffset + loop.Delay};
    const int steps = ShapeDrawAnimation::LoopStepCount(loop.Duration, loop.StepDuration);
    const int m = static_cast<int>(loop.CardValues.size());
    // With nothing to move, end here rather than wait through idle steps.
    if (m == 0) co_return;
    for (int step = 0, offset = 1; step < steps; ++step, ++offset) {
        for (int i = 0; i < m; ++i) {
            CardView3D* card = CardOfValue(*owner, loop.CardValues[static_cast<std::size_t>(i)]);
            const CardAnimation* k = KeyOfValue(*owner, loop.CardValues[static_cast<std::size_t>((i + offset) % m)]);
            if (!card || !k) continue;
            engine::Vector3 to = owner->GetCardPosition(*k);
            // Keeping the card's own depth preserves which card lies on top; otherwise it takes
            // the depth of the place it moves to.
            if (loop.FixedZOrder) to.z = card->CurrentPosition().z;
            engine::Tween::Move(card->GetGameObject(), to, loop.StepDuration);
            engine::Tween::Rotate(card->GetGameObject(), owner->GetCardRotation(*k), loop.StepDuration);
            engine::Tween::Scale(card->GetGameObject(), owner->GetCardScale(*k), loop.StepDuration);
        }
        co_await engine::WaitForSeconds{loop.StepDuration};
    }
}

float Project(const engine::Vector3& p, const engine::Vector3& axis)
{
    return engine::Vector3::Dot(p, axis);
}

// Sends a wave of full turns across the cards along FlipAxisDir. A turn takes half of Duration and
// starts up to half of Duration late, so the last card finishes when Duration is over.
engine::Routine Flip(ShapeDrawAnimation* owner, SubAnimationFlip flip)
{
    co_await engine::WaitForSeconds{owner->onDrawCompleteTimeOffset + flip.Delay};
    engine::Vector3 a = flip.FlipAxisDir;
    const float length = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    // A zero direction cannot be normalised and names no way for the wave to run.
    if (length <= 0.0f) co_return;
    a = a / length;
    CardList& cards = owner->cards;
    // Dead handles must go first: the sort and the front and back calls below use the cards
    // without a null check.
    std::erase_if(cards, [](const engine::Handle<CardView3D>& h) { return !h.Get(); });
    if (cards.empty()) co_return;
    engine::Camera* camera = engine::Camera::Main();
    // The reference point lies a screen size back against the direction, so distances of on-screen
    // cards grow along it. For (1, 0, 0) and a screen 1000 wide, x 300 gives 1300 and x 700 gives
    // 1700: the left card goes first.
    const engine::Vector3 origin{-a.x * static_cast<float>(engine::Screen::Width()),
                                 -a.y * static_cast<float>(engine::Screen::Height()), 0.0f};
    auto screenProjection = [&](CardView3D* card) {
        const engine::Vector3 s = camera ? camera->WorldToScreenPoint(card->CurrentPosition()) : card->CurrentPosition();
        return std::fabs(Project(s, a) - Project(origin, a));
    };
    std::stable_sort(cards.begin(), cards.end(), [&](const auto& x, const auto& y) {
        return screenProjection(x.Get()) < screenProjection(y.Get());
    });
    // The order comes from screen positions, but the delays are measured in world units from the
    // first card.
    const float p0 = Project(cards.front()->CurrentPosition(), a);
    const float span = std::fabs(Project(cards.back()->CurrentPosition(), a) - p0);
    // The direction turned by 90 degrees in the xy plane: (1, 0, 0) gives (0, 1, 0), so the cards
    // turn over the way the wave runs.
    const engine::Vector3 axis{-a.y, a.x, 0.0f};
    for (auto& handle : cards) {
        CardView3D* card = handle.Get();
        const float distance = std::fabs(Project(card->CurrentPosition(), a) - p0);
        engine::Tween::RotateAround(card->GetGameObject(), axis, 360.0f, flip.Duration * 0.5f)
            .SetDelay(ShapeDrawAnimation::FlipDelay(distance, span, flip.Duration));
    }
}

} // namespace

// The name becomes part of the asset's file name, as in ANIMATION_SHAPE_HEART.json, so the two
// must change together.
const char* AnimationTypeName(AnimationType type)
{
    switch (type) {
    case AnimationType::EXPLODE: return "EXPLODE";
    case AnimationType::SHAPE_HEART: return "SHAPE_HEART";
    case AnimationType::SHAPE_DIAMOND: return "SHAPE_DIAMOND";
    case AnimationType::SHAPE_SPADES: return "SHAPE_SPADES";
    case AnimationType::SHAPE_CLUBS: return "SHAPE_CLUBS";
    }
    return "EXPLODE";
}

BaseAnimation* BaseAnimation::Resource(AnimationType type)
{
    auto& loaded = Loaded();
    auto it = loaded.find(type);
    if (it != loaded.end()) return it->second.get();
    const std::string name = std::string("ANIMATION_") + AnimationTypeName(type);
    std::unique_ptr<BaseAnimation> animation;
    if (auto text = engine::Resources::LoadText(name + ".json")) {
        // With exceptions off, bad text parses to a discarded value. That is not an object, so
        // FromJson logs it and returns null, and the fallback below takes over.
        const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
        animation = FromJson(json, name);
    } else {
        engine::Log::Warning("win animation " + name + " not found");
    }
    // A missing asset falls back to a plain explosion so that the end sequence still runs.
    if (!animation) animation = std::make_unique<ExplodeAnimation>();
    // Taken before the move empties the pointer. The fallback is cached too, so a missing file is
    // looked up and warned about once.
    BaseAnimation* result = animation.get();
    loaded[type] = std::move(animation);
    return result;
}

float BaseAnimation::PlayAnimation(const CardList& cards, AnimationType type)
{
    BaseAnimation* animation = Resource(type);
    return animation ? animation->Play(cards) : 0.0f;
}

void BaseAnimation::HideCards(const std::vector<CardList>& stacks, AnimationType type)
{
    if (BaseAnimation* animation = Resource(type)) animation->HideCards(stacks);
}

// Pointers from Resource dangle afterwards, including those held by waiting effect routines.
void BaseAnimation::ResetForTests()
{
    Loaded().clear();
}

std::unique_ptr<BaseAnimation> BaseAnimation::FromJson(const nlohmann::json& json, const std::string& name)
{
    if (!json.is_object()) {
        engine::Log::Error("win animation " + name + " is not a JSON object");
        return nullptr;
    }
    std::unique_ptr<BaseAnimation> result;
    auto keys = json.find("cardAnimations");
    // The content decides the kind: an array of keyframes, even an empty one, makes a shape, and
    // any other object an explosion.
    if (keys != json.end() && keys->is_array()) {
        auto shape = std::make_unique<ShapeDrawAnimation>();
        for (const auto& k : *keys) {
            if (!k.is_object()) continue;
            CardAnimation key;
            key.time = Number(k, "time", 0.0f);
            key.duration = Number(k, "duration", 0.0f);
            key.cardPosition = Vector(k, "cardPosition");
            if (auto q = k.find("cardOrientation"); q != k.end() && q->is_object()) {
                // With w defaulting to 1, an empty orientation object means no rotation.
                key.cardOrientation = {Number(*q, "x", 0.0f), Number(*q, "y", 0.0f), Number(*q, "z", 0.0f), Number(*q, "w", 1.0f)};
            }
            key.cardScale = Number(k, "cardScale", 1.5f);
            shape->cardAnimations.push_back(key);
        }
        if (auto subs = json.find("subAnimations"); subs != json.end() && subs->is_array()) {
            for (const auto& s : *subs) {
                if (!s.is_object()) continue;
                SubAnimationBase entry;
                entry.Type = SubTypeOf(s.value("Type", nlohmann::json()));
                // Each settings block found is read whatever the Type is; Invoke later uses the
                // one that Type selects.
                if (auto p = s.find("pulse"); p != s.end() && p->is_object()) {
                    ReadTiming(*p, entry.pulse);
                    entry.pulse.Scale = Number(*p, "Scale", 1.0f);
                }
                if (auto p = s.find("shake"); p != s.end() && p->is_object()) {
                    ReadTiming(*p, entry.shake);
                    entry.shake.CardValues = Values(*p, "CardValues");
                    entry.shake.Ang = Number(*p, "Ang", 0.0f);
                }
                if (auto p = s.find("loop"); p != s.end() && p->is_object()) {
                    ReadTiming(*p, entry.loop);
                    entry.loop.CardValues = Values(*p, "CardValues");
                    entry.loop.FixedZOrder = p->value("FixedZOrder", false);
                    entry.loop.StepDuration = Number(*p, "StepDuration", 0.0f);
                }
                if (auto p = s.find("flip"); p != s.end() && p->is_object()) {
                    ReadTiming(*p, entry.flip);
                    entry.flip.FlipAxisDir = Vector(*p, "FlipAxisDir", {1.0f, 0.0f, 0.0f});
                }
                if (auto p = s.find("spring"); p != s.end() && p->is_object()) {
                    ReadTiming(*p, entry.spring);
                    entry.spring.CardValues = Values(*p, "CardValues");
                    entry.spring.Direction = Vector(*p, "Direction");
                }
                shape->subAnimations.push_back(std::move(entry));
            }
        }
        result = std::move(shape);
    } else {
        auto explode = std::make_unique<ExplodeAnimation>();
        explode->duration = Number(json, "duration", 1.0f);
        result = std::move(explode);
    }
    if (auto ease = json.find("moveType"); ease != json.end() && ease->is_string()) {
        result->moveType = engine::EaseFromName(ease->get<std::string>()).value_or(engine::Ease::Linear);
    }
    result->landscapeOffset = Vector(json, "landscapeOffset");
    return result;
}

// Card i flies 10 units outwards at i/n of a full circle, starting upwards and going
// counter-clockwise. With 52 cards, card 13 gets 90 degrees and the direction (-1, 0), straight
// left. A card that is gone still counts in n and leaves a gap.
float ExplodeAnimation::Play(const CardList& cards)
{
    SetInputs(cards, false);
    const int n = static_cast<int>(cards.size());
    for (int i = 0; i < n; ++i) {
        CardView3D* card = cards[static_cast<std::size_t>(i)].Get();
        if (!card) continue;
        const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(n) * 3.14159265f / 180.0f;
        const engine::Vector3 d{-std::sin(angle), std::cos(angle), 0.0f};
        engine::GameObject& object = card->GetGameObject();
        engine::Tween::Scale(object, {1.0f, 1.0f, 1.0f}, duration);
        engine::Tween::Move(object, card->CurrentPosition() + d * 10.0f, duration);
        // A whole number of 720 degree spins ends at the angle the card began with.
        const int r = engine::Random::Range(-1, 2);
        engine::Tween::RotateAroundLocal(object, {0.0f, 0.0f, 1.0f}, static_cast<float>(r) * 720.0f, duration);
    }
    StartOnHost(EnableInputsAfter(cards, duration));
    return duration;
}

// Landscape shrinks the layout before shifting it: x 4 with an offset of 2 gives 4 * 0.75 + 2 = 5.
// The front offset is added last so that it is not scaled.
engine::Vector3 ShapeDrawAnimation::GetCardPosition(const CardAnimation& k) const
{
    engine::Vector3 p = k.cardPosition;
    if (IsLandscape()) p = p * 0.75f + landscapeOffset;
    p.z += BoardLayout::frontScreenZOffset;
    return p;
}

engine::Vector3 ShapeDrawAnimation::GetCardRotation(const CardAnimation& k) const
{
    return k.cardOrientation.EulerAngles();
}

// Uses the same 0.75 as the positions, so the cards overlap in the same proportion: 1.5 becomes
// 1.125.
engine::Vector3 ShapeDrawAnimation::GetCardScale(const CardAnimation& k) const
{
    const float s = k.cardScale * (IsLandscape() ? 0.75f : 1.0f);
    return {s, s, s};
}

// Counts the steps that begin before the duration ends, so the last may run past it: 1 second in
// steps of 0.4 begins at 0, 0.4 and 0.8, which makes 3. The cap ends the count when a step is too
// small to advance t.
int ShapeDrawAnimation::LoopStepCount(float duration, float stepDuration)
{
    if (!(stepDuration > 0.0f)) return 0;
    int steps = 0;
    for (float t = 0.0f; t < duration && steps < 100000; t += stepDuration) ++steps;
    return steps;
}

// With a span of 6 and a duration of 2, a card at distance 3 waits 0.5 seconds and the last one 1.
// Cards with almost no span turn together, which also avoids dividing by zero.
float ShapeDrawAnimation::FlipDelay(float distance, float span, float duration)
{
    if (!(span > 1e-6f)) return 0.0f;
    return distance / span * duration * 0.5f;
}

float ShapeDrawAnimation::Play(const CardList& list)
{
    // Refuses before any input or tween is touched, so a caller that gets -1 can still do
    // something else with the cards.
    if (list.size() != cardAnimations.size()) return -1.0f;
    SetInputs(list, false);
    float end = 0.0f;
    for (std::size_t i = 0; i < list.size(); ++i) {
        CardView3D* card = list[i].Get();
        if (!card) continue;
        const CardAnimation& k = cardAnimations[i];
        engine::GameObject& object = card->GetGameObject();
        engine::Tween::Move(object, GetCardPosition(k), k.duration).SetDelay(k.time).SetEase(moveType);
        engine::Tween::Rotate(object, GetCardRotation(k), k.duration).SetDelay(k.time);
        engine::Tween::Scale(object, GetCardScale(k), k.duration).SetDelay(k.time);
        // The latest finish counts, not that of the last keyframe: finishes at 2 and 1.5 give 2,
        // and the method returns 2 + 3 = 5.
        end = std::max(end, k.time + k.duration);
    }
    // Both fields must be set before Invoke, as the effects read them through the owner.
    cards = list;
    onDrawCompleteTimeOffset = end;
    for (const SubAnimationBase& sub : subAnimations) sub.Invoke(*this);
    StartOnHost(EnableInputsAfter(list, end + postShapeAnimationDuration));
    return end + postShapeAnimationDuration;
}

// Gathers the stacks at the first keyframe, each card timed like the drawn card of the same index.
// Cards beyond the keyframes stay where they are.
void ShapeDrawAnimation::HideCards(const std::vector<CardList>& hiddenCardStacks)
{
    if (cardAnimations.empty()) return;
    engine::Vector3 target = GetCardPosition(cardAnimations[0]);
    // Takes back the front offset that GetCardPosition added, leaving the gathered cards at the
    // keyframe's own depth.
    target.z -= BoardLayout::frontScreenZOffset;
    for (const CardList& stack : hiddenCardStacks) {
        for (std::size_t i = 0; i < stack.size() && i < cardAnimations.size(); ++i) {
            CardView3D* card = stack[i].Get();
            if (!card) continue;
            const CardAnimation& k = cardAnimations[i];
            engine::Tween::Move(card->GetGameObject(), target, k.duration).SetDelay(k.time).SetEase(moveType);
        }
    }
}

// The routine gets its own copy of the settings, but a bare pointer to the owner, which must
// outlive it.
void SubAnimationBase::Invoke(ShapeDrawAnimation& owner) const
{
    switch (Type) {
    case SubAnimationType::PULSE: StartOnHost(Pulse(&owner, pulse)); break;
    case SubAnimationType::SPRING: StartOnHost(Spring(&owner, spring)); break;
    case SubAnimationType::SHAKE: StartOnHost(Shake(&owner, shake)); break;
    case SubAnimationType::LOOP: StartOnHost(Loop(&owner, loop)); break;
    case SubAnimationType::FLIP: StartOnHost(Flip(&owner, flip)); break;
    case SubAnimationType::BASE: break;
    }
}

} // namespace solitaire
