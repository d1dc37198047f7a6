#pragma once

// How many interstitial and rewarded adverts the game asked for ("desired") and how many were
// shown, kept across runs in the data cache ("desired_impressions_data", "impressions_data"), with
// the success ratios the custom-events metrics read. Counts of an earlier version's files
// ("/desiredImpressionsData.json", "/impressionsData.json" in the data folder) are taken over
// once: stored first, then the file is deleted. A file or record that cannot be read is kept aside
// (the file as "<name>.bak", the record as "<key>.bak") and the counts start from 0. Main thread.

#include "engine/core/Event.h"

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Component;
}

namespace korvet {

enum class KVAdType : int { Interstitial = 0, RewardedVideo = 1, MediumRect = 2, Banner = 3 };
const char* ToString(KVAdType type);
bool TryParseKVAdType(const std::string& name, KVAdType& type);

// A map written as two parallel lists, the form of the earlier version's files.
template <class K, class V>
struct SerialDic {
    std::vector<K> keys;
    std::vector<V> values;
    std::map<K, V> map;

    void OnBeforeSerialize()
    {
        keys.clear();
        values.clear();
        for (const auto& [key, value] : map) {
            keys.push_back(key);
            values.push_back(value);
        }
    }
    // Throws std::runtime_error when the lists differ in length.
    void OnAfterDeserialize()
    {
        map.clear();
        if (keys.size() != values.size())
            throw std::runtime_error("There are " + std::to_string(keys.size()) + " keys and " + std::to_string(values.size()) +
                                     " values after deserialization. Make sure that both key and value types are serializable.");
        for (std::size_t i = 0; i < keys.size(); ++i) map[keys[i]] = values[i];
    }
};
using DictionaryOfKVAdTypeInt = SerialDic<KVAdType, int>;

// The earlier file's text read as a map (keys by their integers); throws on any malformed input.
std::map<KVAdType, int> ReadOlderImpressionsFile(const std::string& text);

class AdsStats {
public:
    static constexpr const char* desiredImpressionsPrefs = "desired_impressions_data";
    static constexpr const char* impressionsPrefs = "impressions_data";
    static std::filesystem::path desiredImpressionsPath();   // data folder + "/desiredImpressionsData.json"
    static std::filesystem::path impressionsPath();          // data folder + "/impressionsData.json"

    // Loads both maps, then subscribes to the event hub (on `host`) once the hub is ready.
    explicit AdsStats(engine::Component& host);
    ~AdsStats();
    AdsStats(const AdsStats&) = delete;
    AdsStats& operator=(const AdsStats&) = delete;

    void LoadData();
    void RegisterDesiredImpressionOfAdType(KVAdType adType);
    void RegisterImpressionOfAdType(KVAdType adType);
    void StoreDesiredImpressionsData() const;
    void StoreImpressionsData() const;
    void ResetShowRatioOfAdType(KVAdType adType);
    int GetTotalImpressionsOfAdType(KVAdType adType) const;
    int GetTotalDesiredImpressionsOfAdType(KVAdType adType) const;
    int GetImpressionsOfAllAds() const;
    int GetDesiredImpressionOfAllAds() const;
    float GetSuccessShowRatioOfAdType(KVAdType adType) const;
    float GetSuccessShowRatioOfAllAds() const;

    const std::map<KVAdType, int>& DesiredImpressions() const { return desiredImpressionsByAdType; }
    const std::map<KVAdType, int>& Impressions() const { return impressionsByAdType; }

private:
    void LoadDesiredImpressionsData();
    void LoadImpressionsData();
    void Subscribe();
    void Unsubscribe();

    std::map<KVAdType, int> desiredImpressionsByAdType;
    std::map<KVAdType, int> impressionsByAdType;
    std::vector<engine::EventToken> tokens;
    bool subscribed = false;
};

// The stored form of one map: a JSON object of ad-type names and counts.
struct AdTypeCounts {
    std::map<KVAdType, int> counts;
};
void to_json(nlohmann::json& json, const AdTypeCounts& record);
void from_json(const nlohmann::json& json, AdTypeCounts& record);   // throws on an unknown name or a bad count

} // namespace korvet
