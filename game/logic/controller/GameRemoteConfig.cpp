/*
 * Keeps a typed copy of one remote-configuration value, read at construction and again whenever
 * the configuration system reports ready. UpdateConfigs performs the read and then raises the
 * event, while the getters answer from the copy, or from a default-built Data when it is empty.
 * The JSON converters fix the key names.
 */
#include "game/logic/controller/GameRemoteConfig.h"

#include "korvet/core/data/JsonNumbers.h"

#include "korvet/core/config/IRemoteConfigSystem.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/startup/KorvetModuleTable.h"

#include <nlohmann/json.hpp>

namespace solitaire {

// The record starts as Data() rather than empty, so CurrentData holds the defaults even when no
// configuration system can be found.
GameRemoteConfig::GameRemoteConfig() : data(Data())
{
    remoteConfig = korvet::ServiceLocator<korvet::IRemoteConfigSystem>::Instance();
    if (!remoteConfig) {
        // The module the library's start-up would create; it installs itself in its slot.
        if (const auto create = korvet::KorvetModuleBindings::Get("RemoteConfigSystem").createInstance) create();
        remoteConfig = korvet::ServiceLocator<korvet::IRemoteConfigSystem>::Instance();
    }
    // The configuration module lives for the whole run, and so does this record.
    if (remoteConfig) remoteConfig->OnConfigReady().Add([] { GameRemoteConfig::Instance().UpdateConfigs(); });
    // The subscription above covers later reports only; this call picks up what the system can
    // already give.
    UpdateConfigs();
}

void GameRemoteConfig::UpdateConfigs()
{
    UpdateGameConfig();
    // Raised even when the read failed or there is no configuration system, so hearing it does not
    // prove that the values changed.
    if (!OnGameConfigReady.IsEmpty()) OnGameConfigReady.Invoke();
}

void GameRemoteConfig::UpdateGameConfig()
{
    if (!remoteConfig) return;
    try {
        // The assignment happens only after GetValue returns, so an exception leaves the previous
        // record untouched.
        data = remoteConfig->GetValue<Data>(gameConfigKey);
    } catch (const std::exception& e) {
        korvet::Logger::LogException(e);
    }
}

std::vector<int> GameRemoteConfig::GetDailyChallengeNotificationDelays() const
{
    return data ? data->DailyChallengeNotificationDelays : Data().DailyChallengeNotificationDelays;
}

bool GameRemoteConfig::GetDailyChallengeActive() const
{
    return data ? data->DailyChallengeActive : Data().DailyChallengeActive;
}

void from_json(const nlohmann::json& json, GameRemoteConfig::Data& data)
{
    // find() on a JSON array or number simply returns end(), so without this check such a value
    // would pass as a record of defaults.
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "game_config is not an object", &json);
    // Resetting first makes a missing key read as its default, whatever the target held before.
    data = GameRemoteConfig::Data();
    if (const auto it = json.find("DailyChallengeNotificationDelays"); it != json.end()) {
        data.DailyChallengeNotificationDelays = korvet::JsonNumbers::ToInt32List(*it, "DailyChallengeNotificationDelays");
    }
    // A value that is present but not a boolean throws here instead of falling back to the
    // default.
    if (const auto it = json.find("DailyChallengeActive"); it != json.end()) data.DailyChallengeActive = it->get<bool>();
}

void to_json(nlohmann::json& json, const GameRemoteConfig::Data& data)
{
    json = nlohmann::json{{"DailyChallengeNotificationDelays", data.DailyChallengeNotificationDelays},
                          {"DailyChallengeActive", data.DailyChallengeActive}};
}

} // namespace solitaire
