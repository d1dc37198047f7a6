/*
 * Finds the provider directory through a replaceable source and caches it for later calls.
 */
#include "game/view/themes/SolitaireProviders.h"

#include "game/view/themes/ProviderAssets.h"
#include "game/view/themes/ProviderSource.h"

namespace solitaire {

namespace {
std::unique_ptr<GameProviders> LoadFromResources()
{
    ProviderAssets assets(ProviderSource::Text());
    auto directory = assets.LoadDirectory(SolitaireProviders::AssetName);
    ProviderSource::LogProblems(assets);
    return directory;
}
} // namespace

SolitaireProviders* SolitaireProviders::Instance()
{
    if (!_instance) {
        std::unique_ptr<GameProviders> found = source ? source() : LoadFromResources();
        // Ownership moves only when the cast succeeds. A directory of another type stays with
        // found and is deleted at the end of the block.
        if (auto* directory = dynamic_cast<SolitaireProviders*>(found.get())) {
            found.release();
            _instance.reset(directory);
        }
    }
    return _instance.get();
}

void SolitaireProviders::SetSource(Source s)
{
    source = std::move(s);
    // This destroys the current directory, so pointers obtained from Instance earlier become
    // invalid.
    _instance.reset();
}

void SolitaireProviders::ResetForTests()
{
    _instance.reset();
    source = nullptr;
}

} // namespace solitaire
