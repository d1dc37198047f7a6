#pragma once

#include <optional>
#include <string>

namespace solitaire {

// The game's analytics calls the game logic and the views make. Implemented over the analytics
// layer; calls made before analytics started send nothing.
class IGameAnalytics {
public:
    virtual ~IGameAnalytics() = default;

    // A newly dealt game (not a resumed one), with its date, if any.
    virtual void EventGameStart(const std::optional<std::string>& date) = 0;
    // A won game: score, move count, game time in whole seconds and the game's date, if any.
    virtual void EventGameWin(int score, int moves, int time, const std::optional<std::string>& date) = 0;
    virtual void EventScreenChangeGame() = 0;
    virtual void EventScreenChangeSettings() = 0;
    // The current board, card-back and card-face themes (read from the settings).
    virtual void EventGameBackgroundChange() = 0;
    virtual void EventCardBackgroundChange() = 0;
    virtual void EventCardFrontChange() = 0;
    // A game was dealt or restored: its mode is the one the ad reports carry from now on.
    virtual void UpdateGameMode() = 0;
};

} // namespace solitaire
