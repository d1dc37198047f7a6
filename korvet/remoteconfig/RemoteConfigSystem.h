#pragma once

// The library module through which every part reads its remotely tunable settings: each key's value
// is the JSON text of a record its reader owns. It installs the game's and the library's defaults,
// fetches once per run (with a cache expiration of 8 hours), activates what arrived and then raises
// OnConfigReady once, on the main thread, whether the fetch succeeded or not.
//
// The fetch continues on a worker thread, which writes only the atomic flags and the final status
// and queues the notification through ThreadManager. A fetch that has not ended when the start-up's
// wait gives up (OnInitializationTimedOut) ends as failed there: Warning, one notification; a later
// answer only fills the SDK's copy for the next start.

#include "engine/core/Event.h"
#include "korvet/core/config/IRemoteConfigSystem.h"
#include "korvet/core/modules/Module.h"

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvet {

class RemoteConfigSystem : public Module<RemoteConfigSystem>, public IRemoteConfigSystem, public IAwaitedModule {
public:
    using Defaults = std::map<std::string, std::string>;

    static constexpr const char* ClassName = "RemoteConfigSystem";
    static constexpr const char* RemoteConfigDefaultFilepath = "RemoteConfig/Defaults";
    static constexpr const char* RemoteConfigKorvetDefaultFilepath = "RemoteConfig/KorvetDefaults";
    static constexpr std::chrono::hours CacheExpiration{8};

    // ---- Start-up ------------------------------------------------------------------------------------
    // Once, from WaitingInitialization: defaults (the given map, else the game's resource, each
    // merged with the library's), then the fetch. A missing or malformed resource counts as empty.
    void Initialize(std::optional<Defaults> defaults = std::nullopt);
    // Hands the map to the SDK; a null map throws "Defaults can't be NULL".
    static void SetDefaults(const Defaults* defaults);
    // The given map (or the game's defaults) with every library key it lacks added.
    static Defaults AssembleDefaults(std::optional<Defaults> given);

    // ---- IRemoteConfigSystem ---------------------------------------------------------------------------
    engine::Event<>& OnConfigReady() override { return configReady; }
    std::vector<std::string> GetKeys() const override;
    std::optional<std::string> GetValueString(const std::string& key) const override;
    bool InitializationFinished() const override { return IsFinished(Status()); }
    bool InitialFetchDone() const override { return shared->initialFetchDone.load(); }

    bool IsFetching() const { return shared->isFetching.load(); }
    bool FetchSuccess() const { return shared->fetchSuccess.load(); }

    // ---- Module ---------------------------------------------------------------------------------------
    bool UseInternalStatus() const override { return true; }
    ModuleStatus Status() const override;
    bool InitializationCompleted() const override { return InitialFetchDone(); }
    void OnInitializationTimedOut() override;

    // ---- Settings --------------------------------------------------------------------------------------
    static void SetDevelopmentModeEnabled(bool enable);   // minimum fetch interval 0 or 300 ms
    static void SetConfiguredSource(std::string url);     // the app configuration's address
    static void SetSourceOverride(std::optional<std::string> url);   // the command line's
    static void SetDoNotFetchForTests(bool doNotFetch);
    static void ResetForTests();

protected:
    void OnInstanceCreated() override;
    void OnDestroy() override;

private:
    // Shared with the fetch continuation, which may run after the module is gone.
    struct Shared {
        std::atomic<bool> isFetching{false};
        std::atomic<bool> initialFetchDone{false};
        std::atomic<bool> fetchSuccess{false};
        std::atomic<bool> ended{false};   // the first fetch has been settled (answer or bound)
        std::atomic<int> finalStatus{-1};
    };

    void Fetch();
    // Settles the first fetch once: flags, final status, one queued notification.
    static void Settle(const std::shared_ptr<Shared>& state, engine::Handle<RemoteConfigSystem> self, bool ok);

    engine::Event<> configReady;
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
};

} // namespace korvet
