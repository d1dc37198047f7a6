#pragma once

// Random picks and shuffles of lists. Without a seed they draw from the program's shared random
// source (engine::Random, which tests seed); with a seed they use a generator of their own, so the
// same seed and list always give the same result and the shared sequence is left alone.

#include "engine/core/Random.h"

#include <cstdint>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace korvet {

class ListExtensions {
public:
    // A uniformly chosen element, or none for an empty list.
    template <class T>
    static std::optional<T> RandomElement(const std::vector<T>& list, std::optional<std::uint32_t> seed = std::nullopt)
    {
        if (list.empty()) return std::nullopt;
        return list[Draw(static_cast<int>(list.size()), seed)];
    }

    // Full Fisher-Yates shuffle in place: every order is equally likely, two elements included.
    template <class T>
    static void Shuffle(std::vector<T>& list, std::optional<std::uint32_t> seed = std::nullopt)
    {
        if (list.size() < 2) return;
        std::optional<std::mt19937> own;
        if (seed) own.emplace(*seed);
        for (std::size_t i = list.size() - 1; i >= 1; --i) {
            const std::size_t j = own ? std::uniform_int_distribution<std::size_t>(0, i)(*own)
                                      : static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(i) + 1));
            using std::swap;
            swap(list[i], list[j]);
        }
    }

private:
    static int Draw(int count, std::optional<std::uint32_t> seed)
    {
        if (!seed) return engine::Random::Range(0, count);
        std::mt19937 generator(*seed);
        return std::uniform_int_distribution<int>(0, count - 1)(generator);
    }
};

// The unseeded pick, under its older name.
class CollectionHelper {
public:
    template <class T> static std::optional<T> RandomElement(const std::vector<T>& list)
    {
        return ListExtensions::RandomElement(list);
    }
};

} // namespace korvet
