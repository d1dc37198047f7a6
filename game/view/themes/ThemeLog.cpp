/*
 * Writes a theme warning as one line to the standard log stream.
 */
#include "game/view/themes/ThemeLog.h"

#include <iostream>

namespace solitaire {

void LogThemeWarning(std::string_view message) { std::clog << "[Warning] " << message << '\n'; }

} // namespace solitaire
