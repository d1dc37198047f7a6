/*
 * Takes the remote configuration from its defaults through one fetch to the ready notification.
 * Initialize merges the defaults, hands them to the SDK and calls Fetch; the answer or the
 * start-up time-out then reaches Settle, and whichever comes first fixes the outcome. Reads go to
 * the SDK at each call and nothing is cached here. The source addresses and the test switch live
 * in one static record under a mutex, so they can be set before an instance exists.
 */
#include "korvet/remoteconfig/RemoteConfigSystem.h"

#include "korvet/core/config/BuildOptions.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/threads/ThreadManager.h"
#include "korvet/remoteconfig/RemoteConfigDefaults.h"
#include "sdk/crashreporting/CrashReporting.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "sdk/remoteconfig/RemoteConfigSource.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace korvet {

namespace {

struct SourceSettings {
    std::mutex mutex;
    std::string configured;
    std::optional<std::string> commandLine;
    bool doNotFetchForTests = false;
};

// Built on first use, so the setters work however early they are called.
SourceSettings& Settings()
{
    static SourceSettings settings;
    return settings;
}

// Takes the mutex itself, so it must not be called with that mutex held: std::mutex is not
// recursive.
bool DoNotFetch()
{
    std::lock_guard lock(Settings().mutex);
    return BuildOptions::DoNotFetchRemoteConfig || Settings().doNotFetchForTests;
}

} // namespace

// ---- Defaults --------------------------------------------------------------------------------------

RemoteConfigSystem::Defaults RemoteConfigSystem::AssembleDefaults(std::optional<Defaults> given)
{
    Defaults target;
    // A given map replaces only the game's resource; the library's defaults are merged in either
    // way.
    if (given) target = std::move(*given);
    else if (auto game = RemoteConfigDefaults::Load(RemoteConfigDefaultFilepath)) target = std::move(*game);
    else Logger::LogWarningFormat("RemoteConfigSystem: no game defaults in {0}", RemoteConfigDefaultFilepath);

    if (auto library = RemoteConfigDefaults::Load(RemoteConfigKorvetDefaultFilepath)) {
        // emplace leaves an existing key alone: game {a: 1} with library {a: 2, b: 3} gives {a: 1,
        // b: 3}.
        for (auto& [key, value] : *library) target.emplace(key, std::move(value));   // the game's keys win
    } else {
        Logger::LogWarningFormat("RemoteConfigSystem: no library defaults in {0}", RemoteConfigKorvetDefaultFilepath);
    }
    return target;
}

void RemoteConfigSystem::SetDefaults(const Defaults* defaults)
{
    if (!defaults) throw std::invalid_argument("Defaults can't be NULL");
    sdk::RemoteConfig::SetDefaults(*defaults);
}

// ---- Start-up --------------------------------------------------------------------------------------

void RemoteConfigSystem::Initialize(std::optional<Defaults> defaults)
{
    if (!CanStartInitializeProcess()) return;
    SetStatus(ModuleStatus::Initializing);
    const Defaults map = AssembleDefaults(std::move(defaults));
    // Has to come before Fetch, which raises the ready event synchronously when fetching is off;
    // its listeners may read values right then.
    SetDefaults(&map);
    Fetch();
    Logger::Log("Rcs init");
    sdk::CrashReporting::Log("Rcs init");
}

void RemoteConfigSystem::Fetch()
{
    if (InitialFetchDone() || IsFetching()) return;
    engine::Handle<RemoteConfigSystem> self(this);
    if (DoNotFetch()) {
        // Without a fetch everything is settled on the spot. Setting ended makes a later time-out
        // return at once, and FetchSuccess stays false although the status is Ready. A listener
        // that subscribes after this must check InitialFetchDone, as the event has passed.
        shared->ended = true;
        shared->finalStatus = static_cast<int>(ModuleStatus::Ready);
        shared->initialFetchDone = true;
        configReady.Invoke();
        return;
    }

    std::string source;
    {
        std::lock_guard lock(Settings().mutex);
        source = sdk::RemoteConfigSource::Resolve(Settings().configured, Settings().commandLine);
    }
    // These branches only choose the log line; the source is handed over and the fetch started in
    // each case.
    if (const auto refusal = sdk::RemoteConfigSource::Refusal(source))
        Logger::LogWarningFormat("RemoteConfigSystem: the source '{0}' is refused: {1}", source, *refusal);
    else if (source.empty())
        Logger::Log("RemoteConfigSystem: no source configured; the defaults stay in force");
    else
        Logger::LogFormat("RemoteConfigSystem: fetching from {0}", source);
    sdk::RemoteConfig::SetSource(source);

    // Set before the call, because the answer may arrive on another thread at once; set
    // afterwards, it could overwrite the false written by Settle and stay true.
    shared->isFetching = true;
    std::shared_ptr<Shared> state = shared;
    // The 8 hours are passed as 28800 seconds.
    sdk::RemoteConfig::FetchAsync(std::chrono::duration_cast<std::chrono::seconds>(CacheExpiration),
                                  [state, self](bool completed) {
                                      // A completed task alone is not enough; the SDK must also
                                      // report that the fetch succeeded.
                                      const bool ok =
                                          completed && sdk::RemoteConfig::GetLastFetchStatus() == sdk::LastFetchStatus::Success;
                                      Settle(state, self, ok);
                                  });
}

