#pragma once

// Tells analytics and the attribution SDK which remote-configuration variant this install got,
// once per change of variant: "rcid_<variant>" ("rcid_0" without one). The variant is stored only
// after both reports went out, so a failed report is tried again in a later run. Carried by
// "Analytics Remote Config Variation".

#include "engine/core/Component.h"

#include <memory>
#include <optional>
#include <string>

namespace korvet {
class IRemoteConfigSystem;
}

namespace korvet::analytics {

class Manager;

class RemoteConfigVariation : public engine::Component {
public:
    static constexpr const char* remoteConfigKey = "variation_id";
    static constexpr const char* eventKey = "rcid";
    static constexpr const char* eventValueDefault = "0";
    static constexpr const char* dataKey = "remote_config_variant";

    void Initialize(IRemoteConfigSystem* remoteConfig, Manager* manager);
    void UpdateVariation();
    static std::string BuildEvent(const std::string& value) { return std::string(eventKey) + "_" + value; }
    void Detach() { manager = nullptr; }

private:
    Manager* manager = nullptr;
    IRemoteConfigSystem* remoteConfig = nullptr;
    std::optional<std::string> lastVariant;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

} // namespace korvet::analytics
