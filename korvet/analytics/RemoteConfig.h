#pragma once

// The remote ignore-group list: event groups the remote record "analytics_config" switches off,
// e.g. {"IgnoreGroups":["ads","auto_tracker"]}. Until the record has been read nothing is ignored;
// a record that cannot be read leaves the list empty. Main thread.

#include "korvet/core/config/IRemoteConfigSystem.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvet::analytics {

class RemoteConfig {
public:
    static constexpr const char* configKey = "analytics_config";
    struct Data {
        std::vector<std::string> IgnoreGroups;
    };

    explicit RemoteConfig(IRemoteConfigSystem* remoteConfig);   // reads the record once the configuration is ready
    void UpdateOnConfig();
    bool IsGroupIgnored(const std::string& groupName) const;    // exact, case-sensitive

private:
    IRemoteConfigSystem* remoteConfig;
    std::optional<Data> data;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

void to_json(nlohmann::json& json, const RemoteConfig::Data& data);
void from_json(const nlohmann::json& json, RemoteConfig::Data& data);

} // namespace korvet::analytics
