/*
 * Writes a log line for a won game and for the change to the game screen; the win's date is left
 * out of its line.
 */
#include "game/logic/ports/LibraryGameAnalytics.h"

#include "korvet/core/logging/Logger.h"

namespace solitaire {

void LibraryGameAnalytics::EventGameWin(int score, int moves, int time, const std::optional<std::string>&)
{
    korvet::Logger::LogFormat("Analytics EventGameWin: Score: {0}, Moves: {1}, Time: {2}", score, moves, time);
}

void LibraryGameAnalytics::EventScreenChangeGame()
{
    korvet::Logger::Log("EventScreenChangeGame Screen: Game");
}

} // namespace solitaire
