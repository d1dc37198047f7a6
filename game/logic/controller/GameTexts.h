#pragma once

#include "korvet/localization/StringIds.h"

#include <string>
#include <string_view>

namespace solitaire {

// The game's texts in the player's language. Before localization exists a text reads as its
// key in square brackets, as a missing text does.
struct GameTexts {
    static std::string Get(korvet::StringIds id);

    // Texts of the game's own screens that the library's string tables do not hold. They live in
    // "Localization/Game/<language code>.json" (one flat object of key to text); a key missing from
    // the player's language reads in English, and one missing from English as "[key]".
    static std::string Get(std::string_view key);

    // The folder holding those tables; tests point it elsewhere. Setting it drops loaded tables.
    static void SetGameTextFolder(std::string folder);
};

} // namespace solitaire
