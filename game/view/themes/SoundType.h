#pragma once
// The sound families of the game. COUNT is the number of families, not a family.

#include <cstdint>
#include <optional>
#include <string_view>

namespace solitaire {

enum class SoundType : std::int32_t {
    HUD_BUTTONS = 0,
    CARD_MOVE = 1,
    CARD_TO_FONDATION = 2,
    MAGIC = 3,
    UNDO = 4,
    WARNING = 5,
    WIN = 6,
    COUNT = 7,
};

std::string_view SoundTypeName(SoundType type);                  // "HUD_BUTTONS", ...; "" for COUNT
std::optional<SoundType> SoundTypeFromName(std::string_view name); // a family name; nothing otherwise

} // namespace solitaire
