#pragma once

#include "game/logic/flow/PopupType.h"
#include "game/logic/settings/SettingsItem.h"
#include "engine/core/Event.h"

#include <functional>
#include <map>
#include <string>

namespace engine {
class Component;
}

namespace solitaire {

class SettingsModel;
using SwitchFieldChangeEvent = engine::Event<SettingsItem, int>;

// What the settings screen is built from: its close event, the action of every row, the change
// events of the toggle rows and of the theme rows, and the model the rows show.
struct SettingsPopupSetup {
    engine::Event<>* closeEvent = nullptr;
    std::map<SettingsItem, std::function<void()>> actions;
    std::map<SettingsItem, ToggleFieldChangeEvent*> toggleEvents;
    std::map<SettingsItem, SwitchFieldChangeEvent*> switchEvents;
    SettingsModel* model = nullptr;
};

// What the game logic asks of the game scene's screen manager: the HUD, popups, the notices it
// owns, the cross-promotion mini store and sharing. Implemented by the screen manager.
class IScreenManager {
public:
    virtual ~IScreenManager() = default;

    virtual void InitializeHUD(bool isDailyChallenge) = 0; // both HUDs for a new or restored game; interactable
    virtual void SetHUDInteractable(bool interactable) = 0;
    virtual void DisplayVegasInformationDialog() = 0;
    virtual void DisplayNotificationPopup(NotificationType type) = 0;
    // Opens the popup and initialises its own component as the type needs (the blocked-game
    // popup, the rules text, the privacy panel); false when no popup was created (one of the same
    // kind is already on top).
    virtual bool DisplayPopup(PopupType type, bool shouldCloseOthers) = 0;
    // Opens the settings screen; returns the action that hides it again.
    virtual std::function<void()> DisplaySettingsPopup(const SettingsPopupSetup& setup) = 0;
    virtual void ShareTopPopupImage() = 0; // the share image of the popup on top, to the share sheet

    virtual void OpenMiniStore(const std::string& locationName, bool ignoreTimeScale) = 0;
    virtual engine::Event<>* MiniStoreClosed() = 0; // raised each time the mini store closes; null without one

    virtual engine::Component* RoutineHost() = 0; // the manager's scene object; null without one
};

} // namespace solitaire
