#pragma once

// Stand-in of the remote-configuration SDK. It holds default values, fetches a document from a
// configured source (RemoteConfigSource) through the web layer, and activates what it fetched.
//
// - The document is a JSON object: a string member is that key's text, any other member its compact
//   JSON. Without a source the fetch succeeds with no values.
// - The last successful fetch (source, time, values) and the activated values are kept in
//   "<data dir>/remoteconfig/state.json", written atomically. Activated values are in force from
//   the next start on; a fetch within the cache expiration of the last success of the same source
//   uses that copy instead of a request.
// - The fetch continues on a worker thread; its continuation runs there too.
// - Every call is written to the "remoteconfig" outbox. Any thread.

#include "sdk/common/Scripted.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

enum class LastFetchStatus { Success, Failure, Pending };

struct RemoteConfigSettings {
    std::uint64_t FetchTimeoutInMilliseconds = 10000;
    std::uint64_t MinimumFetchInternalInMilliseconds = 43200000;
};

class RemoteConfig {
public:
    using Values = std::map<std::string, std::string>;

    // ---- Values ----------------------------------------------------------------------------------
    static void SetDefaults(const Values& defaults);
    // Defaults and activated keys, sorted.
    static std::vector<std::string> Keys();
    // The activated value, else the default; "" for an unknown key.
    static std::string GetValueString(const std::string& key);

    // ---- Fetch and activation ------------------------------------------------------------------------
    static void SetSource(std::string url);        // "" : no source
    static std::string Source();
    // Fetches (or takes the cached copy) and calls `continuation(completed)` on a worker thread;
    // completed is false when the fetch failed. Never calls back when scripted to hang.
    static void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(bool completed)> continuation);
    // Makes the fetched values the activated ones and stores them; false when nothing new was fetched.
    static bool Activate();
    static LastFetchStatus GetLastFetchStatus();
    static std::string LastFetchFailureReason();
    static std::int64_t ThrottledEndTimeMilliseconds();   // 0: not throttled
    static RemoteConfigSettings GetConfigSettings();
    static void SetConfigSettings(RemoteConfigSettings settings);

    // ---- Tests -----------------------------------------------------------------------------------------
    // Fail: the fetch fails without a request; Hang: it never answers; delay: before the answer.
    static void SetScript(Script script);
    // A document answered instead of reading the source (none: read the source).
    static void SetDocumentForTests(std::optional<std::string> document);
    static void SetClockForTests(std::function<std::chrono::system_clock::time_point()> clock);
    static int RequestCount();           // fetches that read the source (not the cached copy)
    // Blocks until no fetch is running or the limit passes; true when idle.
    static bool WaitIdle(std::chrono::milliseconds limit);
    // Forgets every value and setting; the stored state is read again on next use.
    static void ResetForTests();

    static constexpr const char* StateFileName = "state.json";   // under "<data dir>/remoteconfig/"
};

} // namespace sdk
