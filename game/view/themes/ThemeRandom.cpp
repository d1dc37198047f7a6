/*
 * Draws an integer, from the replacement generator when one is set.
 */
#include "game/view/themes/ThemeRandom.h"

#include <random>

namespace solitaire {

int ThemeRandom::Range(int min, int max)
{
    if (max <= min)
        return min;
    if (generator)
        return generator(min, max);
    static std::minstd_rand engine;
    // The distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, max - 1)(engine);
}

void ThemeRandom::SetForTests(std::function<int(int, int)> g) { generator = std::move(g); }

} // namespace solitaire
