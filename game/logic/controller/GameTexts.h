#pragma once

#include "korvet/localization/StringIds.h"

#include <string>

namespace solitaire {

// The game's texts in the player's language. Before localization exists a text reads as its
// key in square brackets, as a missing text does.
struct GameTexts {
    static std::string Get(korvet::StringIds id);
};

} // namespace solitaire
