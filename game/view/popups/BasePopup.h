#pragma once

// The pieces every popup shares: the popup base, the entrance and exit animations with their
// input blocker, and the dimmer behind all popups. Popups are opened only through the screen
// manager, which keeps the stack of open popups.

#include "korvet/core/modules/SceneSingleton.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

#include <cstdint>
#include <functional>
#include <map>

namespace engine {
class CanvasGroup;
class GameObject;
}

namespace solitaire {

enum class PopupAnimationType : std::int32_t { SWIPE_LEFT = 0, SWIPE_TOP = 1, SWIPE_RIGHT = 2, SWIPE_BOTTOM = 3, FADE = 4, POP = 5 };

class BasePopup : public engine::Component {
public:
    engine::Handle<engine::CanvasGroup> canvasGroup;
    PopupAnimationType appearAnimType = PopupAnimationType::POP;
    PopupAnimationType disappearAnimType = PopupAnimationType::POP;

    void Prepare(); // takes the popup's canvas group (added when missing)
    // Joins the stack of open popups and holds the dimmer through the entrance.
    virtual void Appear();
    // Leaves the stack by identity, closing the popups opened over it first, and plays the exit.
    // A second call, or one for a popup that never appeared, does nothing.
    virtual void Disappear();
    virtual void OnBackButtonPressed() = 0;
    bool HasAppeared() const { return appeared; }
    bool HasDisappeared() const { return disappeared; }

protected:
    void Start() override; // Prepare, then Appear (popups with their own start-up override it)
    void OnDestroy() override;
    void ShowSelf(std::function<void()> callback = {});
    void HideSelf();

private:
    bool appeared = false;
    bool disappeared = false;
};

class PopupAnimationController {
public:
    static constexpr float swipeDuration = 0.2f;
    static constexpr float fadeDuration = 0.2f;
    static constexpr float popDuration = 0.2f;

    static PopupAnimationController& Instance();
    static void ResetForTests();

    void ShowPopup(BasePopup& popup, PopupAnimationType type, std::function<void()> callback);
    void HidePopup(BasePopup& popup, PopupAnimationType type);
    bool isAnimating() const { return static_cast<bool>(PopupAnimationScreenBlocker); }

private:
    void BlockScreen(BasePopup& popup);
    void UnblockScreen();
    engine::Handle<engine::GameObject> PopupAnimationScreenBlocker;
    std::map<std::uint64_t, std::function<void()>> completeAnimationCallback;
};

// The dimmer behind the popups: shown while at least one popup holds it; a tap on it is the back
// key of the top popup. The count never goes below zero.
class PopupBackground : public korvet::SceneSingleton<PopupBackground> {
public:
    float fadeDuration = 0.2f;
    engine::Event<> BackgroundPressed;
    void Appear();
    void Disappear();
    int PopupCount() const { return popupCount; }

protected:
    void OnSingletonReady() override;

private:
    void OnBackgroundPressed();
    engine::Handle<engine::CanvasGroup> canvasGroup;
    int popupCount = 0;
};

} // namespace solitaire
