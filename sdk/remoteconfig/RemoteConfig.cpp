/*
 * Fetches key/value settings in the background and serves them on top of built-in defaults.
 * FetchAsync starts a thread that runs RunFetch, which takes its answer from a script, a stored
 * copy, a test document or the web and leaves it as fetched. Those values become readable only
 * when Activate moves them to activated. Activated values and the last successful copy are kept in
 * a state file, read on first need. One mutex guards the shared state, and its condition variable
 * reports both finished and stopping fetches.
 */
#include "sdk/remoteconfig/RemoteConfig.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/web/WebRequest.h"
#include "sdk/common/OutboxLog.h"
#include "sdk/remoteconfig/RemoteConfigSource.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace sdk {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

namespace {

// The last successful fetch, kept across runs. The source is stored with it so that the copy is
// not used for another address.
struct StoredCopy {
    std::string source;
    double time = 0;   // unix seconds of the fetch
    RemoteConfig::Values values;
};

struct State {
    State()
    {
        // The web layer's worker is created first, so it is torn down after the fetch threads.
        engine::WebRequest::WaitUntilIdle(std::chrono::milliseconds(0));
    }
    ~State() { StopWorkers(); }

    // Ends and joins the fetch threads. It must be called without the mutex and not from a fetch
    // continuation, whose thread would then be joining itself.
    void StopWorkers()
    {
        std::vector<std::thread> running;
        {
            std::lock_guard lock(mutex);
            stopping = true;
            // Taken out under the lock but joined outside it, because a fetch needs the mutex to
            // finish.
            running.swap(workers);
        }
        // Cuts short fetches that are sitting out a scripted delay.
        wake.notify_all();
        for (auto& thread : running)
            if (thread.joinable()) thread.join();
        std::lock_guard lock(mutex);
        // Cleared again so that fetches started after a reset can run.
        stopping = false;
    }

