#pragma once

#include "game/logic/controller/GameController.h"
#include "game/logic/settings/GameSettingsModel.h"

#include <memory>
#include <string>
#include <string_view>

namespace solitaire::testing {

// A compact text form of a table for test fixtures, piles separated by "|":
//   "S1: kd* qs jh | S2: | Buy: 5h 6c | Discard: 7s | Hearts: ah 2h"
// A card is its rank (A 2..9 T J Q K) and suit (h s c d), bottom card first; "*" marks a face-down
// card. Stock cards are always face down, waste and foundation cards face up. Piles not named are
// empty; cards not named lie in no pile.
struct TableOptions {
    bool draw3 = false;
    bool vegas = false;
    int rebuilds = 0; // the game's recycle count
};

// The ordered deck as a deal (hearts, spades, clubs, diamonds, each ace to king).
CardDistribution OrderedDeck();
// Starts a fresh game of `game` over the ordered deck, its table laid out as the notation says
// (a malformed layout throws std::invalid_argument).
void InitializeTable(GameController& game, std::string_view layout, TableOptions options = {});
// A headless game (no view) whose table is the layout; the deck's ids follow the ordered deck.
std::unique_ptr<GameController> MakeGame(std::string_view layout, TableOptions options = {});
// The table in the same notation: every non-empty pile in the order S1..S7, Buy, Discard,
// Hearts, Spades, Clubs, Diamonds. A face-up stock card is marked "!".
std::string Describe(const GameModel& game);
// The card named by a token ("qs"), for lookups in fixtures.
CardModel& CardOf(GameModel& game, std::string_view token);
// "" when every card is in exactly one pile that names it, the tableau's face-down cards lie
// below its face-up ones, stock cards are face down and waste and foundation cards face up;
// otherwise what is wrong.
std::string TableFault(const GameModel& game);

} // namespace solitaire::testing
