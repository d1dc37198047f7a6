#pragma once
// Names of the game's sound families, as the sound asset writes them.

#include "game/logic/ports/SoundType.h"

#include <optional>
#include <string_view>

namespace solitaire {

std::string_view SoundTypeName(SoundType type);                  // "HUD_BUTTONS", ...; "" for COUNT
std::optional<SoundType> SoundTypeFromName(std::string_view name); // a family name; nothing otherwise

} // namespace solitaire
