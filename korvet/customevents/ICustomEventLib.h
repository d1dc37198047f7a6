#pragma once

// What the custom-events engine offers its readers (the usage metrics), its debug page and the
// import of older counters, and what it is given: the SDK bridge and the ad-ratio and consent source.

#include "korvet/customevents/CustomEventLibData.h"

#include <cstdint>
#include <string>

namespace korvet {

class ICustomEventLib {
public:
    virtual ~ICustomEventLib() = default;
    virtual int NumDaysSinceInstallation() const = 0;
    virtual std::int64_t TotalDailySessions() const = 0;
    virtual std::int64_t TotalMinutesPlayed() const = 0;
    virtual std::int64_t NumSessionsPlayedSinceInstallation() const = 0;
    virtual std::int64_t TotalStartGame() const = 0;
    virtual std::int64_t TotalEndGame() const = 0;
    virtual float InterstitialRatio() const = 0;
    virtual float AllAdsRatio() const = 0;
};

class ICustomEventLibDebug {
public:
    virtual ~ICustomEventLibDebug() = default;
    virtual void IncreaseEventDebug(CustomEventTrigger trigger, std::int64_t amount, bool checkEvents) = 0;
};

class ICustomEventLibIosMig {
public:
    virtual ~ICustomEventLibIosMig() = default;
    virtual void IncreaseEvent(CustomEventTrigger trigger, std::int64_t amount, bool checkEvents) = 0;
    virtual CustomEventLibData& GetData() = 0;
    virtual void Save() = 0;
};

class ICustomEventLibFrameworks {
public:
    virtual ~ICustomEventLibFrameworks() = default;
    virtual bool AreFrameworksReady() const = 0;
    virtual bool SendEvent(const std::string& eventName) = 0;
};

class ICustomEventLibDataProvider {
public:
    virtual ~ICustomEventLibDataProvider() = default;
    virtual float InterstitialRatio() const = 0;
    virtual float AllAdsRatio() const = 0;
    virtual bool IsConsentGiven() const = 0;
};

} // namespace korvet
