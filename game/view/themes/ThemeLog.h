#pragma once
// The warning line of the theme and sound providers (bad provider assets).

#include <string_view>

namespace solitaire {

void LogThemeWarning(std::string_view message);

} // namespace solitaire
