#pragma once

// The end of a won game: a table of this game's score, time and moves against the best kept for
// the same rules, revealed line by line, and the new-game and replay choices, usable once the
// reveal has ended. A best that this game equalled or beat shows the new-record badge instead.
// The back key is ignored.

#include "game/view/popups/BasePopup.h"
#include "engine/core/Event.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Routine.h"
#include "korvet/crosspromo/MoreGamesStrip.h"
#include "engine/math/Color.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}

namespace solitaire {

class GameSettingsModel;

// The six value cells with their row and column headers.
class GameResults : public engine::Component {
public:
    static constexpr const char* FORMAT_INFO = "<color=#{0}><size={1}>{2}</size></color>";
    engine::PrefabBuilder NewRecordTemplate;  // the badge put in place of a beaten best
    engine::Color headerColsColor{0.24f, 0.62f, 0.36f, 1.0f}, headerRowsColor{0.80f, 0.84f, 0.88f, 1.0f},
        valuesColor{0.96f, 0.96f, 0.94f, 1.0f};
    int headerColsSize = 24, headerRowsSize = 22, valuesSize = 28;
    engine::Handle<engine::Text> gameColHeader, bestColHeader, scoreRowHeader, timeRowHeader, moveRowHeader;
    engine::Handle<engine::GameObject> gameScore, gameTime, gameMoves, bestScore, bestTime, bestMoves;
    bool isNewBestScore = false, isNewBestTime = false, isNewBestMoves = false;

    void Initialize(const GameSettingsModel& settings, float bestScoreScale);
    engine::Routine C_Animate(float duration);

private:
    engine::Handle<engine::GameObject> Badge(engine::Handle<engine::GameObject>& cell, float scale);
};

class EndGamePopup : public BasePopup {
public:
    static engine::Event<>& CloseEvent(); // raised when the popup closes after a choice (or is skipped)
    static constexpr const char* FORMAT_INFO = "<color=#{0}><size={1}>{2}</size></color>";
    static constexpr float lineDuration = 0.33f;
    engine::Handle<engine::Text> header;
    engine::Handle<GameResults> results;
    engine::Color buttonsColor{0.96f, 0.96f, 0.94f, 1.0f};
    engine::Handle<engine::Button> newGameButton, restartButton;
    engine::Handle<engine::Button> friendButton;   // share
    engine::Handle<engine::Image> appIcon;         // the picture on the share button
    std::string whatsappIcon = "UI/share_chat", facebookIcon = "UI/share_messenger";   // sprite names
    std::vector<std::uint8_t> ShareImage;          // PNG shared by the share button; empty: the screen
    // The strip of the studio's other games, opened once it is built.
    engine::Handle<korvet::UiMoreGamesIconsPanel> iconsPanel;
    engine::Handle<korvet::UiMoreGamesIconsPanelInitializer> iconsPanelInitializer;

    void Initialize(const GameSettingsModel& settings);
    void Appear() override;
    void Disappear() override;
    void OnBackButtonPressed() override {}
    void Close();
    bool Revealed() const { return revealed; }
    void OnNewGameButtonClicked();
    void OnShareButtonClicked();
    // The share button shows the messaging app the share will go to first, when one is installed.
    void SetCorrectAppIcon();
    static constexpr float permissionQuestionDelay = 1.0f;

    // Scales `item` from `scale` to its size and fades its label in, over `duration`.
    static void AnimateItem(engine::GameObject& item, float duration, float scale);
    // The same for the item and, at once, every object below it; a child starts at its parent's
    // factor times its own.
    static void AnimateTree(engine::GameObject& item, float duration, float scale);

protected:
    void Start() override;

private:
    void OnPopupAppeared();
    engine::Routine StartUp();
    engine::Routine Reveal(float d);
    void SetButtonsInteractable(bool value);
    bool revealed = false;
    bool mrecRoom = false;   // grown by room for a loaded medium rectangle at start-up
};

} // namespace solitaire
