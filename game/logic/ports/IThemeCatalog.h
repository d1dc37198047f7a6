#pragma once

#include <cstdint>

namespace solitaire {

// The three theme lists the settings choose from.
enum class ThemeKind : std::int32_t { Board = 0, CardBack = 1, CardFront = 2 };

// The size and default entry of each theme list for the current screen orientation. Implemented
// over the theme providers.
class IThemeCatalog {
public:
    virtual ~IThemeCatalog() = default;
    virtual int ThemeCount(ThemeKind kind) const = 0;   // 0 when the list cannot be read
    virtual int DefaultTheme(ThemeKind kind) const = 0;
};

} // namespace solitaire
