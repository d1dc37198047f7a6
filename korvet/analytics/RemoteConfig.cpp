/*
 * Reads the list of ignored event groups once the remote configuration is ready and answers
 * lookups against it.
 */
#include "korvet/analytics/RemoteConfig.h"

#include "korvet/analytics/ConfigReadyOnce.h"
#include "korvet/core/logging/Logger.h"

#include <algorithm>

namespace korvet::analytics {

void to_json(nlohmann::json& json, const RemoteConfig::Data& data) { json = {{"IgnoreGroups", data.IgnoreGroups}}; }

void from_json(const nlohmann::json& json, RemoteConfig::Data& data)
{
    data = {};
    // A missing or null key leaves the list empty, while a value of the wrong type makes get_to
    // throw.
    if (const auto it = json.find("IgnoreGroups"); it != json.end() && !it->is_null()) it->get_to(data.IgnoreGroups);
}

RemoteConfig::RemoteConfig(IRemoteConfigSystem* remote) : remoteConfig(remote)
{
    // The alive token dies with this object, so a later notification does not reach a dangling
    // this.
    ConfigReadyOnce(remoteConfig, alive, [this] { UpdateOnConfig(); });
}

void RemoteConfig::UpdateOnConfig()
{
    try {
        data = remoteConfig ? remoteConfig->GetValue<Data>(configKey) : std::nullopt;
    } catch (const std::exception& e) {
        Logger::LogException(e);
        data.reset();
    }
    // From here on data holds a value, empty if the record was absent or unreadable.
    if (!data) data = Data{};
}

bool RemoteConfig::IsGroupIgnored(const std::string& groupName) const
{
    if (!data) return false;
    return std::find(data->IgnoreGroups.begin(), data->IgnoreGroups.end(), groupName) != data->IgnoreGroups.end();
}

} // namespace korvet::analytics
