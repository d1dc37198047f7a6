#include "game/view/themes/ProviderSource.h"

#include "game/view/themes/ThemeLog.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace solitaire {

namespace {

// A name from data must stay below the resource roots.
bool SafeName(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos)
        return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0 || end == start)
            return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> ReadAsset(const std::string& name)
{
    if (!SafeName(name))
        return std::nullopt;
    for (const char* root : {KV_BUILD_RESOURCES_DIR, KV_SOURCE_RESOURCES_DIR}) {
        std::ifstream file(std::string(root) + "/" + name + ".json", std::ios::binary);
        if (!file)
            continue;
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    return std::nullopt;
}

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
