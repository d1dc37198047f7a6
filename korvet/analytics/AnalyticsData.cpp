/*
 * Keeps one record in memory and moves it to and from storage. The first access loads it,
 * preferring the older file over the cache, and later accesses share that object until it is
 * replaced or reset. Storage errors end in the log and not at the caller, who then works with
 * whatever record could be had.
 */
#include "korvet/analytics/AnalyticsData.h"

#include "korvet/analytics/AnalyticsTypes.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/logging/Logger.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace korvet::analytics {

namespace {

std::optional<Data>& Shared()
{
    static std::optional<Data> data;
    return data;
}

// The older file's record; none when there is no file, it is empty or it cannot be read (then
// it is set aside, so it cannot override the cache again).
std::optional<Data> LoadLegacyFile()
{
    // The filesystem calls here take an error code, so a missing file or a failed rename does not
    // throw.
    const std::filesystem::path file = Config::DataSavingPath();
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().empty()) return std::nullopt;
    try {
        return DataCache::Deserialize<Data>(text.str());
    } catch (const std::exception& e) {
        Logger::LogWarningFormat("Analytics data file {0} cannot be read ({1}); it is kept as {0}.bak", file.string(), e.what());
        std::filesystem::rename(file, std::filesystem::path(file.string() + ".bak"), error);
        return std::nullopt;
    }
}

} // namespace

void to_json(nlohmann::json& json, const Data& data)
{
    json = {{"FirstLaunch", data.FirstLaunch}, {"LaunchNumber", data.LaunchNumber}, {"PlayedSeconds", data.PlayedSeconds}};
}

void from_json(const nlohmann::json& json, Data& data)
{
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "the analytics record is not an object", &json);
    // Starts from the defaults, so absent keys keep them: {"LaunchNumber": 3} gives FirstLaunch
    // true, 3 launches and 0 seconds. A key with a value of the wrong type throws, which the
    // loaders catch.
    data = Data{};
    if (json.contains("FirstLaunch")) json.at("FirstLaunch").get_to(data.FirstLaunch);
    if (json.contains("LaunchNumber")) json.at("LaunchNumber").get_to(data.LaunchNumber);
    if (json.contains("PlayedSeconds")) json.at("PlayedSeconds").get_to(data.PlayedSeconds);
}

Data& Data::Get()
{
    if (!Shared()) Shared() = Load();
    return *Shared();
}

Data Data::Load()
{
    if (std::optional<Data> legacy = LoadLegacyFile()) {
        try {
            // Saved before the file is removed: if the save throws, the removal is skipped and the
            // file is still there for the next load.
            DataCache::SaveData(Config::DataPrefsName, *legacy, true);
            std::error_code error;
            std::filesystem::remove(Config::DataSavingPath(), error);
            if (error) Logger::LogWarningFormat("Analytics data file cannot be removed: {0}", error.message());
        } catch (const std::exception& e) {
            Logger::LogException(e);
        }
        return *legacy;
    }
    try {
        if (std::optional<Data> cached = DataCache::LoadData<Data>(Config::DataPrefsName)) return *cached;
    } catch (const std::exception& e) {
        Logger::LogException(e);
    }
    return Data{};
}

void Data::Save()
{
    try {
        // Get loads the record first if nobody has used it yet, so that stored figures are written
        // back and not defaults.
        DataCache::SaveData(Config::DataPrefsName, Get(), true);
    } catch (const std::exception& e) {
        Logger::LogException(e);
    }
}

// Once a record is loaded this assigns into the same object, so references from Get stay valid and
// see the new values. ResetForTests destroys that object and ends them.
void Data::Set(const Data& data) { Shared() = data; }

void Data::ResetForTests() { Shared().reset(); }

} // namespace korvet::analytics
