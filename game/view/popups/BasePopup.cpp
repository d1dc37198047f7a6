/*
 * Opens and closes popups in three cooperating layers. A popup's Appear and Disappear register it
 * with the UIManager stack, ShowSelf and HideSelf hand it to the shared animation controller, and
 * the controller takes or releases the dimmer, blocks input while a tween runs and destroys the
 * popup after its exit. The dimmer counts its holders, so each popup that takes it must release it
 * exactly once; the appeared and disappeared flags guard that balance.
 */
#include "game/view/popups/BasePopup.h"

#include "korvet/crosspromo/FeaturedIcon.h"
#include "game/view/ui/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <memory>

namespace solitaire {

namespace {
// Packs the object's identity into one map key, slot in the high half and generation in the low
// half: slot 2, generation 5 gives 0x0000000200000005. An object that reuses the slot under
// another generation gets a different key, so it cannot pick up an old callback.
std::uint64_t KeyOf(const engine::Object& object)
{
    const engine::ObjectId id = object.GetObjectId();
    return (static_cast<std::uint64_t>(id.slot) << 32) | id.generation;
}

std::unique_ptr<PopupAnimationController>& ControllerSlot()
{
    static std::unique_ptr<PopupAnimationController> instance;
    return instance;
}

// Distance a swipe has to travel to clear the parent. It is zero when the popup has no
// RectTransform.
engine::Vector2 ParentSize(BasePopup& popup)
{
    auto* rect = dynamic_cast<engine::RectTransform*>(&popup.GetTransform());
    return rect ? rect->ParentRect().Size() : engine::Vector2{};
}
} // namespace

// ---- BasePopup --------------------------------------------------------------------------------------

void BasePopup::Prepare()
{
    engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
    if (!group) group = &GetGameObject().AddComponent<engine::CanvasGroup>();
    canvasGroup = group;
}

void BasePopup::Start()
{
    Prepare();
    Appear();
}

void BasePopup::Appear()
{
    // The flag is set before the calls below, so a repeated or nested call cannot push the popup
    // twice.
    if (appeared) return;
    appeared = true;
    korvet::UiCrossPromoBannerController::EnableHandlerIfPresent(false);
    if (UIManager* ui = UIManager::Instance()) ui->PushPopup(*this);
}

// Handles the stack and the banner only; derived popups call HideSelf themselves to play the exit
// and release the dimmer.
void BasePopup::Disappear()
{
    if (!appeared || disappeared) return;
    disappeared = true;
    UIManager* ui = UIManager::Instance();
    if (ui) ui->RemovePopup(*this);
    // The banner returns only with the last popup: closing one of two leaves a count of 1 and
    // keeps it off. Without a UIManager it is switched back on at once.
    if (!ui || ui->PopupCount() == 0) korvet::UiCrossPromoBannerController::EnableHandlerIfPresent(true);
}

void BasePopup::ShowSelf(std::function<void()> callback)
{
    PopupAnimationController::Instance().ShowPopup(*this, appearAnimType, std::move(callback));
}

void BasePopup::HideSelf()
{
    PopupAnimationController::Instance().HidePopup(*this, disappearAnimType);
}

void BasePopup::OnDestroy()
{
    // A popup destroyed without its exit (with its parent, or with the scene) must not leave a
    // dead entry on the stack nor hold the dimmer.
    if (appeared && !disappeared) {
        disappeared = true;
        if (UIManager* ui = UIManager::Instance()) ui->RemovePopup(*this);
        if (PopupBackground* dimmer = PopupBackground::Instance()) dimmer->Disappear();
    }
}

// ---- PopupAnimationController -------------------------------------------------------------------------

PopupAnimationController& PopupAnimationController::Instance()
{
    auto& slot = ControllerSlot();
    if (!slot) slot = std::make_unique<PopupAnimationController>();
    return *slot;
}

// Drops the controller with its pending callbacks; the next Instance call makes a new one.
void PopupAnimationController::ResetForTests()
{
    ControllerSlot().reset();
}

// Takes the dimmer, puts the popup in its starting pose and tweens it to its resting one. The
// callback waits in the map under the popup's key until the tween completes.
void PopupAnimationController::ShowPopup(BasePopup& popup, PopupAnimationType type, std::function<void()> callback)
{
    if (PopupBackground* dimmer = PopupBackground::Instance()) dimmer->Appear();
    const std::uint64_t key = KeyOf(popup);
    if (callback) completeAnimationCallback[key] = std::move(callback);
    auto* rect = dynamic_cast<engine::RectTransform*>(&popup.GetTransform());
    engine::TweenHandle tween;
    switch (type) {
    case PopupAnimationType::SWIPE_LEFT:
    case PopupAnimationType::SWIPE_TOP:
    case PopupAnimationType::SWIPE_RIGHT:
    case PopupAnimationType::SWIPE_BOTTOM: {
        if (!rect) return;
        // Indexed by the enum value, so SWIPE_LEFT to SWIPE_BOTTOM must stay 0 to 3. The name
        // gives the direction of travel: with a parent 1080 wide, SWIPE_LEFT starts at x = 1080
        // and moves left to 0.
        static constexpr float dx[4] = {1.0f, 0.0f, -1.0f, 0.0f};
        static constexpr float dy[4] = {0.0f, -1.0f, 0.0f, 1.0f};
        const int i = static_cast<int>(type);
        const engine::Vector2 size = ParentSize(popup);
        rect->SetAnchoredPosition({dx[i] * size.x, dy[i] * size.y});
        BlockScreen(popup);
        tween = engine::Tween::MoveAnchored(*rect, {0.0f, 0.0f}, swipeDuration);
        break;
    }
    case PopupAnimationType::FADE: {
        engine::CanvasGroup* group = popup.canvasGroup.Get();
        if (!group) return;
        BlockScreen(popup);
        tween = engine::Tween::Alpha(*group, 1.0f, fadeDuration);
        break;
    }
    case PopupAnimationType::POP: {
        // The scale is read before it is zeroed, so a popup designed at another size than 1 grows
        // back to its own.
        const engine::Vector3 scale = popup.GetTransform().LocalScale();
        popup.GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
        BlockScreen(popup);
        tween = engine::Tween::Scale(popup.GetGameObject(), scale, popDuration);
        break;
    }
    default: return;
    }
    tween.OnComplete([this, key] {
        auto it = completeAnimationCallback.find(key);
        if (it != completeAnimationCallback.end()) {
            // The callback is moved out and its entry erased before it runs, so it may open or
            // close popups, which change this map, without invalidating the iterator.
            auto action = std::move(it->second);
            completeAnimationCallback.erase(it);
            if (action) action();
        }
        UnblockScreen();
    });
}

void PopupAnimationController::HidePopup(BasePopup& popup, PopupAnimationType type)
{
    if (PopupBackground* dimmer = PopupBackground::Instance()) dimmer->Disappear();
    // Stops an entrance still under way so that two tweens do not drive the same popup, then drops
    // its callback if one is left.
    engine::Tween::Cancel(popup.GetGameObject(), true);
    completeAnimationCallback.erase(KeyOf(popup));
    auto* rect = dynamic_cast<engine::RectTransform*>(&popup.GetTransform());
    // A handle rather than a pointer, because the object may be gone before the tween ends.
    engine::Handle<engine::GameObject> object(&popup.GetGameObject());
    auto finish = [this, object] {
        engine::Destroy(object.Get());
        UnblockScreen();
    };
    switch (type) {
    case PopupAnimationType::SWIPE_LEFT:
    case PopupAnimationType::SWIPE_TOP:
    case PopupAnimationType::SWIPE_RIGHT:
    case PopupAnimationType::SWIPE_BOTTOM: {
        if (!rect) break;
        // The signs are the reverse of the entrance table, so the popup leaves in the direction it
        // came: SWIPE_LEFT with a width of 1080 ends at x = -1080.
        static constexpr float dx[4] = {-1.0f, 0.0f, 1.0f, 0.0f};
        static constexpr float dy[4] = {0.0f, 1.0f, 0.0f, -1.0f};
        const int i = static_cast<int>(type);
        const engine::Vector2 size = ParentSize(popup);
        BlockScreen(popup);
        engine::Tween::MoveAnchored(*rect, {dx[i] * size.x, dy[i] * size.y}, swipeDuration).OnComplete(finish);
        return;
    }
    case PopupAnimationType::FADE:
        if (engine::CanvasGroup* group = popup.canvasGroup.Get()) {
            BlockScreen(popup);
            engine::Tween::Alpha(*group, 0.0f, fadeDuration).OnComplete(finish);
            return;
        }
        break;
    case PopupAnimationType::POP:
        BlockScreen(popup);
        engine::Tween::Scale(popup.GetGameObject(), {0.0f, 0.0f, 0.0f}, popDuration).OnComplete(finish);
        return;
    default: break;
    }
    // Reached when there is nothing to animate: the popup goes at once, without a blocker.
    engine::Destroy(&popup.GetGameObject());
}

void PopupAnimationController::BlockScreen(BasePopup& popup)
{
    // One blocker serves all animations; while it exists, a second request keeps it.
    if (PopupAnimationScreenBlocker) return;
    UIManager* ui = UIManager::Instance();
    // Over the whole screen, not only the safe area the popups open in.
    engine::Canvas* popupCanvas = ui ? ui->PopupCanvas.Get() : nullptr;
    engine::Transform* canvas = popupCanvas ? &popupCanvas->GetTransform() : nullptr;
    if (!canvas) return;
    engine::GameObject& blocker = engine::CreateUiObject(popup.GetName(), canvas);
    engine::EnsureRectTransform(blocker).Stretch();
    blocker.AddComponent<engine::Image>().color = engine::Color::Clear();
    PopupAnimationScreenBlocker = &blocker;
}

void PopupAnimationController::UnblockScreen()
{
    engine::Destroy(PopupAnimationScreenBlocker.Get());
    // Resetting the handle makes isAnimating false immediately and lets the next BlockScreen
    // create a new blocker.
    PopupAnimationScreenBlocker.Reset();
}

// ---- PopupBackground -----------------------------------------------------------------------------------

void PopupBackground::OnSingletonReady()
{
    engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
    if (!group) group = &GetGameObject().AddComponent<engine::CanvasGroup>();
    canvasGroup = group;
    if (auto* button = GetComponent<engine::Button>()) button->onClick.Add(this, &PopupBackground::OnBackgroundPressed);
    GetGameObject().SetActive(false);
}

void PopupBackground::Appear()
{
    engine::CanvasGroup* group = canvasGroup.Get();
    // Only the first holder fades the dimmer in; later ones just raise the count. The cancel stops
    // a fade-out in progress, whose completion would otherwise deactivate the dimmer under the new
    // popup.
    if (popupCount == 0) {
        engine::Tween::Cancel(GetGameObject(), false);
        GetGameObject().SetActive(true);
        if (group) engine::Tween::Alpha(*group, 1.0f, fadeDuration);
    }
    ++popupCount;
}

void PopupBackground::Disappear()
{
    if (popupCount <= 0) return;
    --popupCount;
    if (popupCount != 0) return;
    engine::CanvasGroup* group = canvasGroup.Get();
    engine::Handle<engine::GameObject> self(&GetGameObject());
    if (!group) {
        GetGameObject().SetActive(false);
        return;
    }
    // The object stays active until the fade ends, then switches itself off if it still exists.
    engine::Tween::Alpha(*group, 0.0f, fadeDuration).OnComplete([self] {
        if (auto* object = self.Get()) object->SetActive(false);
    });
}

void PopupBackground::OnBackgroundPressed()
{
    // During the fade-out the dimmer can still be tapped although the count is already 0; such a
    // tap is ignored.
    if (popupCount > 0) BackgroundPressed.Invoke();
}

} // namespace solitaire
