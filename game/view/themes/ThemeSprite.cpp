/*
 * Turns a theme's picture name into a sprite, trying the other themes in turn when its own does
 * not load.
 */
#include "game/view/themes/ThemeSprite.h"

#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"

#include <set>

namespace solitaire {

engine::Sprite ThemeSprite(int count, int index, const std::function<std::string(int)>& pictureOf, float pixelsPerUnit)
{
    if (count <= 0 || index < 0 || index >= count) return {};
    engine::TextureCache& cache = engine::TextureCache::Instance();
    for (int step = 0; step < count; ++step) {
        // With count 4 and index 2 the order is 2, 3, 0, 1, so no theme is tried twice.
        const int candidate = (index + step) % count;
        const std::string name = pictureOf(candidate);
        if (name.empty() || !cache.GetTexture(name)) continue;
        if (step > 0) {
            // The set lasts for the whole run; themes whose name is empty share a single report.
            static std::set<std::string> reported;   // each missing picture once
            const std::string missing = pictureOf(index);
            if (reported.insert(missing).second) {
                engine::Log::Warning("theme picture \"" + missing + "\" is missing; \"" + name + "\" of theme " +
                                     std::to_string(candidate) + " is shown instead");
            }
        }
        return cache.GetSprite(name, pixelsPerUnit);
    }
    return {};
}

} // namespace solitaire
