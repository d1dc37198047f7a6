#pragma once

// The custom-events engine: install-lifetime usage counters (days, sessions, minutes played, games
// started and ended), and one-shot marketing events sent when the counters satisfy a remotely
// configured rule. Each event name is sent at most once per installation: a name is recorded as
// triggered before its event goes out, and waits (across runs) while consent or the SDKs are
// missing. Main thread only.

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "korvet/core/modules/Module.h"
#include "korvet/customevents/CustomEventRules.h"
#include "korvet/customevents/ICustomEventLib.h"

#include <memory>
#include <optional>
#include <string>

namespace korvet {

class IEventManager;
class IRemoteConfigSystem;

class CustomEventLib : public Module<CustomEventLib>, public ICustomEventLib, public ICustomEventLibDebug,
                       public ICustomEventLibIosMig {
public:
    static constexpr const char* ClassName = "CustomEventLib";
    static constexpr int CurrentVersion = 1;
    static constexpr const char* RemoteConfigKey = "custom_events_config";
    static constexpr float CheckTriggersIntervalSeconds = 60;
    static constexpr std::size_t RuleNameMaxLength = 40;
    static constexpr const char* VersionPrefs = "custom_event_lib_version";
    static constexpr const char* DataId = "custom_event_lib_data";

    // Once: the record, the rules, the game-round counters, playtime, the check loop, the session.
    // `frameworks` must outlive the module.
    void Initialize(IRemoteConfigSystem* remoteConfigSystem, std::unique_ptr<ICustomEventLibDataProvider> dataProvider,
                    ICustomEventLibFrameworks* frameworks, IEventManager* eventManager);
    bool Inited() const { return inited; }

    // ---- Metrics ---------------------------------------------------------------------------------------
    int NumDaysSinceInstallation() const override;
    std::int64_t TotalDailySessions() const override { return data.Get(CustomEventTrigger::DailySession); }
    std::int64_t TotalMinutesPlayed() const override { return data.Get(CustomEventTrigger::SecondsPlayed) / 60; }
    std::int64_t NumSessionsPlayedSinceInstallation() const override { return data.Get(CustomEventTrigger::StartSession); }
    std::int64_t TotalStartGame() const override { return data.Get(CustomEventTrigger::StartGame); }
    std::int64_t TotalEndGame() const override { return data.Get(CustomEventTrigger::EndGame); }
    float InterstitialRatio() const override;
    float AllAdsRatio() const override;
    bool IsConsentGiven() const;

    // ---- Counting and rules --------------------------------------------------------------------------------
    void IncreasePlaytime(std::int64_t seconds);
    void IncreaseEventDebug(CustomEventTrigger trigger, std::int64_t amount, bool checkEvents) override;
    void IncreaseEvent(CustomEventTrigger trigger, std::int64_t amount, bool checkEvents) override;
    void ApplyRemoteConfig();                        // a malformed value keeps the rules in force
    void ApplyRemoteConfig(const std::string& json); // throws on a malformed text
    void CheckTriggers();
    static std::string ValidateConditionName(const std::string& name);   // at most 40 characters, else 39

    // ---- Record -----------------------------------------------------------------------------------------
    CustomEventLibData& GetData() override { return data; }
    void SetData(CustomEventLibData record) { data = std::move(record); }
    const CustomEventsRemoteConfig& GetConfig() const { return config; }
    void Save() override;
    ICustomEventLibFrameworks* Frameworks = nullptr;

    static bool HasCustomEventsData();
    static std::optional<int> GetStoredVersion();
    static void ClearData();

protected:
    void OnDestroy() override;

private:
    void LoadRecord();
    void RegisterSession();
    void Count(CustomEventTrigger trigger, std::int64_t amount, bool check);
    void Prune(CustomEventsRemoteConfig& rules) const;
    void SendAwaitingEvents();
    engine::Routine CheckLoop();

    CustomEventLibData data;
    CustomEventsRemoteConfig config;
    IRemoteConfigSystem* remoteConfigSystem = nullptr;
    std::unique_ptr<ICustomEventLibDataProvider> dataProvider;
    IEventManager* eventManager = nullptr;
    engine::EventToken configToken = 0, startToken = 0, endToken = 0;
    bool inited = false;
};

// Counts focused playtime into the engine, five seconds at a time; a frame counts at most a second.
class CustomEventsPlaytimeTracker : public engine::Component {
public:
    static constexpr float playtimeSendIntervalInSeconds = 5;
    static constexpr float limitDeltaTime = 1.0f;
    engine::Handle<CustomEventLib> lib;

protected:
    void Update() override;

private:
    float playtimeInSeconds = 0;
};

} // namespace korvet
