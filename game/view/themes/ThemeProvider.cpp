/*
 * Finds the theme provider of one kind for a screen orientation. Each Resource function hands a
 * portrait and a landscape member of the directory to Pick, which chooses between them through
 * UsesPortraitProviders. The result is a bare pointer; the directory keeps the ownership.
 */
#include "game/view/themes/ThemeProvider.h"

#include "game/view/themes/SolitaireProviders.h"

namespace solitaire {

// Compares by number, so it depends on the order of the enum's values.
bool UsesPortraitProviders(engine::ScreenOrientation orientation) { return static_cast<int>(orientation) < 2; }

namespace {
template <class P>
const P* Pick(engine::ScreenOrientation orientation, std::unique_ptr<P> SolitaireProviders::*portrait,
              std::unique_ptr<P> SolitaireProviders::*landscape)
{
    SolitaireProviders* directory = SolitaireProviders::Instance();
    if (!directory)
        return nullptr;
    // Null as well when the chosen slot is empty, so a caller has to check the result even when
    // the directory exists.
    return (directory->*(UsesPortraitProviders(orientation) ? portrait : landscape)).get();
}
} // namespace

const BackgroundThemeProvider* BackgroundThemeProvider::Resource(engine::ScreenOrientation orientation)
{
    return Pick(orientation, &SolitaireProviders::BackgroundThemeProvider_Portrait,
                &SolitaireProviders::BackgroundThemeProvider_Landscape);
}

const CardBackThemeProvider* CardBackThemeProvider::Resource(engine::ScreenOrientation orientation)
{
    return Pick(orientation, &SolitaireProviders::CardBackThemeProvider_Portrait,
                &SolitaireProviders::CardBackThemeProvider_Landscape);
}

const CardFaceThemeProvider* CardFaceThemeProvider::Resource(engine::ScreenOrientation orientation)
{
    return Pick(orientation, &SolitaireProviders::CardFaceThemeProvider_Portrait,
                &SolitaireProviders::CardFaceThemeProvider_Landscape);
}

} // namespace solitaire
