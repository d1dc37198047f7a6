#pragma once

// The install's launch and playtime figures, one record per process shared by the trackers. It is
// kept in the data cache under "analytics_data"; an older build's file "analytics-data.json" in the
// data folder is moved into the cache once and then removed. Main thread.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>

namespace korvet::analytics {

struct Data {
    bool FirstLaunch = true;
    std::int32_t LaunchNumber = 0;
    std::int64_t PlayedSeconds = 0;

    // The shared record: loaded at the first use; a new record when nothing can be read.
    static Data& Get();
    // The older file when it holds a readable record (moved into the cache, the file removed), else
    // the cache's record. A file that cannot be read is set aside as "<file>.bak"; a cache record
    // that cannot be read is kept aside under "analytics_data.bak" by the cache.
    static Data Load();
    static void Save();              // the shared record to the cache; a failure is logged
    static void Set(const Data& data);
    static void ResetForTests();     // the next Get loads again
};

void to_json(nlohmann::json& json, const Data& data);
void from_json(const nlohmann::json& json, Data& data);

} // namespace korvet::analytics
