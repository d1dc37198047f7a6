#pragma once

#include <cstdint>

namespace solitaire {

// The scoring class of a move.
enum class MoveType : std::int32_t {
    GAME_MOVE_DRAW = 0,                  // a draw, the undoing of a recycle, and every move of no other class
    GAME_MOVE_LAYOUT_TO_REMAINING = 1,   // declared, never given
    GAME_MOVE_PILE_TO_FOUNDATION = 2,
    GAME_MOVE_PILE_TO_PILE = 3,
    GAME_MOVE_LAYOUT_TO_FOUNDATION = 4,  // declared, never given
    GAME_MOVE_LAYOUT_TO_PILE = 5,        // declared, never given
    GAME_MOVE_FOUNDATION_TO_PILE = 6,    // any move out of a foundation
    GAME_MOVE_WIZARD_TO_FOUNDATION = 7,
    GAME_MOVE_WIZARD_TO_PILE = 8,
    GAME_MOVE_DISCARD_TO_FOUNDATION = 9,
    GAME_MOVE_DISCARD_TO_PILE = 10,
};

} // namespace solitaire
