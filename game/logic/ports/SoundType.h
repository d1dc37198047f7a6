#pragma once

#include <cstdint>

namespace solitaire {

// The sound families the game plays.
enum class SoundType : std::int32_t {
    HUD_BUTTONS = 0,
    CARD_MOVE = 1,
    CARD_TO_FONDATION = 2,
    MAGIC = 3,
    UNDO = 4,
    WARNING = 5,
    WIN = 6,
    COUNT = 7, // the number of families, not a family
};

} // namespace solitaire
