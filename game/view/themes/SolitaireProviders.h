#pragma once
// The game's directory of configuration assets: the sound provider, the popup template providers
// and the three theme providers of each screen orientation, and the per-language images.

#include "game/view/themes/LocalisedSpritesProvider.h"
#include "game/view/themes/SoundsProvider.h"
#include "game/view/themes/ThemeProvider.h"

#include <functional>
#include <memory>
#include <string>

namespace solitaire {

// Base of a game's provider directory, as the app configuration refers to it.
class GameProviders {
public:
    virtual ~GameProviders() = default;
};

class SolitaireProviders : public GameProviders {
public:
    static constexpr const char* AssetName = "Themes/SolitaireProviders";

    std::unique_ptr<solitaire::SoundsProvider> SoundsProvider;
    std::string PortraitPopupProvider;      // asset names of the popup template providers
    std::string LandscapePopupProvider;
    std::unique_ptr<solitaire::BackgroundThemeProvider> BackgroundThemeProvider_Portrait;
    std::unique_ptr<solitaire::CardBackThemeProvider> CardBackThemeProvider_Portrait;
    std::unique_ptr<solitaire::CardFaceThemeProvider> CardFaceThemeProvider_Portrait;
    std::unique_ptr<solitaire::BackgroundThemeProvider> BackgroundThemeProvider_Landscape;
    std::unique_ptr<solitaire::CardBackThemeProvider> CardBackThemeProvider_Landscape;
    std::unique_ptr<solitaire::CardFaceThemeProvider> CardFaceThemeProvider_Landscape;
    std::unique_ptr<solitaire::LocalisedSpritesProvider> LocalizedSpritesProvider;

    // The directory, taken from the source and cached; null while the source has none (the next
    // call asks again). Main thread only.
    static SolitaireProviders* Instance();

    // Where Instance() finds the directory. The default reads the asset AssetName from the
    // resources; the program may point it at the app configuration's directory.
    using Source = std::function<std::unique_ptr<GameProviders>()>;
    static void SetSource(Source source);
    static void ResetForTests();            // drops the cache and restores the default source

private:
    static inline std::unique_ptr<SolitaireProviders> _instance;
    static inline Source source;
};

} // namespace solitaire
