/*
 * Decides whether this device may use the debug menu. The build settings and an installed debug
 * app are asked first, then the device's Firebase token is looked up in a list from remote config.
 * That list is kept in data, and readAfterFetch records whether it has been read since the first
 * fetch finished.
 */
#include "korvet/remoteconfig/DebugMenuRemoteGate.h"

#include "korvet/core/config/BuildOptions.h"
#include "korvet/core/config/IFirebaseToken.h"
#include "korvet/core/config/IRemoteConfigSystem.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/core/modules/ServiceLocator.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace korvet {

// Before the first fetch nothing is read here; IsLocalDebugDevice catches up later.
DebugMenuRemoteGate::DebugMenuRemoteGate()
{
    const IRemoteConfigSystem* remote = ServiceLocator<IRemoteConfigSystem>::Instance();
    if (remote && remote->InitialFetchDone()) UpdateConfigs();
}

void DebugMenuRemoteGate::UpdateConfigs()
{
    const IRemoteConfigSystem* remote = ServiceLocator<IRemoteConfigSystem>::Instance();
    if (!remote) return;
    // Set before the read, so a value that cannot be read is not tried again on every
    // IsLocalDebugDevice call. When GetValue throws, data keeps what it held before.
    if (remote->InitialFetchDone()) readAfterFetch = true;
    try {
        data = remote->GetValue<Data>(RemoteConfigKey);
    } catch (const std::exception& e) {
        Logger::LogErrorFormat("DebugMenuRemoteConfig: \"{0}\" cannot be read: {1}", RemoteConfigKey, e.what());
    }
}

// The order matters: the disabling switch beats everything, and a positive local answer needs
// neither remote config nor a token.
bool DebugMenuRemoteGate::IsLocalDebugDevice()
{
    if (DebugMenuRemoteConfig::IsDebugDisabled()) return false;
    if (IsDebugAppInstalled() || IsDebugByBuildSettings()) return true;
    const IRemoteConfigSystem* remote = ServiceLocator<IRemoteConfigSystem>::Instance();
    if (!readAfterFetch && remote && remote->InitialFetchDone()) UpdateConfigs();
    return IsTokenPresentInRemoteConfig();
}

bool DebugMenuRemoteGate::IsDebugByBuildSettings() { return BuildOptions::DebugMenuEnabled || DebugMenuRemoteConfig::IsDebugBuild(); }

std::string DebugMenuRemoteGate::GetTokenId()
{
    const IFirebaseToken* token = ServiceLocator<IFirebaseToken>::Instance();
    return token ? token->FirebaseTokenID() : std::string();
}

bool DebugMenuRemoteGate::IsValidToken() { return !GetTokenId().empty(); }

bool DebugMenuRemoteGate::IsTokenPresentInRemoteConfig() const
{
    if (!IsValidData()) return false;
    const std::string token = GetTokenId();
    // Without this test an empty entry in the list would match every device that has no token yet.
    if (token.empty()) return false;
    const auto& list = *data->EnabledDebugDeviceTokenIDs;
    return std::find(list.begin(), list.end(), token) != list.end();
}

void from_json(const nlohmann::json& json, DebugMenuRemoteGate::Data& data)
{
    if (!json.is_object()) throw std::invalid_argument("DebugMenuConfig is not an object");
    data = DebugMenuRemoteGate::Data();
    // An absent or null list stays unset, which differs from an empty one; an element that is not
    // a string makes get throw.
    if (const auto it = json.find("EnabledDebugDeviceTokenIDs"); it != json.end() && !it->is_null())
        data.EnabledDebugDeviceTokenIDs = it->get<std::vector<std::string>>();
}

void to_json(nlohmann::json& json, const DebugMenuRemoteGate::Data& data)
{
    // Starts as an object so that an unset list gives {}, which from_json accepts; a null value
    // would make it throw.
    json = nlohmann::json::object();
    if (data.EnabledDebugDeviceTokenIDs) json["EnabledDebugDeviceTokenIDs"] = *data.EnabledDebugDeviceTokenIDs;
}

} // namespace korvet
