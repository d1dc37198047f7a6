#pragma once

// The remote configuration as the library's other modules read it: JSON records by key, a
// notification raised once per run after the first fetch (successful or not), and a flag that late
// readers test before they subscribe. The running implementation is installed in
// ServiceLocator<IRemoteConfigSystem> by whoever creates it.

#include "engine/core/Event.h"
#include "korvet/core/data/DataCache.h"

#include <optional>
#include <string>
#include <vector>

namespace korvet {

class IRemoteConfigSystem {
public:
    virtual ~IRemoteConfigSystem() = default;
    virtual engine::Event<>& OnConfigReady() = 0;   // main thread, at most once per run
    virtual std::vector<std::string> GetKeys() const = 0;
    // The key's text; none when the key is unknown or its text empty.
    virtual std::optional<std::string> GetValueString(const std::string& key) const = 0;
    virtual bool InitializationFinished() const = 0;
    virtual bool InitialFetchDone() const = 0;

    // The key's text read as a record; none when there is no text (or it is empty); a malformed
    // text throws.
    template <class T> std::optional<T> GetValue(const std::string& key) const
    {
        const auto text = GetValueString(key);
        if (!text || text->empty()) return std::nullopt;
        return DataCache::Deserialize<T>(*text);
    }
};

} // namespace korvet
