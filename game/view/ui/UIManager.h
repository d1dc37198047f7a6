#pragma once

// The game scene's screen manager: the HUD and table background of each orientation, the popup
// canvas with the stack of open popups, popups opened by type, the back key, the board theme and
// the time-and-moves setting on screen, and layout answers (canvas ratios, the table's bottom
// limit). A scene singleton; main thread only.

#include "game/logic/ports/IScreenManager.h"
#include "korvet/core/modules/SceneSingleton.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {
class Canvas;
class Image;
class Transform;
enum class ScreenOrientation;
}

namespace solitaire {

class BackgroundView;

class BasePopup;
class HUDManager;

class UIManager : public korvet::SceneSingleton<UIManager>, public IScreenManager {
public:
    engine::Handle<BackgroundView> backgroundImagePortrait;   // the table's picture per orientation
    engine::Handle<BackgroundView> backgroundImageLandscape;
    engine::Handle<HUDManager> portraitHUD;
    engine::Handle<HUDManager> landscapeHUD;
    engine::Handle<HUDManager> currentHUD;
    engine::Handle<engine::Canvas> PopupCanvas;

    // ---- IScreenManager ---------------------------------------------------------------------------
    void InitializeHUD(bool isDailyChallenge) override;
    void SetHUDInteractable(bool interactable) override;
    void DisplayVegasInformationDialog() override;
    void DisplayNotificationPopup(NotificationType type) override;
    bool DisplayPopup(PopupType type, bool shouldCloseOthers) override;
    std::function<void()> DisplaySettingsPopup(const SettingsPopupSetup& setup) override;
    void ShareTopPopupImage() override;   // the top popup's share picture (else the screen) to the share sheet
    // The cross-promotion mini store of the scene; nothing without one.
    void OpenMiniStore(const std::string& locationName, bool ignoreTimeScale) override;
    engine::Event<>* MiniStoreClosed() override;
    engine::Component* RoutineHost() override { return this; }

    // ---- Popups -----------------------------------------------------------------------------------
    // Creates the popup of the type from the orientation's template (over the top popup, or on the
    // canvas after closing every other); null when a popup of the same class is on top or the
    // type has no template.
    BasePopup* OpenPopup(PopupType type, bool shouldCloseOthers);
    // A popup larger than the popup canvas (less a margin on each side) is scaled down to fit.
    static constexpr float popupMargin = 0.02f;
    void FitToCanvas(BasePopup& popup) const;
    void PushPopup(BasePopup& popup);   // from the popup's Appear
    // From the popup's Disappear: the popups opened over it close first, then it leaves by identity.
    void RemovePopup(BasePopup& popup);
    BasePopup* TopPopup() const;        // null when none is open
    int PopupCount() const;
    engine::Transform* PopupCanvasTransform() const;
    void OnBackButtonPressedEventHandler();
    void DisplayHintMagicInformationDialog(bool fromHints);

    // ---- Screen -----------------------------------------------------------------------------------
    void SelectOrientation(engine::ScreenOrientation deviceOrientation);
    void SetActiveTimeAndMoveUI(SettingsItem item, bool active);
    void UpdateTheme(SettingsItem item, int themeID);
    // Canvas units per screen pixel of the shown HUD canvas (dividing a canvas length by it gives
    // pixels); 1 without a canvas or screen.
    static float ScreenToCanvasHeightRatio();
    static float ScreenToCanvasWidthRatio();
    engine::Vector3 BottomViewWorldPosition();

protected:
    void OnSingletonReady() override;
    void Start() override;
    void OnDestruction() override;

private:
    void Prune();
    std::vector<engine::Handle<BasePopup>> Popups;
    engine::EventToken backToken = 0, dimmerToken = 0, timeMovesToken = 0, themeToken = 0;
};

} // namespace solitaire
