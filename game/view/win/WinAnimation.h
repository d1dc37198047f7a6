#pragma once

// The win animations: a shape drawn with the 13 cards of one suit (with small follow-up effects
// once it is complete) and the explosion of every card. Each is a configuration asset
// "ANIMATION_<type>" loaded once and kept; the shape keeps the cards and end time of its last play.

#include "engine/core/Handle.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace solitaire {

class CardView3D;
class ShapeDrawAnimation;
using CardList = std::vector<engine::Handle<CardView3D>>;

enum class AnimationType : std::int32_t {
    EXPLODE = 0,
    SHAPE_HEART = 1,
    SHAPE_DIAMOND = 2,
    SHAPE_SPADES = 3,
    SHAPE_CLUBS = 4,
};
const char* AnimationTypeName(AnimationType type);

class BaseAnimation {
public:
    virtual ~BaseAnimation() = default;
    engine::Ease moveType = engine::Ease::Linear;
    engine::Vector3 landscapeOffset;

    // Starts the animation; the seconds the caller waits before its next step.
    virtual float Play(const CardList& cards) = 0;
    virtual void HideCards(const std::vector<CardList>& /*hiddenCardStacks*/) {}

    // The asset of the type, loaded on first use and kept; null when missing or unreadable.
    static BaseAnimation* Resource(AnimationType type);
    static float PlayAnimation(const CardList& cards, AnimationType type);    // 0 without an asset
    static void HideCards(const std::vector<CardList>& stacks, AnimationType type);
    // Reads an asset's JSON; null (logged) when it is not a known animation.
    static std::unique_ptr<BaseAnimation> FromJson(const nlohmann::json& json, const std::string& name);
    static void ResetForTests();
};

class ExplodeAnimation : public BaseAnimation {
public:
    float duration = 1.0f;
    float Play(const CardList& cards) override;
};

struct CardAnimation {
    float time = 0.0f;
    float duration = 0.0f;
    engine::Vector3 cardPosition;
    engine::Quaternion cardOrientation = engine::Quaternion::Identity();
    float cardScale = 1.5f;
};

enum class SubAnimationType : std::int32_t { BASE = 0, PULSE = 1, SPRING = 2, SHAKE = 3, LOOP = 4, FLIP = 5 };

struct ASubAnimation {
    float Delay = 0.0f;
    float Duration = 0.0f;
};
struct SubAnimationPulse : ASubAnimation { float Scale = 1.0f; };
struct SubAnimationShake : ASubAnimation { std::vector<int> CardValues; float Ang = 0.0f; };
struct SubAnimationLoop : ASubAnimation { std::vector<int> CardValues; bool FixedZOrder = false; float StepDuration = 0.0f; };
struct SubAnimationFlip : ASubAnimation { engine::Vector3 FlipAxisDir{1.0f, 0.0f, 0.0f}; };
struct SubAnimationSpring : ASubAnimation { std::vector<int> CardValues; engine::Vector3 Direction; };

struct SubAnimationBase {
    SubAnimationType Type = SubAnimationType::BASE;
    SubAnimationPulse pulse;
    SubAnimationShake shake;
    SubAnimationLoop loop;
    SubAnimationFlip flip;
    SubAnimationSpring spring;
    void Invoke(ShapeDrawAnimation& owner) const; // starts the chosen effect's routine
};

class ShapeDrawAnimation : public BaseAnimation {
public:
    static constexpr float postShapeAnimationDuration = 3.0f;
    std::vector<CardAnimation> cardAnimations;
    std::vector<SubAnimationBase> subAnimations;
    CardList cards;                      // of the last play
    float onDrawCompleteTimeOffset = 0.0f;

    float Play(const CardList& list) override; // -1 when the card count differs from the keyframes
    void HideCards(const std::vector<CardList>& hiddenCardStacks) override;

    engine::Vector3 GetCardPosition(const CardAnimation& k) const;   // landscape-adjusted, 50 nearer
    engine::Vector3 GetCardRotation(const CardAnimation& k) const;
    engine::Vector3 GetCardScale(const CardAnimation& k) const;

    // Per-step timings of the effects, kept apart so that they can be checked headless.
    // The loop's step count for a duration (none for a step of zero or less).
    static int LoopStepCount(float duration, float stepDuration);
    // The flip wave's delay of a card at `distance` from the first of a `span` long row.
    static float FlipDelay(float distance, float span, float duration);
};

} // namespace solitaire
