#pragma once

#include "game/logic/ports/IGameAnalytics.h"

namespace solitaire {

// The game's analytics calls over the library as it stands: without an analytics layer the calls
// only leave their log lines.
class LibraryGameAnalytics : public IGameAnalytics {
public:
    void EventGameWin(int score, int moves, int time, const std::optional<std::string>& date) override;
    void EventScreenChangeGame() override;
    void EventGameBackgroundChange() override {}
    void EventCardBackgroundChange() override {}
    void EventCardFrontChange() override {}
};

} // namespace solitaire
