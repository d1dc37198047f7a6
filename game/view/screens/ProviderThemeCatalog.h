#pragma once

#include "game/logic/ports/IThemeCatalog.h"

namespace solitaire {

// The theme lists of the settings over the theme providers of the current orientation.
class ProviderThemeCatalog : public IThemeCatalog {
public:
    int ThemeCount(ThemeKind kind) const override;
    int DefaultTheme(ThemeKind kind) const override;
};

} // namespace solitaire
