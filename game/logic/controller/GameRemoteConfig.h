#pragma once

#include "engine/core/Event.h"
#include "korvet/core/modules/Singleton.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

namespace korvet {
class IRemoteConfigSystem;
}

namespace solitaire {

// The game's own remote-configuration record ("game_config"): the daily-challenge settings, kept
// for the day the feature exists (nothing acts on them yet). Read at construction and again each
// time the remote configuration reports its fetch; listeners hear OnGameConfigReady after every
// read. Main thread only.
class GameRemoteConfig : public korvet::Singleton<GameRemoteConfig> {
public:
    static constexpr const char* gameConfigKey = "game_config";

    struct Data {
        // Written out: clang judges a nested class whose implicit constructor uses default member
        // initializers not default-constructible while the enclosing class is incomplete (the
        // optional member below), which keeps the JSON reader from building one.
        Data() {}
        std::vector<int> DailyChallengeNotificationDelays{1, 3, 5, 10, 100};
        bool DailyChallengeActive = false;
    };

    void UpdateConfigs();    // UpdateGameConfig, then OnGameConfigReady
    void UpdateGameConfig(); // an absent value clears the record; a malformed one keeps the last
    std::vector<int> GetDailyChallengeNotificationDelays() const;
    bool GetDailyChallengeActive() const;
    const std::optional<Data>& CurrentData() const { return data; }

    engine::Event<> OnGameConfigReady;

private:
    friend class korvet::Singleton<GameRemoteConfig>;
    GameRemoteConfig(); // reaches (or creates) the remote configuration and reads the record

    korvet::IRemoteConfigSystem* remoteConfig = nullptr;
    std::optional<Data> data;
};

void from_json(const nlohmann::json& json, GameRemoteConfig::Data& data); // missing keys keep their defaults
void to_json(nlohmann::json& json, const GameRemoteConfig::Data& data);

} // namespace solitaire
