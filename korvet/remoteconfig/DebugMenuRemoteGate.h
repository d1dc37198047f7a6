#pragma once

// Whether this device may open the debug menu, with the testers' token list from remote
// configuration ("DebugMenuConfig": {"EnabledDebugDeviceTokenIDs": [...]}). In order:
// "DEBUG_DISABLED" = 1 says no; a debug build, the build option or the verified test companion
// app says yes; else the device's instance token must be listed. The record is read again before
// every opening and whenever the first fetch has ended since the last read. Main thread only.

#include "korvet/debugmenu/DebugMenuRemoteConfig.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace korvet {

class DebugMenuRemoteGate : public IDebugMenuRemoteConfig {
public:
    static constexpr const char* RemoteConfigKey = "DebugMenuConfig";
    static constexpr const char* DebugAppPackage = "net.vovavuv.rereruz.qacheck";

    struct Data {
        std::optional<std::vector<std::string>> EnabledDebugDeviceTokenIDs;
    };

    DebugMenuRemoteGate();

    void UpdateConfigs() override;
    bool IsLocalDebugDevice() override;

    bool IsValidData() const { return data && data->EnabledDebugDeviceTokenIDs.has_value(); }
    static bool IsDebugByBuildSettings();
    static bool IsValidToken();
    static std::string GetTokenId();
    bool IsTokenPresentInRemoteConfig() const;
    // An installed package name alone proves nothing: the companion app counts only with a
    // verified signature, which this platform cannot give.
    static bool IsDebugAppInstalled() { return false; }

private:
    std::optional<Data> data;
    bool readAfterFetch = false;
};

void from_json(const nlohmann::json& json, DebugMenuRemoteGate::Data& data);
void to_json(nlohmann::json& json, const DebugMenuRemoteGate::Data& data);

} // namespace korvet
