#pragma once
// A list of themes of one kind; a theme id everywhere in the game is an index into `Themes`.
// One provider per kind and screen orientation, reached through the provider directory.

#include "game/view/themes/Themes.h"

#include <cstdint>
#include <vector>

namespace engine {
enum class ScreenOrientation;
}

namespace solitaire {

template <class T>
class ThemeProvider {
public:
    std::int32_t defaultTheme = 0;    // the id a new settings record starts with
    std::vector<T> Themes;

    int ThemeCount() const { return static_cast<int>(Themes.size()); }
};

// Whether an orientation value selects the portrait providers: unknown (0) and portrait (1) do,
// every other value (portrait upside down included) selects the landscape ones.
bool UsesPortraitProviders(engine::ScreenOrientation orientation);

class BackgroundThemeProvider : public ThemeProvider<BackgroundTheme> {
public:
    // The directory's provider for that orientation; null when the directory is unreachable.
    static const BackgroundThemeProvider* Resource(engine::ScreenOrientation orientation);
};

class CardBackThemeProvider : public ThemeProvider<CardBackTheme> {
public:
    static const CardBackThemeProvider* Resource(engine::ScreenOrientation orientation);
};

class CardFaceThemeProvider : public ThemeProvider<CardFaceTheme> {
public:
    static const CardFaceThemeProvider* Resource(engine::ScreenOrientation orientation);
};

} // namespace solitaire
