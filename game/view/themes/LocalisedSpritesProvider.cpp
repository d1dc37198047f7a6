/*
 * Finds the per-language image set in the provider directory, with a second language to fall back
 * on.
 */
#include "game/view/themes/LocalisedSpritesProvider.h"

#include "game/view/themes/SolitaireProviders.h"

namespace solitaire {

const LocalisedSpritesProvider* LocalisedSpritesProvider::Resource()
{
    SolitaireProviders* directory = SolitaireProviders::Instance();
    return directory ? directory->LocalizedSpritesProvider.get() : nullptr;
}

const LocalizationSprites* LocalisedSpritesProvider::GetSprites(const std::string& language,
                                                                const std::string& fallbackLanguage) const
{
    // The language loop is the outer one, so an entry of the wanted language late in the list
    // still beats a fallback entry ahead of it.
    for (const std::string* wanted : {&language, &fallbackLanguage})
        for (const LocalizationSprites& entry : sprites)
            if (entry.language == *wanted)
                return &entry;
    return nullptr;
}

} // namespace solitaire