    std::mutex mutex;
    std::condition_variable wake;
    bool loaded = false;
    // Lookup goes to activated first and then to defaults; fetched is not readable before
    // Activate.
    RemoteConfig::Values defaults, activated, fetched;
    bool hasFetched = false;
    std::optional<StoredCopy> lastSuccess;
    std::string source;
    LastFetchStatus lastStatus = LastFetchStatus::Pending;
    std::string failureReason;
    RemoteConfigSettings settings;
    Script script;
    std::optional<std::string> document;
    std::function<Clock::time_point()> clock;
    int requests = 0;
    // Fetches whose thread has not finished, continuation included; WaitIdle waits for zero.
    int running = 0;
    bool stopping = false;
    // Finished threads stay here too until StopWorkers joins them.
    std::vector<std::thread> workers;
};

State& S()
{
    static State state;
    return state;
}

double NowSeconds(const State& s)
{
    const Clock::time_point now = s.clock ? s.clock() : Clock::now();
    return std::chrono::duration<double>(now.time_since_epoch()).count();
}

fs::path StatePath()
{
    const fs::path& root = engine::Application::PersistentDataPath();
    if (root.empty()) return {};
    return root / "remoteconfig" / RemoteConfig::StateFileName;
}

// Strings are taken as they are and other types as their JSON text: "on" gives on, true gives
// true, 5 gives 5 and [1,2] gives [1,2].
RemoteConfig::Values ValuesOf(const nlohmann::json& object)
{
    RemoteConfig::Values values;
    for (auto it = object.begin(); it != object.end(); ++it)
        values[it.key()] = it.value().is_string() ? it.value().get<std::string>() : it.value().dump();
    return values;
}

// Reads the stored state once; a damaged file is set aside and the state starts empty. Lock held.
void LoadState(State& s)
{
    if (s.loaded) return;
    // Set before reading, so that a damaged file is reported once and not on each call.
    s.loaded = true;
    const fs::path path = StatePath();
    std::error_code error;
    if (path.empty() || !fs::exists(path, error)) return;
    try {
        std::ifstream in(path, std::ios::binary);
        const nlohmann::json stored = nlohmann::json::parse(in);
        if (!stored.is_object()) throw std::runtime_error("not a JSON object");
        // Both parts are read into locals and assigned only at the end, so an error in the second
        // cannot leave the first half applied.
        RemoteConfig::Values activated;
        if (const auto it = stored.find("activated"); it != stored.end()) activated = it->get<RemoteConfig::Values>();
        std::optional<StoredCopy> copy;
        // SaveState writes null when there is no copy, so null counts the same as a missing entry.
        if (const auto it = stored.find("lastSuccess"); it != stored.end() && !it->is_null()) {
            copy = StoredCopy{it->at("source").get<std::string>(), it->at("time").get<double>(),
                              it->at("values").get<RemoteConfig::Values>()};
        }
        s.activated = std::move(activated);
        s.lastSuccess = std::move(copy);
    } catch (const std::exception& e) {
        fs::path aside = path;
        aside += ".damaged";
        // Moved away so that the next SaveState does not overwrite the damaged contents.
        fs::rename(path, aside, error);
        engine::Log::Warning("remote configuration: the stored state " + path.string() + " cannot be read (" + e.what() +
                             "); it is kept as " + aside.string() + " and the defaults are used");
    }
}

// Writes the state file through a temporary file that is synced and renamed over it. Lock held.
void SaveState(const State& s)
{
    const fs::path path = StatePath();
    if (path.empty()) return;
    nlohmann::json stored = nlohmann::json::object();
    stored["activated"] = s.activated;
    if (s.lastSuccess) {
        stored["lastSuccess"] = {{"source", s.lastSuccess->source}, {"time", s.lastSuccess->time}, {"values", s.lastSuccess->values}};
    } else {
        stored["lastSuccess"] = nullptr;
    }
    const std::string text = stored.dump(2);
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    fs::path temporary = path;
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool written = fd >= 0;
    if (written) {
        std::size_t done = 0;
        // write may take only part of the text, so the loop goes on from where it stopped.
        while (written && done < text.size()) {
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            if (n <= 0) written = false;
            else done += static_cast<std::size_t>(n);
        }
        // The data must reach the disk before the rename; otherwise a crash could leave the final
        // name on an incomplete file.
        written = written && ::fsync(fd) == 0;
        // close stands first so that the descriptor is released even when writing has already
        // failed.
        written = ::close(fd) == 0 && written;
    }
    if (written) fs::rename(temporary, path, error);
    // On failure the previous state file stays as it was, and only the temporary one is removed.
    if (!written || error) {
        fs::remove(temporary, error);
        engine::Log::Warning("remote configuration: cannot write " + path.string());
    }
}

struct Answer {
    bool ok = false;
    std::string reason;        // failure
    RemoteConfig::Values values;
};

// The values of a fetched document, or why it is refused.
Answer ParseDocument(const std::string& text)
{
    Answer answer;
    try {
        const nlohmann::json document = nlohmann::json::parse(text);
        // Valid JSON such as [1,2] is refused here, since only an object has keys.
        if (!document.is_object()) {
            answer.reason = "the document is not a JSON object";
            return answer;
        }
        answer.ok = true;
        answer.values = ValuesOf(document);
    } catch (const std::exception& e) {
        answer.reason = std::string("the document is not JSON: ") + e.what();
    }
    return answer;
}

// Reads the source; gives up early when the state is being torn down.
Answer Request(State& s, const std::string& url, std::chrono::milliseconds timeout)
{
    Answer answer;
    engine::WebRequestOptions options;
    options.timeout = timeout;
    // The connection gets at most 5 seconds: a timeout of 3000 ms stays 3000, while 60000 becomes
    // 5000.
    options.connectTimeout = std::min(timeout, std::chrono::milliseconds(5000));
    const std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url, options);
    // Waits in steps of 50 ms so that a stop is noticed long before the request's own timeout.
    while (!request->WaitFor(std::chrono::milliseconds(50))) {
        std::lock_guard lock(s.mutex);
        if (s.stopping) {
            request->Abort();
            request->WaitFor(std::chrono::milliseconds(1000));
            answer.reason = "stopped";
            return answer;
        }
    }
    if (request->HasError()) {
        answer.reason = request->Error();
        const std::string code = std::to_string(request->ResponseCode());
        // Adds the status only when there is one and the message lacks it: "Not Found" with 404
        // becomes "Not Found (HTTP 404)".
        if (request->ResponseCode() != 0 && answer.reason.find(code) == std::string::npos) answer.reason += " (HTTP " + code + ")";
        return answer;
    }
    return ParseDocument(request->Text());
}