void RemoteConfigSystem::Settle(const std::shared_ptr<Shared>& state, engine::Handle<RemoteConfigSystem> self, bool ok)
{
    // The exchange lets exactly one caller through, even when the worker's answer and the time-out
    // arrive together.
    if (state->ended.exchange(true)) return;   // already settled: a late answer only fills the SDK's copy
    if (ok) {
        // Activated before anyone is told, so the first readers see the fetched values.
        if (!DoNotFetch()) sdk::RemoteConfig::Activate();
        state->fetchSuccess = true;
    }
    state->finalStatus = static_cast<int>(ok ? ModuleStatus::Ready : ModuleStatus::Warning);
    state->isFetching = false;
    // Written after the other fields, so whoever sees it true also finds the final status and the
    // success flag in place.
    state->initialFetchDone = true;
    ThreadManager::RunOnMainThread(std::function<void()>([self] {
        if (RemoteConfigSystem* module = self.Get()) module->configReady.Invoke();
    }));
}

void RemoteConfigSystem::OnInitializationTimedOut()
{
    // Spares a misleading warning when the fetch has already ended. An answer can still slip in
    // after this test, and Settle's exchange deals with that.
    if (shared->ended.load()) return;
    Logger::LogWarning("RemoteConfigSystem: the first fetch did not end in time; going on with the defaults");
    Settle(shared, engine::Handle<RemoteConfigSystem>(this), false);
}

ModuleStatus RemoteConfigSystem::Status() const
{
    // Still -1 while the first fetch is unsettled; the base module's status applies until then.
    const int value = shared->finalStatus.load();
    return value >= 0 ? static_cast<ModuleStatus>(value) : Module::Status();
}

// ---- Reading ----------------------------------------------------------------------------------------

std::vector<std::string> RemoteConfigSystem::GetKeys() const { return sdk::RemoteConfig::Keys(); }

std::optional<std::string> RemoteConfigSystem::GetValueString(const std::string& key) const
{
    const std::vector<std::string> keys = GetKeys();
    // An unknown key and an empty value both give nullopt, so callers cannot tell them apart. The
    // key list is fetched and scanned at each call.
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) return std::nullopt;
    std::string value = sdk::RemoteConfig::GetValueString(key);
    if (value.empty()) return std::nullopt;
    return value;
}

// ---- Settings ----------------------------------------------------------------------------------------

void RemoteConfigSystem::SetDevelopmentModeEnabled(bool enable)
{
    // Read, changed and written back, so the other settings keep their values.
    sdk::RemoteConfigSettings settings = sdk::RemoteConfig::GetConfigSettings();
    settings.MinimumFetchInternalInMilliseconds = enable ? 0 : 300;
    sdk::RemoteConfig::SetConfigSettings(settings);
}

void RemoteConfigSystem::SetConfiguredSource(std::string url)
{
    std::lock_guard lock(Settings().mutex);
    Settings().configured = std::move(url);
}

void RemoteConfigSystem::SetSourceOverride(std::optional<std::string> url)
{
    std::lock_guard lock(Settings().mutex);
    Settings().commandLine = std::move(url);
}

void RemoteConfigSystem::SetDoNotFetchForTests(bool doNotFetch)
{
    std::lock_guard lock(Settings().mutex);
    Settings().doNotFetchForTests = doNotFetch;
}

void RemoteConfigSystem::ResetForTests()
{
    {
        // Clears the static settings too, since they outlive the module and would carry one test's
        // source or switch into the next.
        std::lock_guard lock(Settings().mutex);
        Settings().configured.clear();
        Settings().commandLine.reset();
        Settings().doNotFetchForTests = false;
    }
    sdk::RemoteConfig::ResetForTests();
    Module::ResetForTests();
    ServiceLocator<IRemoteConfigSystem>::SetInstance(nullptr);
}

void RemoteConfigSystem::OnInstanceCreated()
{
    ServiceLocator<IRemoteConfigSystem>::SetInstance(static_cast<IRemoteConfigSystem*>(this));
}

void RemoteConfigSystem::OnDestroy()
{
    // Leaves the locator alone if another instance has taken this one's place.
    if (ServiceLocator<IRemoteConfigSystem>::Instance() == this) ServiceLocator<IRemoteConfigSystem>::SetInstance(nullptr);
}

} // namespace korvet
