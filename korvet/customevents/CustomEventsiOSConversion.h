#pragma once

// Carries the older native iOS app's usage counters and already-sent event names into the
// custom-events engine, once per installation. Every value is read and checked first; only then
// are the counters, the names and the "migrated" mark written, together, so a bad value never
// leaves counters added without the mark (which would add them again next time). A day date that
// does not parse is logged and left out; an amount below zero adds nothing. Main thread only.

#include "korvet/customevents/ICustomEventLib.h"
#include "korvet/playerdata/iosmigration/IosPreferences.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace korvet {

class CustomEventsiOSConversion : public BaseiOSMigration {
public:
    static constexpr const char* DataKey = "customEvents_ios_conversion";
    static constexpr const char* NUM_OPENS_KEY = "KVApStNOK";
    static constexpr const char* NUM_DAYS_PLAYED_KEY = "KVApStNdpK";
    static constexpr const char* MINUTES_PLAYED_KEY = "KVApStmpk";
    static constexpr const char* NUM_GAMES_STARTED_KEY = "KVApStNGSK";
    static constexpr const char* NUM_GAMES_ENDED_KEY = "KVApStNGFK";
    static constexpr const char* INSTALATION_DATE_KEY = "KVApStIDk";
    static constexpr const char* LAST_DAY_OPENED_KEY = "KVApStLDOk";
    static constexpr const char* DISPATCHED_CUSTOM_EVENTS = "KVCEsDE";

    struct Data {
        bool HasMigrated = false;
    };

    explicit CustomEventsiOSConversion(ICustomEventLibIosMig* customEvents);

    static CustomEventsiOSConversion* Instance();
    static void SetInstance(std::unique_ptr<CustomEventsiOSConversion> instance);
    // Creates the instance (with its stored record) when there is none; the engine must outlive it.
    static void Initialize(ICustomEventLibIosMig* customEvents);

    bool HasData() override;
    void Migrate(bool force) override;
    void Save();
    void ClearData();
    std::string GetStateString();
    const Data& MigrationData() const { return migrationData; }

    ICustomEventLibIosMig* CustomEventsInstance = nullptr;

private:
    Data migrationData;
};

void to_json(nlohmann::json& json, const CustomEventsiOSConversion::Data& data);
void from_json(const nlohmann::json& json, CustomEventsiOSConversion::Data& data);

// A custom-events engine over an in-memory record for tests of imports: counts, never saves or checks.
class MockNativeCustomEvents : public ICustomEventLib, public ICustomEventLibIosMig {
public:
    void IncreaseEvent(CustomEventTrigger trigger, std::int64_t amount, bool checkEvents) override;
    CustomEventLibData& GetData() override { return data; }
    void Save() override {}
    void CheckTriggers() {}

    int NumDaysSinceInstallation() const override;
    std::int64_t TotalDailySessions() const override { return data.Get(CustomEventTrigger::DailySession); }
    std::int64_t TotalMinutesPlayed() const override { return data.Get(CustomEventTrigger::SecondsPlayed) / 60; }
    std::int64_t NumSessionsPlayedSinceInstallation() const override { return data.Get(CustomEventTrigger::StartSession); }
    std::int64_t TotalStartGame() const override { return data.Get(CustomEventTrigger::StartGame); }
    std::int64_t TotalEndGame() const override { return data.Get(CustomEventTrigger::EndGame); }
    float InterstitialRatio() const override { return 0; }
    float AllAdsRatio() const override { return 0; }

private:
    CustomEventLibData data;
};

} // namespace korvet
