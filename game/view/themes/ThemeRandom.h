#pragma once
// The random choice of a sound clip: a uniform integer in [min, max). Tests replace it to pin the
// choice.

#include <functional>

namespace solitaire {

class ThemeRandom {
public:
    static int Range(int min, int max);
    static void SetForTests(std::function<int(int, int)> generator);   // empty: the default again

private:
    static inline std::function<int(int, int)> generator;
};

} // namespace solitaire
