#pragma once

// The event-count gate of named interstitial events: an event passes at every Nth occurrence, N
// being its target in the remote configuration. The counts since the last pass are kept in the
// data cache under "CustomInterstitialShowEvents"; an unreadable record is kept aside under
// "CustomInterstitialShowEvents.bak" and the counts start empty. Main thread only.

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>

namespace korvet {

class CustomInterstitialShowEvents {
public:
    static constexpr const char* DataKey = "CustomInterstitialShowEvents";

    struct Data {
        std::map<std::string, int> EventCounters;
    };

    explicit CustomInterstitialShowEvents(const std::map<std::string, double>& targetCounters);

    const std::map<std::string, int>& EventCounters() const { return cache.EventCounters; }
    const std::map<std::string, double>& TargetEventCounters() const { return *targets; }
    void SetTargetEventCounters(const std::map<std::string, double>& targetCounters) { targets = &targetCounters; }
    void LoadData();
    void SaveData() const;
    // True when this occurrence reaches the event's target (the count starts again); false for an
    // event without a target, which counts nothing. A target of 1 or less passes every time.
    bool RegisterEvent(const std::string& eventName);

private:
    Data cache;
    const std::map<std::string, double>* targets;   // the remote record's map, shared
};

void to_json(nlohmann::json& json, const CustomInterstitialShowEvents::Data& data);
void from_json(const nlohmann::json& json, CustomInterstitialShowEvents::Data& data);

} // namespace korvet
