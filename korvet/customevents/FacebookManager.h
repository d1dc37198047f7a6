#pragma once

// Starts the social SDK and carries app events to it. Every event goes through the manager's queue
// (stored under "facebook_manager_data" at every change, so nothing appended is lost to a quit);
// once the SDK has initialised, the queue is passed on once per frame, each event removed as it
// passes (one the SDK refuses is logged and dropped). The SDK's automatic event logging and
// advertiser tracking follow the player's consent, at start and at every change. Main thread only.

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "korvet/core/modules/ModuleStatus.h"
#include "sdk/social/Social.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace korvet {

class FacebookManager : public engine::Component, public IModuleStatus {
public:
    static constexpr int CurrentVersion = 1;
    static constexpr const char* VersionPrefs = "facebook_manager_data_version";
    static constexpr const char* DataId = "facebook_manager_data";

    struct Event {
        std::string Name;
        std::optional<float> ValueToSum;
        nlohmann::json Parameters;   // an object, or null when absent
    };
    struct Data {
        std::vector<Event> EventsQueue;
    };

    static FacebookManager* Instance();
    static FacebookManager* CreateInstance();   // on "Korvet - FacebookManager", kept across loads
    // The SDK's settings asset: the app id and client token, set by the start-up before Initialize.
    static void SetSdkSettings(sdk::SocialSettings settings);

    void Initialize();   // once, from WaitingInitialization
    void LogAppEvent(const std::string& eventName);
    void LogAppEvent(const std::string& eventName, const nlohmann::json& parameters);
    ModuleStatus Status() const override { return status.load(); }

    std::optional<Data> LoadData();
    void SaveData(const Data& record);
    const Data& QueueForTests() const { return data; }
    static void ResetForTests();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnInitComplete();
    void FollowConsent();
    void Unsubscribe();

    std::atomic<ModuleStatus> status{ModuleStatus::WaitingInitialization};
    Data data;
    bool loaded = false;
    engine::EventToken consentGiven = 0, consentWithdrawn = 0;
};

void to_json(nlohmann::json& json, const FacebookManager::Event& event);
void from_json(const nlohmann::json& json, FacebookManager::Event& event);
void to_json(nlohmann::json& json, const FacebookManager::Data& data);
void from_json(const nlohmann::json& json, FacebookManager::Data& data);

} // namespace korvet
