#pragma once
// Reads the provider assets (JSON) by name. This is the one place their outside data is decoded:
// a missing asset, a malformed field, an unknown sound family or a family listed twice is
// recorded as a problem (and logged by the caller) and that part is left out, never thrown.

#include "game/view/themes/CardFaceSpritesProvider.h"
#include "game/view/themes/SolitaireProviders.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace solitaire {

class ProviderAssets {
public:
    // The text of a JSON asset by name; nothing when there is no such asset.
    using TextSource = std::function<std::optional<std::string>(const std::string& name)>;

    explicit ProviderAssets(TextSource source);

    std::unique_ptr<SolitaireProviders> LoadDirectory(const std::string& name);
    std::unique_ptr<BackgroundThemeProvider> LoadBackgroundThemes(const std::string& name);
    std::unique_ptr<CardBackThemeProvider> LoadCardBackThemes(const std::string& name);
    std::unique_ptr<CardFaceThemeProvider> LoadCardFaceThemes(const std::string& name);
    // Face assets are read once per name and shared by every list that names them.
    std::shared_ptr<const CardFaceSpritesProvider> LoadCardFaces(const std::string& name);
    std::unique_ptr<SoundsProvider> LoadSounds(const std::string& name);
    std::unique_ptr<LocalisedSpritesProvider> LoadLocalisedSprites(const std::string& name);

    // Every problem met so far, each naming its asset.
    const std::vector<std::string>& Problems() const { return problems; }

private:
    TextSource source;
    std::map<std::string, std::shared_ptr<const CardFaceSpritesProvider>> faces;
    std::vector<std::string> problems;
};

} // namespace solitaire
