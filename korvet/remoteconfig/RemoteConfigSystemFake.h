#pragma once

// An in-memory remote configuration for tests and tools, fed from a JSON object text or a map.
// Unlike the module it answers a missing key with "" (which GetValue still reads as none), and a
// value that is not the record asked for gives a partly read record or none instead of throwing.

#include "engine/core/Event.h"
#include "korvet/core/config/IRemoteConfigSystem.h"

#include <map>
#include <string>

namespace korvet {

class RemoteConfigSystemFake : public IRemoteConfigSystem {
public:
    using Values = std::map<std::string, std::string>;

    void Initialize(const std::string& json);   // each member stored as its compact JSON; throws on bad JSON
    void Initialize(const Values& map);         // entries added or replaced
    void NotifyInitializationFinish();          // InitialFetchDone and the notification
    static Values RetrieveDataDict(const std::string& json);

    engine::Event<>& OnConfigReady() override { return configReady; }
    engine::Event<> OnConfigUpdated;            // never raised
    std::vector<std::string> GetKeys() const override;
    std::optional<std::string> GetValueString(const std::string& key) const override;
    bool InitializationFinished() const override { return initializationFinished; }
    bool InitialFetchDone() const override { return initialFetchDone; }

    bool initializationFinished = false;
    bool initialFetchDone = false;

private:
    engine::Event<> configReady;
    Values data;
};

} // namespace korvet
