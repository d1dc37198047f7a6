/*
 * Builds the list of what is missing to show a game. The provider directory comes first, since
 * nothing else can be checked without it. Six theme lists then go through one generic check and
 * differ only in the test that decides whether a theme is usable.
 */
#include "game/view/themes/EssentialResources.h"

#include "engine/render/TextureCache.h"
#include "game/view/themes/CardFaceSpritesProvider.h"
#include "game/view/themes/SolitaireProviders.h"

namespace solitaire {

namespace {

bool Loads(const std::string& picture)
{
    // Read as far as the header only: the pictures are decoded when first shown, at the size shown.
    return !picture.empty() && engine::TextureCache::Instance().CanLoad(picture);
}

bool AllFacesLoad(const CardFaceTheme& theme)
{
    // A theme has no face provider when it names no face asset or when that asset could not be
    // read.
    if (!theme.faceProvider) return false;
    for (int suit = 1; suit <= 4; ++suit) {
        // GetSprite counts suits from 1 but ranks from 0, hence the different loop starts. A suit
        // with too few images yields an empty name, which Loads rejects.
        for (int rank = 0; rank < 13; ++rank) {
            if (!Loads(theme.faceProvider->GetSprite(suit, rank))) return false;
        }
    }
    return true;
}

template <class Provider, class Usable>
void Check(const Provider* provider, const std::string& what, Usable usable, std::vector<std::string>& missing)
{
    if (!provider || provider->Themes.empty()) {
        missing.push_back("the " + what + " list is missing or empty");
        return;
    }
    // One usable theme is enough: a list whose first theme has broken pictures still passes when
    // its second one loads.
    for (const auto& theme : provider->Themes) {
        if (usable(theme)) return;
    }
    missing.push_back("no theme of the " + what + " list has its pictures");
}

} // namespace

std::vector<std::string> MissingEssentialResources()
{
    std::vector<std::string> missing;
    const SolitaireProviders* providers = SolitaireProviders::Instance();
    if (!providers) {
        missing.push_back(std::string("the provider directory \"") + SolitaireProviders::AssetName + "\" cannot be read");
        return missing;
    }
    // Accepts whatever entry it is given, so a background list fails only when it is missing or
    // empty.
    const auto anyBackground = [](const BackgroundTheme&) { return true; };   // the table has a colour of its own
    const auto backLoads = [](const CardBackTheme& theme) { return Loads(theme.cardBack); };
    Check(providers->BackgroundThemeProvider_Portrait.get(), "portrait table background", anyBackground, missing);
    Check(providers->BackgroundThemeProvider_Landscape.get(), "landscape table background", anyBackground, missing);
    Check(providers->CardBackThemeProvider_Portrait.get(), "portrait card back", backLoads, missing);
    Check(providers->CardBackThemeProvider_Landscape.get(), "landscape card back", backLoads, missing);
    Check(providers->CardFaceThemeProvider_Portrait.get(), "portrait card face", AllFacesLoad, missing);
    Check(providers->CardFaceThemeProvider_Landscape.get(), "landscape card face", AllFacesLoad, missing);
    return missing;
}

} // namespace solitaire
