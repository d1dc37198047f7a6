#pragma once

// The frame around the table: a top bar with the score, time and move lines, and a ribbon of
// buttons (settings, new game, magic move, hint, undo). One per orientation; the screen manager
// shows the current one.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "korvet/crosspromo/CrossPromoServices.h"
#include "korvet/crosspromo/CrossPromoTypes.h"

#include <string>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}

namespace solitaire {

class HUDButtonsNormal : public engine::Component {
public:
    float HUDSize = 110.0f; // canvas units
    static constexpr float bannerOffsetRatio = 1.1f;
    bool isPortrait = false;
    engine::Handle<engine::Image> Background;
    engine::Handle<engine::Button> settingsButton, newGameButton, jokerButton, hintButton, undoButton;

    // Stores the orientation and sizes the ribbon; when the library's second start-up notification
    // is still to come, sizes it again once it is raised (one pending subscription at most).
    void Initialize(bool portrait);
    void AsyncInitialize();
    // Sizes the ribbon above the footer banner and the bottom notch (pixels turned into canvas units).
    void ResizeHUD();
    void SetInteractable(bool interactable);
    void UpdateTheme(int themeID);
    void OnMoveCountChanged(int moveCount, bool undoAvailable);
    bool Back() { return false; }
    static void UpdateButtonInteractableStatus(engine::Button& button, bool interactable);
    // The ribbon height in canvas units for a footer of `footerPixels` and a notch of
    // `notchPixels`, at `pixelsToCanvas` canvas units per pixel.
    static float PortraitRibbonHeight(float hudSize, float footerPixels, float notchPixels, float pixelsToCanvas);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void RegisterUIEvents();
    void DropAsyncSubscription();
    engine::EventToken moveToken = 0;
    engine::EventToken asyncToken = 0;
    engine::EventToken adsToken = 0;
};

class HUDManager : public engine::Component, public korvet::ICrossPromoLocationDefiner {
public:
    // Keeps the footer banner hidden while the mini store opened from this HUD is open.
    const korvet::AdVisibilityBan MoreGameVisibilityBan{"MoreGames panel"};
    bool valueInline = false;
    engine::Color topHUDValueColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color topHUDHeaderColor{0.85f, 0.92f, 0.85f, 1.0f};
    int topHUDValueSize = 40;
    int topHUDHeaderSize = 50;
    static constexpr const char* LINE_FORMAT =
        "<color=#{0}><size={1}>{5}</size></color>{6}<color=#{2}><size={3}>{4}</size></color>";
    engine::Handle<engine::RectTransform> topHUD; // the top bar
    engine::Handle<engine::Text> scoreUI, timeUI, movesUI;
    engine::Handle<engine::Button> miniStoreButton;   // opens the mini store; carries the featured icon
    engine::Handle<HUDButtonsNormal> HUDNormal;
    engine::Handle<HUDButtonsNormal> HUDDailyChallenge; // optional: the ribbon of dated games
    engine::Handle<HUDButtonsNormal> CurrentHUDButtonsRibbon;

    void Init(bool isDailyChallenge, bool isPortraitHUD);
    void SetInteractable(bool interactable);
    void SetActiveTimeAndMoveUI(bool active);
    void UpdateTheme(int themeID);
    bool OnBackButtonPressed();

    // One line of the top bar.
    static std::string FormatLine(const engine::Color& headerColor, int headerSize, const engine::Color& valueColor,
                                  int valueSize, const std::string& value, const std::string& label, bool valueInline);
    void RefreshScore(int score);
    void RefreshTime(float seconds);
    void RefreshMoves(int moves);
    void RefreshAll(); // the three lines from the current game
    std::string LocationName() const override { return "Top HUD"; }
    void OpenMiniStore();      // the more-games button's click
    void OnMiniStoreClosed();

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override; // a new cut-out or canvas scale fits the bars again
    void OnDestroy() override;

private:
    void FitToNotches();
    engine::Routine MoreGamesRoutine();
    void LiftMoreGamesBan();
    engine::EventToken scoreToken = 0, timeToken = 0, moveToken = 0, initToken = 0;
    engine::EventToken miniStoreCloseToken = 0;
    bool miniStoreClickBound = false;
    bool moreGamesBanHeld = false;
    bool initSubscribed = false;
    bool fittedPortrait = false;
    float fittedTop = -1.0f, fittedBottom = -1.0f, fittedRatio = -1.0f; // what the bars were fitted to
};

} // namespace solitaire
