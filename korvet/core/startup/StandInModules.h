#pragma once

// Small stand-ins for the modules of the library's later layers, giving the start-up and the
// callers the results they rely on until the real module replaces them (KorvetModuleBindings).

#include "engine/core/Event.h"
#include "korvet/core/config/IFirebaseToken.h"
#include "korvet/core/config/IRemoteConfigSystem.h"
#include "korvet/core/modules/Module.h"
#include "sdk/common/Scripted.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace korvet {

// The platform SDK's dependency check: Ready or Error when the check answers (on a worker thread).
class StandInFirebaseDependencies : public Module<StandInFirebaseDependencies>, public IAwaitedModule {
public:
    static constexpr const char* ClassName = "FirebaseDependencies";
    bool UseInternalStatus() const override { return true; }
    ModuleStatus Status() const override;
    void Initialize();
    bool InitializationCompleted() const override { return IsFinished(Status()); }
    void OnInitializationTimedOut() override { SetStatus(ModuleStatus::Warning); }

private:
    // Written by the check's continuation, which may outlive the module.
    std::shared_ptr<std::atomic<int>> answer = std::make_shared<std::atomic<int>>(-1);
};

// Remote configuration without a configured address: the one fetch of the run succeeds with no
// values on the next frame (or never, when scripted to hang).
class StandInRemoteConfigSystem : public Module<StandInRemoteConfigSystem>, public IRemoteConfigSystem,
                                  public IAwaitedModule {
public:
    static constexpr const char* ClassName = "RemoteConfigSystem";
    bool UseInternalStatus() const override { return true; }
    void Initialize();

    engine::Event<>& OnConfigReady() override { return configReady; }
    std::vector<std::string> GetKeys() const override { return {}; }
    std::optional<std::string> GetValueString(const std::string&) const override { return std::nullopt; }
    bool InitializationFinished() const override { return IsFinished(Status()); }
    bool InitialFetchDone() const override { return fetchDone; }
    bool InitializationCompleted() const override { return fetchDone; }
    void OnInitializationTimedOut() override { SetStatus(ModuleStatus::Warning); }

    static void SetFetchScript(sdk::Script script);   // tests
    static void ResetForTests();

protected:
    void OnInstanceCreated() override;
    void OnDestroy() override;

private:
    engine::Event<> configReady;
    bool fetchDone = false;
};

// The instance token: requested once the remote configuration is ready, retried while online.
class StandInFirebaseToken : public Module<StandInFirebaseToken>, public IFirebaseToken {
public:
    static constexpr const char* ClassName = "FirebaseToken";
    bool UseInternalStatus() const override { return true; }
    void Initialize();
    std::string FirebaseTokenID() const override;
    engine::Event<> TokenIdReady;

protected:
    void OnInstanceCreated() override;
    void OnDestroy() override;

private:
    void Request();
    engine::Routine RetryLater();
    mutable std::mutex tokenMutex;
    std::string token;
};

// Any other neighbouring module: a named object with a status, written from outside unless the
// module keeps its own. One per class name.
class NeighbourStandIn : public engine::Component, public IModuleStatus, public IModuleStatusSetter {
public:
    NeighbourStandIn(std::string className, bool internalStatus) : className(std::move(className)), internal(internalStatus) {}

    // The stand-in of that class, created on its persistent object ("Korvet - <class>" unless named).
    static NeighbourStandIn* CreateInstance(const std::string& className, bool internalStatus = false,
                                            const std::string& objectName = "");
    static NeighbourStandIn* Instance(const std::string& className);

    ModuleStatus Status() const override { return status.load(); }
    bool UseInternalStatus() const override { return internal; }
    void SetStatusFromOutside(ModuleStatus value) override;
    void SetOwnStatus(ModuleStatus value) { status = value; }
    const std::string& ClassName() const { return className; }
    int InitializeCalls = 0;

private:
    std::string className;
    bool internal;
    std::atomic<ModuleStatus> status{ModuleStatus::WaitingInitialization};
};

} // namespace korvet