// Body of a fetch thread. It works on a snapshot taken under the lock, so a source or script set
// later affects only later fetches, and the slow parts run without holding up readers.
void RunFetch(std::chrono::seconds cacheExpiration, std::function<void(bool)> continuation)
{
    State& s = S();
    Script script;
    std::optional<std::string> document;
    std::string source;
    std::optional<StoredCopy> copy;
    std::chrono::milliseconds timeout{};
    double now = 0;
    {
        std::lock_guard lock(s.mutex);
        script = s.script;
        document = s.document;
        source = s.source;
        copy = s.lastSuccess;
        timeout = std::chrono::milliseconds(s.settings.FetchTimeoutInMilliseconds);
        now = NowSeconds(s);
    }
    // A copy from second 1000 with an expiration of 600 serves at 1500 but no longer at 1600. An
    // expiration of zero always fetches anew, and so does a clock set back before the copy's time.
    const bool cached = copy && copy->source == source && now >= copy->time &&
                        now - copy->time < static_cast<double>(cacheExpiration.count());

    // The continuation is not called and the status stays Pending, but the thread does end, so
    // WaitIdle is not blocked.
    if (script.outcome == Outcome::Hang) {
        OutboxLog::Write("remoteconfig", "fetch", {{"source", source}, {"mode", "requested"}, {"outcome", "no answer"}});
        return;
    }
    if (script.delay.count() > 0) {
        std::unique_lock lock(s.mutex);
        // Other fetches notify this variable when they end; the condition sends the wait back to
        // sleep unless the state is stopping.
        if (s.wake.wait_for(lock, script.delay, [&] { return s.stopping; })) return;
    }

    Answer answer;
    // The order of these cases is their priority: a scripted failure beats a fresh copy, which
    // beats the test document, and the web is asked last.
    if (script.outcome == Outcome::Fail) {
        answer.reason = "the fetch failed";
    } else if (cached) {
        answer.ok = true;
        answer.values = copy->values;
    } else if (document) {
        answer = ParseDocument(*document);
    } else if (source.empty()) {
        answer.ok = true;   // nothing configured: no values
    } else if (const auto refusal = RemoteConfigSource::Refusal(source)) {
        answer.reason = *refusal;
    } else {
        {
            std::lock_guard lock(s.mutex);
            ++s.requests;
        }
        answer = Request(s, source, timeout);
    }
    const bool requested = !cached && script.outcome != Outcome::Fail;

    {
        std::lock_guard lock(s.mutex);
        // A fetch overtaken by a stop publishes nothing and does not call its continuation.
        if (s.stopping) return;
        if (answer.ok) {
            s.fetched = answer.values;
            s.hasFetched = true;
            s.lastStatus = LastFetchStatus::Success;
            s.failureReason.clear();
            // A cached answer is not stored again, so the copy keeps its original time and does
            // expire.
            if (!cached) {
                s.lastSuccess = StoredCopy{source, NowSeconds(s), answer.values};
                SaveState(s);
            }
        } else {
            // Values from an earlier successful fetch stay in place and can still be activated.
            s.lastStatus = LastFetchStatus::Failure;
            s.failureReason = answer.reason;
        }
    }
    nlohmann::json fields{{"source", source}, {"mode", cached ? "cached" : (requested ? "requested" : "none")},
                          {"outcome", answer.ok ? "success" : "failure"}};
    if (answer.ok) fields["keys"] = answer.values.size();
    else fields["reason"] = answer.reason;
    OutboxLog::Write("remoteconfig", "fetch", fields);
    if (!answer.ok) engine::Log::Warning("remote configuration: the fetch from '" + source + "' failed: " + answer.reason);
    // Called on the fetch thread without the lock, so it may use Activate or the getters. WaitIdle
    // would not see zero from here, because this fetch still counts as running.
    if (continuation) engine::Log::Guarded("remote-configuration fetch continuation", [&] { continuation(answer.ok); });
}

} // namespace

// Replaces the whole set of defaults; keys missing from the new one are gone unless they are
// activated.
void RemoteConfig::SetDefaults(const Values& defaults)
{
    {
        std::lock_guard lock(S().mutex);
        LoadState(S());
        S().defaults = defaults;
    }
    nlohmann::json keys = nlohmann::json::array();
    for (const auto& [key, value] : defaults) keys.push_back(key);
    OutboxLog::Write("remoteconfig", "setDefaults", {{"keys", keys}});
}

