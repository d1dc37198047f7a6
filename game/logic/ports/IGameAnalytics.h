#pragma once

#include <optional>
#include <string>

namespace solitaire {

// The game's analytics calls the game logic makes. Implemented over the analytics layer; calls made
// before analytics started send nothing.
class IGameAnalytics {
public:
    virtual ~IGameAnalytics() = default;

    // A won game: score, move count, game time in whole seconds and the game's date, if any.
    virtual void EventGameWin(int score, int moves, int time, const std::optional<std::string>& date) = 0;
    virtual void EventScreenChangeGame() = 0;
    // The current board, card-back and card-face themes (read from the settings).
    virtual void EventGameBackgroundChange() = 0;
    virtual void EventCardBackgroundChange() = 0;
    virtual void EventCardFrontChange() = 0;
};

} // namespace solitaire
