/*
 * Counts occurrences per event name and lets one through when its count reaches the target, then
 * starts that count again. RegisterEvent works on the counters in memory, and SaveData writes
 * them. Targets are read through a pointer, so the map behind it must outlive this object.
 */
#include "korvet/adsmodule/CustomInterstitialShowEvents.h"

#include "korvet/core/data/DataCache.h"

#include <nlohmann/json.hpp>

namespace korvet {

void to_json(nlohmann::json& json, const CustomInterstitialShowEvents::Data& data)
{
    json = nlohmann::json{{"EventCounters", data.EventCounters}};
}

void from_json(const nlohmann::json& json, CustomInterstitialShowEvents::Data& data)
{
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "not an object", &json);
    // A missing or null entry leaves the counters empty instead of failing the load.
    if (auto it = json.find("EventCounters"); it != json.end() && !it->is_null()) it->get_to(data.EventCounters);
}

CustomInterstitialShowEvents::CustomInterstitialShowEvents(const std::map<std::string, double>& targetCounters)
    : targets(&targetCounters)
{
    LoadData();
}

void CustomInterstitialShowEvents::LoadData()
{
    if (!DataCache::HasData(DataKey)) return;
    // An unreadable record is kept aside by the data cache and reads as none.
    cache = DataCache::LoadData<Data>(DataKey).value_or(Data{});
}

void CustomInterstitialShowEvents::SaveData() const
{
    DataCache::SaveData(DataKey, cache, true);
}

bool CustomInterstitialShowEvents::RegisterEvent(const std::string& eventName)
{
    const auto target = targets->find(eventName);
    if (target == targets->end()) return false;
    const int count = cache.EventCounters[eventName] + 1;
    // With a target of 3, the counts 1 and 2 are kept and the third occurrence passes. A target of
    // 2.5 also passes at the third.
    if (static_cast<double>(count) >= target->second) {
        cache.EventCounters[eventName] = 0;
        return true;
    }
    cache.EventCounters[eventName] = count;
    return false;
}

} // namespace korvet
