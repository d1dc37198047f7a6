#pragma once

// The table: owns the thirteen pile areas, places the camera and the pile columns for the
// orientation and hand, finds the pile under a release point, forwards pile taps, carries out the
// game controller's card requests and plays the end-of-game sequence. Never changes the game.
// A scene singleton; main thread only.

#include "game/logic/ports/IBoardView.h"
#include "game/logic/ports/IGameView.h"
#include "game/logic/settings/SettingsItem.h"
#include "korvet/core/modules/SceneSingleton.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"

#include <map>
#include <vector>

namespace engine {
class GameObject;
enum class ScreenOrientation;
}

namespace solitaire {

class StackView;

class GameView : public korvet::SceneSingleton<GameView>, public IBoardView, public IGameView {
public:
    static constexpr int StackLayer = 9;

    // ---- Scene values ---------------------------------------------------------------------------
    std::map<StackType, engine::Handle<StackView>> stackViews;
    int stackLayer = StackLayer;
    engine::Handle<engine::GameObject> buyStackAvailableFlag;
    engine::Vector2 portraitWidthScreenGameClamp{0.02f, 0.98f};
    engine::Vector3 landscapeGamePosition{0.0f, 0.0f, 0.0f};
    float landscapeCameraSize = 2.8f;
    engine::Vector2 landscapeWidthScreenGameClamp{0.22f, 0.78f};
    bool UseDebugAnimatedStack = false;
    StackType DebugAnimatedStack = StackType::None;

    static engine::Vector3 FrontScreenPosition(const engine::Vector3& p);

    // ---- IBoardView -------------------------------------------------------------------------------
    void InitializeBoard() override;
    void RevealCard(int cardID) override;
    void RotateCardToOrientation(int cardID, bool faceDown) override;
    void MoveCardToPosition(int cardID, const engine::Vector3& position) override;
    void StopAnimations(const std::vector<int>& cardIDs) override;
    engine::Vector3 GetStackPosition(StackType type) override;
    float GetHudBottomLineInStack(StackType type) override;
    void SetBuyStackAvailable(bool available) override;

    // ---- IGameView ----------------------------------------------------------------------------------
    engine::Event<StackType>& StackClickEventHandler() override { return stackClickEventHandler; }
    engine::Vector3 ScreenToWorldPoint(const engine::Vector2& screenPosition) override;
    void UpdateCardPosition(int cardID, const engine::Vector3& position, bool pushToFrontScreen) override;
    void ShakeCard(int cardID) override;
    std::optional<StackType> TryDropCardOnStack(int cardID, const engine::Vector2& screenPosition) override;
    void ShowHint(int cardID, StackType target) override;
    void SetForceFullAnimation(bool force) override;
    void StartNewGameEvent(const GameModel& game) override;
    void EndGame(float delay) override;
    engine::Component* RoutineHost() override { return this; }

    // ---- The table ----------------------------------------------------------------------------------
    // Flies copies of the cards to the positions; the HUD is usable again when the first copy is
    // gone (at once when there is nothing to preview).
    void PreviewMove(const std::vector<int>& cardsToMove, const std::vector<engine::Vector3>& cardPosition,
                     StackType target);
    void ReorganiseGameView(engine::ScreenOrientation orientation);
    void SetupCamera(engine::ScreenOrientation orientation);
    void UpdateStackPositions(engine::ScreenOrientation orientation, bool isLeftHanded);
    // The blocked-game popup's magic choice: the move a little later, on this object.
    void DelayedWizardMove(float delay);
    void AddStackView(StackType type, StackView& view);

protected:
    void OnSingletonReady() override;
    void Start() override;
    void LateUpdate() override; // a new screen size lays the table out again
    void OnDestruction() override;

private:
    void OnStackClicked(StackView* stackView);
    void OnLeftHandChanged(SettingsItem item, bool leftHanded);
    void UpdateCardBackTheme(SettingsItem item, int themeID);
    void UpdateCardFrontTheme(SettingsItem item, int themeID);
    engine::Routine ReorganiseGameViewIE(engine::ScreenOrientation orientation);
    engine::Routine CDelayedDisplayGameResult(bool isChallenge);
    static void DisplayGameResult(bool isChallenge);   // the end-of-game popup, unless a challenge
    // Sends a dealt game's start to analytics once the analytics manager exists.
    engine::Routine IEAnalytics(std::optional<std::string> date);
    engine::Routine WizardAfter(float delay);

    engine::Event<StackType> stackClickEventHandler;
    engine::EventToken leftHandToken = 0, backThemeToken = 0, frontThemeToken = 0;
    int laidOutWidth = 0, laidOutHeight = 0;
};

} // namespace solitaire
