#pragma once

// The tweens of single cards during play: the move to a place in a pile, the turn face up or
// down, the shake of a card that may not move, and the travelling copies of a hint preview. Keeps
// each card's running move and shake so that a new request can finish or stop the old one.
// A process-wide singleton; main thread only.

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <map>

namespace solitaire {

class CardView3D;

class AnimationController {
public:
    static constexpr float cardMoveDuration = 0.35f;
    static constexpr float cardFlipDuration = 0.175f;
    static constexpr float cardShakeAngle = 9.0f;
    static constexpr float cardShakeDuration = 0.2f;
    static constexpr float cardPreviewMoveDuration = 0.5f;
    static constexpr float previewScreenDarkerFadeDuration = 0.5f;

    static AnimationController& Instance();
    static void ResetForTests();

    bool ForceFullAnimation = false; // the automatic finish: moves in flight are not completed

    void AnimateMoveCardToPosition(CardView3D& card, const engine::Vector3& position);
    void StopMoveAnimation(CardView3D& card, bool forceOnComplete);
    void AnimateCardFlipToOrientation(CardView3D& card, bool isFacedDown);
    void StopShakeAnimation(CardView3D& card);
    void AnimateShake(CardView3D& card);
    // The copy waits, travels to 50 units in front of `position`, fades and is destroyed; then
    // callback(true).
    void AnimatePreviewMoveCardToPosition(CardView3D& copy, const engine::Vector3& position,
                                          std::function<void(bool)> callback);
    // Stops every tween of the card's object without completion and forgets its move; a running
    // shake of its visual is completed, so the card is never left tilted.
    void StopAllAnimations(CardView3D& card);

    bool HasMove(const CardView3D& card) const;
    bool HasShake(const CardView3D& card) const;

private:
    static std::uint64_t Key(const CardView3D& card);
    std::map<std::uint64_t, engine::TweenId> cardCancelableMoveAnimations;
    std::map<std::uint64_t, engine::TweenId> cardCancelableShakeAnimations;
};

} // namespace solitaire
