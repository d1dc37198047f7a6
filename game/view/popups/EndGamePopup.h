#pragma once

// The end of a won game: this game's score, time and moves against the best kept for the same
// rules, and the new-game and replay choices. The back key is ignored.

#include "game/view/popups/BasePopup.h"
#include "engine/core/Event.h"

#include <string>

namespace engine {
class Button;
class Text;
}

namespace solitaire {

class GameSettingsModel;

class EndGamePopup : public BasePopup {
public:
    static engine::Event<>& CloseEvent(); // raised when the popup closes after a choice (or is skipped)
    static constexpr const char* FORMAT_INFO = "<color=#{0}><size={1}>{2}</size></color>";
    engine::Handle<engine::Text> header, results;
    engine::Handle<engine::Button> newGameButton, restartButton;

    void Initialize(const GameSettingsModel& settings);
    // The results table's text for the values and bests (a new record shows its badge text).
    static std::string ResultsText(int score, int seconds, int moves, int bestScore, int bestTime, int bestMoves,
                                   bool newScore, bool newTime, bool newMoves);
    void Appear() override;
    void Disappear() override;
    void OnBackButtonPressed() override {}
    void Close();
};

} // namespace solitaire
