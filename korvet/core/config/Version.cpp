/*
 * Keeps one resource's text in a function-local static. A failed load leaves it empty, so the next
 * Get or LoadFile tries again, while IsValid only looks at the cache and never loads.
 */
#include "korvet/core/config/Version.h"

#include "engine/core/Resources.h"

#include <optional>

namespace korvet {

namespace {

std::optional<std::string>& CacheVersionFile()
{
    static std::optional<std::string> cacheVersionFile;
    return cacheVersionFile;
}

} // namespace

void Version::LoadFile()
{
    if (!CacheVersionFile()) CacheVersionFile() = engine::Resources::LoadText(ResourcesPathVersion);
}

std::string Version::Get()
{
    LoadFile();
    return CacheVersionFile().value_or(std::string());
}

bool Version::IsValid() { return CacheVersionFile().has_value(); }

void Version::ResetForTests() { CacheVersionFile().reset(); }

} // namespace korvet
