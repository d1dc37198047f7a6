#pragma once
// What the program cannot show a game without, checked once at start-up.

#include <string>
#include <vector>

namespace solitaire {

// One line per missing piece; empty when a game can be shown: the provider directory, the three
// theme lists of both screen orientations, and in each orientation a card-face theme whose 52
// faces load and a card back that loads (other themes fall back on these).
std::vector<std::string> MissingEssentialResources();

} // namespace solitaire
