#include "game/view/themes/ProviderSource.h"

#include "game/view/themes/ThemeLog.h"
#include "engine/core/Resources.h"

namespace solitaire {

namespace {

// A name that would leave the resource roots is refused (and logged) by the resources layer.
std::optional<std::string> ReadAsset(const std::string& name) { return engine::Resources::LoadText(name + ".json"); }

} // namespace

ProviderAssets::TextSource ProviderSource::Text()
{
    if (override)
        return override;
    return ReadAsset;
}

void ProviderSource::SetForTests(ProviderAssets::TextSource source) { override = std::move(source); }

void ProviderSource::LogProblems(const ProviderAssets& assets)
{
    for (const std::string& problem : assets.Problems())
        LogThemeWarning(problem);
}

} // namespace solitaire
