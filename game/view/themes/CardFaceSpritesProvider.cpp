/*
 * Answers card-image lookups by range-checked suit and rank, and keeps one face asset loaded for
 * direct use.
 */
#include "game/view/themes/CardFaceSpritesProvider.h"

#include "game/view/themes/ProviderAssets.h"
#include "game/view/themes/ProviderSource.h"

namespace solitaire {

const std::string& CardFaceSpritesProvider::GetSprite(int suit, int value) const
{
    // Static, so that the returned reference outlives the call.
    static const std::string none;
    if (suit < 1 || suit > 4)
        return none;
    const auto& cards = SuitCards[static_cast<std::size_t>(suit - 1)].Cards;
    if (value < 0 || value >= static_cast<int>(cards.size()))
        return none;
    return cards[static_cast<std::size_t>(value)];
}

const CardFaceSpritesProvider* CardFaceSpritesProvider::Resource()
{
    // A failed load leaves the pointer null, so the next call reads the asset and logs its
    // problems again.
    if (!resource) {
        ProviderAssets assets(ProviderSource::Text());
        resource = assets.LoadCardFaces(resourceName);
        ProviderSource::LogProblems(assets);
    }
    return resource.get();
}

void CardFaceSpritesProvider::ResetForTests() { resource.reset(); }

} // namespace solitaire
