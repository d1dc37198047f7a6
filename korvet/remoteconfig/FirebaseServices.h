#pragma once

// The platform SDK's start-up services: the dependency check that every later module waits for,
// and the app instance's token that identifies the device to testers.
//
// Both keep their own status, written by worker-thread continuations (atomics; the token under a
// lock); anything the main thread must hear is handed over through ThreadManager.

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "korvet/core/config/IFirebaseToken.h"
#include "korvet/core/modules/Module.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace korvet {

// The first module: checks the SDK's dependencies. Ready when available; Error (with a log line)
// when they are not or when the check itself faults; start-up goes on either way.
class FirebaseDependencies : public Module<FirebaseDependencies>, public IAwaitedModule {
public:
    static constexpr const char* ClassName = "FirebaseDependencies";
    bool UseInternalStatus() const override { return true; }
    ModuleStatus Status() const override;
    void Initialize();
    bool HasFirebaseApp() const { return state->firebaseApp.load(); }

    bool InitializationCompleted() const override { return IsFinished(Status()); }
    void OnInitializationTimedOut() override;

private:
    struct Shared {
        std::atomic<int> status{-1};
        std::atomic<bool> firebaseApp{false};
    };
    std::shared_ptr<Shared> state = std::make_shared<Shared>();
};

// The instance token, requested once the remote configuration is ready and retried every half
// second while the device is online. TokenIdReady is raised on the main thread.
class FirebaseToken : public Module<FirebaseToken>, public IFirebaseToken {
public:
    static constexpr const char* ClassName = "FirebaseToken";
    static constexpr float RetryDelaySeconds = 0.5f;
    bool UseInternalStatus() const override { return true; }
    ModuleStatus Status() const override;

    void Initialize();
    std::string FirebaseTokenID() const override;
    engine::Event<> TokenIdReady;
    bool IsFetching() const { return state->fetching.load(); }

protected:
    void OnInstanceCreated() override;
    void OnDestroy() override;

private:
    struct Shared {
        std::atomic<int> status{-1};
        std::atomic<bool> fetching{false};
        mutable std::mutex mutex;
        std::string token;
    };
    void Request();
    engine::Routine RetryLater();

    std::shared_ptr<Shared> state = std::make_shared<Shared>();
    engine::EventToken configToken = 0;
};

// The token for testers: written to the log or handed to the share sheet.
class FirebaseUtils {
public:
    static std::string TokenText();          // "fUID_Token <token>", or "fUID_Token Failed"
    static void LogFirebaseTokenID();
    static void ShareFirebaseTokenID();      // to the game's share sheet; logged when there is none
};

} // namespace korvet
