#pragma once

// Map functions of the library; they work on any map with find/emplace (std::map, unordered_map).

#include <utility>

namespace korvet {

class DictionaryHelper {
public:
    template <class Map, class Key>
    static typename Map::mapped_type TryGetValue(const Map& dict, const Key& key)
    {
        auto it = dict.find(key);
        return it == dict.end() ? typename Map::mapped_type{} : it->second;
    }

    template <class Map, class Key, class Value>
    static typename Map::mapped_type TryGetValue(const Map& dict, const Key& key, const Value& def)
    {
        auto it = dict.find(key);
        return it == dict.end() ? typename Map::mapped_type(def) : it->second;
    }

    // A new map with the same keys and convertor(value) as values.
    template <class Result, class Map, class Convertor>
    static Result ConvertValues(const Map& dict, Convertor convertor)
    {
        Result result;
        for (const auto& [key, value] : dict) result.emplace(key, convertor(value));
        return result;
    }

    // Entries of `dict`, then of `other`; a key met again gets combiner(value so far, new value).
    template <class Map, class Combiner>
    static Map Combine(const Map& dict, const Map& other, Combiner combiner)
    {
        Map result;
        auto add = [&](const Map& source) {
            for (const auto& [key, value] : source) {
                auto it = result.find(key);
                if (it == result.end()) result.emplace(key, value);
                else it->second = combiner(it->second, value);
            }
        };
        add(dict);
        add(other);
        return result;
    }

    // Writes every entry of `merge` into `dict`, replacing existing values.
    template <class Map>
    static void MergeFrom(Map& dict, const Map& merge)
    {
        for (const auto& [key, value] : merge) dict[key] = value;
    }
};

} // namespace korvet