// Joins both sets without duplicates: defaults b and c with activated a and b give a, b, c.
std::vector<std::string> RemoteConfig::Keys()
{
    std::lock_guard lock(S().mutex);
    LoadState(S());
    std::vector<std::string> keys;
    for (const auto& [key, value] : S().defaults) keys.push_back(key);
    for (const auto& [key, value] : S().activated)
        if (!S().defaults.count(key)) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// An unknown key gives an empty string, which the caller cannot tell from a key whose value is
// empty.
std::string RemoteConfig::GetValueString(const std::string& key)
{
    std::lock_guard lock(S().mutex);
    LoadState(S());
    if (const auto it = S().activated.find(key); it != S().activated.end()) return it->second;
    if (const auto it = S().defaults.find(key); it != S().defaults.end()) return it->second;
    return "";
}

void RemoteConfig::SetSource(std::string url)
{
    std::lock_guard lock(S().mutex);
    S().source = std::move(url);
}

std::string RemoteConfig::Source()
{
    std::lock_guard lock(S().mutex);
    return S().source;
}

void RemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(bool)> continuation)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Has to come before the thread starts, because RunFetch takes the stored copy without loading
    // it.
    LoadState(s);
    s.lastStatus = LastFetchStatus::Pending;
    // Counted here and not in the thread, so that a WaitIdle right after this call already sees
    // the fetch.
    ++s.running;
    s.workers.emplace_back([cacheExpiration, continuation = std::move(continuation)] {
        RunFetch(cacheExpiration, continuation);
        State& state = S();
        std::lock_guard done(state.mutex);
        --state.running;
        state.wake.notify_all();
    });
}

// Makes the fetched values current and saves them for the next run. Each successful fetch can be
// activated once; a second call returns false until another one succeeds.
bool RemoteConfig::Activate()
{
    std::size_t keys = 0;
    {
        std::lock_guard lock(S().mutex);
        if (!S().hasFetched) return false;
        // Replaces the set as a whole, so a key absent from the fetched values falls back to its
        // default.
        S().activated = S().fetched;
        S().hasFetched = false;
        keys = S().activated.size();
        SaveState(S());
    }
    OutboxLog::Write("remoteconfig", "activate", {{"keys", keys}});
    return true;
}

LastFetchStatus RemoteConfig::GetLastFetchStatus()
{
    std::lock_guard lock(S().mutex);
    return S().lastStatus;
}

std::string RemoteConfig::LastFetchFailureReason()
{
    std::lock_guard lock(S().mutex);
    return S().failureReason;
}

std::int64_t RemoteConfig::ThrottledEndTimeMilliseconds() { return 0; }

RemoteConfigSettings RemoteConfig::GetConfigSettings()
{
    std::lock_guard lock(S().mutex);
    return S().settings;
}

void RemoteConfig::SetConfigSettings(RemoteConfigSettings settings)
{
    std::lock_guard lock(S().mutex);
    S().settings = settings;
}

void RemoteConfig::SetScript(Script script)
{
    std::lock_guard lock(S().mutex);
    S().script = script;
}

// Stands in for the web request only; a stored copy that is still fresh is used before it.
void RemoteConfig::SetDocumentForTests(std::optional<std::string> document)
{
    std::lock_guard lock(S().mutex);
    S().document = std::move(document);
}

// The clock is called with the mutex held, so it must not call back into this class. An empty
// function returns to the system clock.
void RemoteConfig::SetClockForTests(std::function<Clock::time_point()> clock)
{
    std::lock_guard lock(S().mutex);
    S().clock = std::move(clock);
}

// Counts web requests only, not answers from the copy, the test document or a script.
int RemoteConfig::RequestCount()
{
    std::lock_guard lock(S().mutex);
    return S().requests;
}

// False when the limit passes with a fetch still running.
bool RemoteConfig::WaitIdle(std::chrono::milliseconds limit)
{
    std::unique_lock lock(S().mutex);
    return S().wake.wait_for(lock, limit, [] { return S().running == 0; });
}

void RemoteConfig::ResetForTests()
{
    State& s = S();
    // Before the lock, since StopWorkers takes the mutex itself and waits for threads that need
    // it.
    s.StopWorkers();
    std::lock_guard lock(s.mutex);
    // The state file is left on disk, so the next call that loads reads it again.
    s.loaded = false;
    s.defaults.clear();
    s.activated.clear();
    s.fetched.clear();
    s.hasFetched = false;
    s.lastSuccess.reset();
    s.source.clear();
    s.lastStatus = LastFetchStatus::Pending;
    s.failureReason.clear();
    s.settings = {};
    s.script = {};
    s.document.reset();
    s.clock = nullptr;
    s.requests = 0;
    s.running = 0;
}

} // namespace sdk
