#pragma once

#include "game/logic/controller/GameController.h"
#include "game/logic/save/GameDataSaved.h"

namespace solitaire::testing {

// Fixtures lay out tables that no play reached. A stored game must have a history that, taken
// back, leads to its deal; these make one up (with a deal to fit) for the table as it stands:
// legal sources and targets, one card at a time. The table needs seven face-up cards off the
// stock and waste, and at most 24 cards on the stock and waste together.
void GiveFittingHistory(GameDataSaved& record);
// The same for a controller's game (table, score, clock and counts kept), so that Save writes a
// record the check accepts; throws std::logic_error when the table cannot be given one.
void GiveFittingHistory(GameController& game);

// A won table in the notation of the test fixtures: every card on its foundation.
inline constexpr const char* WonTable = "Hearts: ah 2h 3h 4h 5h 6h 7h 8h 9h th jh qh kh | "
                                        "Spades: as 2s 3s 4s 5s 6s 7s 8s 9s ts js qs ks | "
                                        "Clubs: ac 2c 3c 4c 5c 6c 7c 8c 9c tc jc qc kc | "
                                        "Diamonds: ad 2d 3d 4d 5d 6d 7d 8d 9d td jd qd kd";

} // namespace solitaire::testing
