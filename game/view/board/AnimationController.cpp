/*
 * Runs the card tweens and remembers the current move and shake of each card by a key made from
 * its object id. A move first lifts the card to the front, tweens it there, and its completion
 * sets it down at the target. A new move or shake ends the earlier one of its kind before
 * starting. Flips and preview copies are not recorded, so HasMove and HasShake do not see them.
 */
#include "game/view/board/AnimationController.h"

#include "game/view/board/BoardLayout.h"
#include "game/view/board/CardManager.h"
#include "game/view/board/CardView3D.h"
#include "game/view/board/GameView.h"
#include "game/view/board/ScreenDarker.h"
#include "engine/core/GameObject.h"

#include <memory>

namespace solitaire {

namespace {
std::unique_ptr<AnimationController>& Slot()
{
    static std::unique_ptr<AnimationController> instance;
    return instance;
}

// Goes through the game view when there is one and the card has an id; otherwise, as with id -1,
// the card is positioned directly, with the front offset applied here.
void PlaceCard(CardView3D& card, int id, const engine::Vector3& position, bool front)
{
    if (GameView* view = GameView::Instance(); view && id >= 0) {
        view->UpdateCardPosition(id, position, front);
    } else {
        card.UpdatePosition(front ? GameView::FrontScreenPosition(position) : position);
    }
}
} // namespace

AnimationController& AnimationController::Instance()
{
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<AnimationController>();
    return *slot;
}

// Move and shake completions capture the controller, so no such tween may still be running when it
// is dropped.
void AnimationController::ResetForTests()
{
    Slot().reset();
}

std::uint64_t AnimationController::Key(const CardView3D& card)
{
    const engine::ObjectId id = card.GetObjectId();
    // Slot in the upper 32 bits, generation in the lower: slot 3, generation 7 gives 12884901895.
    // A later object in the same slot with another generation does not inherit the old entries.
    return (static_cast<std::uint64_t>(id.slot) << 32) | id.generation;
}

bool AnimationController::HasMove(const CardView3D& card) const
{
    return cardCancelableMoveAnimations.count(Key(card)) != 0;
}

bool AnimationController::HasShake(const CardView3D& card) const
{
    return cardCancelableShakeAnimations.count(Key(card)) != 0;
}

// Normally an unfinished move is completed first, so the new one starts from the old target. With
// ForceFullAnimation it is cancelled without completion and the card goes on from the position
// read before that.
void AnimationController::AnimateMoveCardToPosition(CardView3D& card, const engine::Vector3& position)
{
    const engine::Vector3 current = card.CurrentPosition();
    if (current == position) return;
    if (!ForceFullAnimation) StopMoveAnimation(card, true);
    const int id = CardManager::Instance() ? CardManager::Instance()->CardID(&card) : -1;
    // Read again, because completing the earlier move may just have placed the card elsewhere.
    const engine::Vector3 from = card.CurrentPosition();
    // The smaller z holds for the whole trip: from 2 to 5 the card travels at 2 plus the front
    // offset, and takes 5 only on completion.
    const float z = position.z < from.z ? position.z : from.z;
    if (ForceFullAnimation) StopMoveAnimation(card, false);
    PlaceCard(card, id, {from.x, from.y, z}, true);
    const std::uint64_t key = Key(card);
    engine::Handle<CardView3D> handle(&card);
    engine::TweenHandle tween =
        engine::Tween::Move(card.GetGameObject(), {position.x, position.y, z + BoardLayout::frontScreenZOffset},
                            cardMoveDuration)
            .SetEase(engine::Ease::OutQuad);
    const engine::TweenId tweenId = tween.Id();
    tween.OnComplete([this, key, tweenId, handle, id, position] {
        auto it = cardCancelableMoveAnimations.find(key);
        // Erases only its own entry; by now a newer move may be stored under the same key.
        if (it != cardCancelableMoveAnimations.end() && it->second == tweenId) cardCancelableMoveAnimations.erase(it);
        if (CardView3D* view = handle.Get()) PlaceCard(*view, id, position, false);
    });
    cardCancelableMoveAnimations[key] = tweenId;
}

void AnimationController::StopMoveAnimation(CardView3D& card, bool forceOnComplete)
{
    auto it = cardCancelableMoveAnimations.find(Key(card));
    if (it == cardCancelableMoveAnimations.end()) return;
    const engine::TweenId id = it->second;
    // Erased before cancelling, so a completion that runs finds no entry and only places the card.
    cardCancelableMoveAnimations.erase(it);
    engine::Tween::Cancel(id, forceOnComplete);
}

// Face down is 0 degrees about y, face up 180. A running shake is ended first so that the visual
// is back at rest before the card turns.
void AnimationController::AnimateCardFlipToOrientation(CardView3D& card, bool isFacedDown)
{
    StopShakeAnimation(card);
    engine::Tween::Rotate(card.GetGameObject(), {0.0f, isFacedDown ? 0.0f : 180.0f, 0.0f}, cardFlipDuration);
}

void AnimationController::StopShakeAnimation(CardView3D& card)
{
    auto it = cardCancelableShakeAnimations.find(Key(card));
    if (it == cardCancelableShakeAnimations.end()) return;
    const engine::TweenId id = it->second;
    // The completion restores the visual and forgets the entry; drop it here as well in case the
    // tween already ended without running it.
    engine::Tween::Cancel(id, true);
    // Erased by key, not through the iterator, which the completion may already have invalidated.
    cardCancelableShakeAnimations.erase(Key(card));
}

void AnimationController::AnimateShake(CardView3D& card)
{
    engine::GameObject* visual = card.Visual();
    if (!visual) return;
    const std::uint64_t key = Key(card);
    // Must come before the rest rotation is read, or a tilted pose would be saved as the rest pose
    // and restored at the end.
    if (cardCancelableShakeAnimations.count(key)) StopShakeAnimation(card);
    const engine::Quaternion rest = visual->GetTransform().LocalRotation();
    const engine::Vector3 euler = visual->GetTransform().LocalEulerAngles();
    engine::Handle<engine::GameObject> visualHandle(visual);
    engine::TweenHandle tween =
        engine::Tween::Rotate(*visual, {euler.x, euler.y, euler.z + cardShakeAngle}, cardShakeDuration)
            .SetEase(engine::Ease::Shake)
            .SetLoops(2);
    tween.OnComplete([this, key, rest, visualHandle] {
        if (engine::GameObject* v = visualHandle.Get()) v->GetTransform().SetLocalRotation(rest);
        cardCancelableShakeAnimations.erase(key);
    });
    cardCancelableShakeAnimations[key] = tween.Id();
}

// The screen darkens at once while the copy waits 0.5 s, travels 0.5 s and fades 0.5 s, so the
// callback comes after about 1.5 s. If the copy is gone on arrival, the fade is skipped and the
// callback runs immediately.
void AnimationController::AnimatePreviewMoveCardToPosition(CardView3D& copy, const engine::Vector3& position,
                                                            std::function<void(bool)> callback)
{
    if (ScreenDarker* darker = ScreenDarker::Instance()) darker->Appear(previewScreenDarkerFadeDuration);
    engine::Handle<engine::GameObject> object(&copy.GetGameObject());
    engine::Tween::Move(copy.GetGameObject(), GameView::FrontScreenPosition(position), cardPreviewMoveDuration)
        .SetEase(engine::Ease::OutQuad)
        .SetDelay(cardPreviewMoveDuration)
        .OnComplete([object, callback] {
            if (ScreenDarker* darker = ScreenDarker::Instance()) darker->Disappear(previewScreenDarkerFadeDuration);
            engine::GameObject* target = object.Get();
            if (!target) {
                if (callback) callback(true);
                return;
            }
            engine::Tween::Alpha(*target, 0.0f, previewScreenDarkerFadeDuration).OnComplete([object, callback] {
                engine::Destroy(object.Get());
                if (callback) callback(true);
            });
        });
}

void AnimationController::StopAllAnimations(CardView3D& card)
{
    StopShakeAnimation(card);
    engine::Tween::Cancel(card.GetGameObject(), false);
    // The cancelled move never runs its completion, so its entry is removed by hand. The card is
    // not set down at its target either; the caller has to place it.
    cardCancelableMoveAnimations.erase(Key(card));
}

} // namespace solitaire
