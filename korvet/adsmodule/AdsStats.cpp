/*
 * Counts adverts asked for and adverts shown in two maps keyed by ad type, and writes the whole
 * map to the data cache after every count. Construction fills each map from the older file or else
 * from the stored record, then a routine waits for the event hub to be ready before the four
 * handlers are added. From then on hub events drive the counters. Ratios are worked out from the
 * maps at each call, so no derived value is stored. The handlers capture the object, so the
 * destructor takes them off the hub.
 */
#include "korvet/adsmodule/AdsStats.h"

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/events/EventManager.h"
#include "korvet/core/logging/Logger.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <system_error>

namespace korvet {

namespace {

// Types the constructor seeds with 0. Banner is not among them, so it appears in a map only when a
// record holds it or it is registered or reset directly.
constexpr KVAdType CountedTypes[] = {KVAdType::Interstitial, KVAdType::MediumRect, KVAdType::RewardedVideo};

int CountOf(const std::map<KVAdType, int>& map, KVAdType type)
{
    // A lookup with find leaves the map as it is, where operator[] would need a non-const map and
    // add an entry.
    const auto it = map.find(type);
    return it == map.end() ? 0 : it->second;
}

int Sum(const std::map<KVAdType, int>& map)
{
    int sum = 0;
    for (const auto& [type, count] : map) sum += count;
    return sum;
}

// The earlier version's file, read once. Empty or absent: none. Malformed: renamed to "<file>.bak".
std::optional<std::map<KVAdType, int>> ReadOlderFile(const std::filesystem::path& path, bool& found)
{
    // With the error_code overload a file-system error does not throw; exists then returns false
    // and the file counts as absent.
    std::error_code error;
    found = std::filesystem::exists(path, error);
    if (!found) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // found stays true for a blank file, so LoadMap deletes it and goes on to the stored record.
    if (text.str().find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
    try {
        // Bad JSON, a missing list, an out-of-range key and lists of unequal length all arrive as
        // exceptions derived from std::exception, so the one handler below covers them.
        return ReadOlderImpressionsFile(text.str());
    } catch (const std::exception& e) {
        Logger::LogWarning("AdsStats: cannot read " + path.string() + ": " + e.what() + "; kept as .bak");
        std::filesystem::path aside = path;
        // Appends to the full name, giving "impressionsData.json.bak"; replace_extension would
        // drop the ".json".
        aside += ".bak";
        std::filesystem::rename(path, aside, error);
        found = false;   // nothing left to delete
        return std::nullopt;
    }
}

void DeleteFile(const std::filesystem::path& path)
{
    std::error_code error;
    // Removing a file that is already gone is not an error, so it gives no warning.
    std::filesystem::remove(path, error);
    if (error) Logger::LogWarning("AdsStats: cannot delete " + path.string() + ": " + error.message());
}

// A readable older file wins over the stored record and overwrites it. A blank or malformed one
// falls through to the record, and the map is empty only when that gives nothing either.
std::map<KVAdType, int> LoadMap(const std::filesystem::path& olderFile, const char* key)
{
    bool found = false;
    std::optional<std::map<KVAdType, int>> map = ReadOlderFile(olderFile, found);
    if (found) {
        // Stored before the file goes, so a stop in between loses nothing.
        if (map) DataCache::SaveData(key, AdTypeCounts{*map}, true);
        DeleteFile(olderFile);
        if (map) return *map;
    }
    if (DataCache::HasData(key)) {
        // An unreadable record is kept aside by the data cache and reads as none.
        if (std::optional<AdTypeCounts> stored = DataCache::LoadData<AdTypeCounts>(key)) return stored->counts;
    }
    return {};
}

} // namespace

// These names are the keys of the stored JSON. Changing one makes existing records unreadable,
// because from_json throws on a name it does not know.
const char* ToString(KVAdType type)
{
    switch (type) {
    case KVAdType::Interstitial: return "Interstitial";
    case KVAdType::RewardedVideo: return "RewardedVideo";
    case KVAdType::MediumRect: return "MediumRect";
    case KVAdType::Banner: return "Banner";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "Interstitial";
}

bool TryParseKVAdType(const std::string& name, KVAdType& type)
{
    // A new enum value has to be added to this list as well as to ToString, or records holding it
    // are rejected on load. The match is case-sensitive, and type is left untouched when nothing
    // matches.
    for (KVAdType candidate : {KVAdType::Interstitial, KVAdType::RewardedVideo, KVAdType::MediumRect, KVAdType::Banner}) {
        if (name == ToString(candidate)) {
            type = candidate;
            return true;
        }
    }
    return false;
}

void to_json(nlohmann::json& json, const AdTypeCounts& record)
{
    // Starting from an object makes an empty map come out as {}; a null would be refused by
    // from_json.
    json = nlohmann::json::object();
    for (const auto& [type, count] : record.counts) json[ToString(type)] = count;
}

void from_json(const nlohmann::json& json, AdTypeCounts& record)
{
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "ad counts are not an object", &json);
    record.counts.clear();
    for (const auto& [name, count] : json.items()) {
        KVAdType type{};
        // One bad entry rejects the whole record, so counts are never taken over in part.
        if (!TryParseKVAdType(name, type)) throw nlohmann::json::other_error::create(501, "unknown ad type " + name, &json);
        // 3 is accepted, while 3.0 and "3" are not.
        if (!count.is_number_integer()) throw nlohmann::json::type_error::create(302, "count of " + name + " is not an integer", &json);
        record.counts[type] = count.get<int>();
    }
}

// For example, {"keys":[0,1],"values":[5,2]} becomes Interstitial 5 and RewardedVideo 2. A key
// that occurs twice keeps its last value.
std::map<KVAdType, int> ReadOlderImpressionsFile(const std::string& text)
{
    const nlohmann::json json = nlohmann::json::parse(text);
    if (!json.is_object()) throw std::runtime_error("not a JSON object");
    DictionaryOfKVAdTypeInt dic;
    for (const nlohmann::json& key : json.at("keys")) {
        const int value = key.get<int>();
        // Checked before the cast, so no number outside the enum can become a key.
        if (value < 0 || value > 3) throw std::runtime_error("Error migrating old KVAdType to new one, for value: " + std::to_string(value));
        dic.keys.push_back(static_cast<KVAdType>(value));
    }
    for (const nlohmann::json& value : json.at("values")) dic.values.push_back(value.get<int>());
    // Pairs the lists by position and throws when their lengths differ.
    dic.OnAfterDeserialize();
    return dic.map;
}

std::filesystem::path AdsStats::desiredImpressionsPath()
{
    return engine::Application::PersistentDataPath() / "desiredImpressionsData.json";
}

std::filesystem::path AdsStats::impressionsPath()
{
    return engine::Application::PersistentDataPath() / "impressionsData.json";
}

AdsStats::AdsStats(engine::Component& host)
{
    // Loading replaces the maps, so it has to come before the seeding below. try_emplace keeps
    // what was loaded: {Interstitial: 5} becomes Interstitial 5, MediumRect 0 and RewardedVideo 0.
    LoadDesiredImpressionsData();
    LoadImpressionsData();
    for (KVAdType type : CountedTypes) {
        desiredImpressionsByAdType.try_emplace(type, 0);
        impressionsByAdType.try_emplace(type, 0);
    }
    // The object is passed as a parameter because a coroutine copies its parameters into its own
    // frame, whereas a capture would die with the temporary lambda at the end of this statement.
    // The pointer is used after the wait, so the object must still exist then.
    host.StartRoutine([](AdsStats* stats) -> engine::Routine {
        engine::WaitUntil ready{[] {
            const EventManager* hub = EventManager::Instance();
            return hub && hub->Status() == ModuleStatus::Ready;
        }};
        co_await std::move(ready);
        stats->Subscribe();
    }(this));
}

AdsStats::~AdsStats() { Unsubscribe(); }

void AdsStats::LoadData()
{
    LoadDesiredImpressionsData();
    LoadImpressionsData();
}

void AdsStats::LoadDesiredImpressionsData() { desiredImpressionsByAdType = LoadMap(desiredImpressionsPath(), desiredImpressionsPrefs); }
void AdsStats::LoadImpressionsData() { impressionsByAdType = LoadMap(impressionsPath(), impressionsPrefs); }

void AdsStats::Subscribe()
{
    EventManager* hub = EventManager::Instance();
    // A second set of handlers would count every event twice.
    if (!hub || subscribed) return;
    subscribed = true;
    // Unsubscribe removes by index, so this order and the indices there must change together.
    tokens = {
        hub->OnDesiredImpressionInterstitial.Add([this] { RegisterDesiredImpressionOfAdType(KVAdType::Interstitial); }),
        hub->OnDesiredImpressionRewardedVideo.Add([this] { RegisterDesiredImpressionOfAdType(KVAdType::RewardedVideo); }),
        hub->OnImpressionInterstitial.Add([this] { RegisterImpressionOfAdType(KVAdType::Interstitial); }),
        hub->OnImpressionRewardedVideo.Add([this] { RegisterImpressionOfAdType(KVAdType::RewardedVideo); }),
    };
}

void AdsStats::Unsubscribe()
{
    EventManager* hub = EventManager::Instance();
    if (!hub || !subscribed) return;
    hub->OnDesiredImpressionInterstitial.Remove(tokens[0]);
    hub->OnDesiredImpressionRewardedVideo.Remove(tokens[1]);
    hub->OnImpressionInterstitial.Remove(tokens[2]);
    hub->OnImpressionRewardedVideo.Remove(tokens[3]);
    subscribed = false;
}

void AdsStats::RegisterDesiredImpressionOfAdType(KVAdType adType)
{
    // operator[] starts a missing type at 0, so types that were not seeded can be counted too.
    ++desiredImpressionsByAdType[adType];
    StoreDesiredImpressionsData();
}

void AdsStats::RegisterImpressionOfAdType(KVAdType adType)
{
    ++impressionsByAdType[adType];
    StoreImpressionsData();
}

void AdsStats::StoreDesiredImpressionsData() const
{
    DataCache::SaveData(desiredImpressionsPrefs, AdTypeCounts{desiredImpressionsByAdType}, true);
}

void AdsStats::StoreImpressionsData() const { DataCache::SaveData(impressionsPrefs, AdTypeCounts{impressionsByAdType}, true); }

void AdsStats::ResetShowRatioOfAdType(KVAdType adType)
{
    // Both counts go to 0 together, since clearing one alone would distort the ratio. Until each
    // has been counted again the ratio reads 0.
    desiredImpressionsByAdType[adType] = 0;
    impressionsByAdType[adType] = 0;
    StoreImpressionsData();
    StoreDesiredImpressionsData();
}

int AdsStats::GetTotalImpressionsOfAdType(KVAdType adType) const { return CountOf(impressionsByAdType, adType); }
int AdsStats::GetTotalDesiredImpressionsOfAdType(KVAdType adType) const { return CountOf(desiredImpressionsByAdType, adType); }
int AdsStats::GetImpressionsOfAllAds() const { return Sum(impressionsByAdType); }
int AdsStats::GetDesiredImpressionOfAllAds() const { return Sum(desiredImpressionsByAdType); }

float AdsStats::GetSuccessShowRatioOfAdType(KVAdType adType) const
{
    const int shown = GetTotalImpressionsOfAdType(adType);
    const int desired = GetTotalDesiredImpressionsOfAdType(adType);
    // The test avoids a division by zero and the casts avoid integer division: 3 shown of 4
    // desired gives 0.75, not 0. The result is not capped at 1.
    return shown > 0 && desired > 0 ? static_cast<float>(shown) / static_cast<float>(desired) : 0.0f;
}

float AdsStats::GetSuccessShowRatioOfAllAds() const
{
    const int shown = GetImpressionsOfAllAds();
    const int desired = GetDesiredImpressionOfAllAds();
    // This is the ratio of the sums, not the mean of the ratios: 1 of 2 interstitials and 9 of 10
    // rewarded videos give 10 / 12, about 0.83, not 0.7.
    return shown > 0 && desired > 0 ? static_cast<float>(shown) / static_cast<float>(desired) : 0.0f;
}

} // namespace korvet
