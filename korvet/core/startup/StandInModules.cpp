#include "korvet/core/startup/StandInModules.h"

#include "korvet/core/logging/Logger.h"
#include "korvet/core/web/NetworkReachability.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/threads/ThreadManager.h"
#include "sdk/platform/DependencyCheck.h"
#include "sdk/platform/InstanceToken.h"

#include <map>
#include <stdexcept>

namespace korvet {

// ---- Dependency check ------------------------------------------------------------------------------

ModuleStatus StandInFirebaseDependencies::Status() const
{
    // The answer holds -1 until the check replies, and until then the module's own status counts.
    // After a time-out has set Warning, a reply of Ready still makes this return Ready.
    const int value = answer->load();
    if (value >= 0) return static_cast<ModuleStatus>(value);   // a late answer still counts
    return Module::Status();
}

void StandInFirebaseDependencies::Initialize()
{
    SetStatus(ModuleStatus::Initializing);
    sdk::DependencyCheck::SetLogLevel(3);
    Logger::ForceLog("Firebase. Check Dependencies");
    // The continuation captures this shared pointer and not the module, so a reply after the
    // module is gone writes to memory that is still alive.
    std::shared_ptr<std::atomic<int>> target = answer;
    sdk::DependencyCheck::CheckAndFixDependenciesAsync([target](sdk::DependencyStatus status) {
        *target = static_cast<int>(status == sdk::DependencyStatus::Available ? ModuleStatus::Ready : ModuleStatus::Error);
    });
}

// ---- Remote configuration --------------------------------------------------------------------------

namespace {
sdk::Script& FetchScript()
{
    static sdk::Script script;
    return script;
}
} // namespace

void StandInRemoteConfigSystem::SetFetchScript(sdk::Script script)
{
    FetchScript() = script;
}

void StandInRemoteConfigSystem::ResetForTests()
{
    FetchScript() = {};
    Module::ResetForTests();
    ServiceLocator<IRemoteConfigSystem>::SetInstance(nullptr);
}

void StandInRemoteConfigSystem::OnInstanceCreated()
{
    ServiceLocator<IRemoteConfigSystem>::SetInstance(static_cast<IRemoteConfigSystem*>(this));
}

void StandInRemoteConfigSystem::OnDestroy()
{
    if (ServiceLocator<IRemoteConfigSystem>::Instance() == this) ServiceLocator<IRemoteConfigSystem>::SetInstance(nullptr);
}

void StandInRemoteConfigSystem::Initialize()
{
    if (!CanStartInitializeProcess()) return;
    SetStatus(ModuleStatus::Initializing);
    // A scripted hang leaves the status at Initializing and fetchDone false;
    // OnInitializationTimedOut can then still set Warning.
    if (FetchScript().outcome == sdk::Outcome::Hang) return;
    const bool ok = FetchScript().outcome == sdk::Outcome::Succeed;
    engine::Handle<StandInRemoteConfigSystem> self(this);
    ThreadManager::RunOnMainThread([self, ok] {
        StandInRemoteConfigSystem* module = self.Get();
        if (!module || module->fetchDone) return;
        // Set before the event, so a listener that asks InitialFetchDone already gets true. A
        // failed fetch takes the same path with Warning; without the event the waiting token would
        // not be requested.
        module->fetchDone = true;
        module->SetStatus(ok ? ModuleStatus::Ready : ModuleStatus::Warning);
        module->configReady.Invoke();
    });
}

// ---- Instance token ----------------------------------------------------------------------------------

void StandInFirebaseToken::Initialize()
{
    SetStatus(ModuleStatus::Initializing);
    IRemoteConfigSystem* remote = ServiceLocator<IRemoteConfigSystem>::Instance();
    if (!remote) {
        Logger::LogError("FirebaseToken: no remote configuration to wait for");
        SetStatus(ModuleStatus::Error);
        return;
    }
    // configReady is raised once per instance, so a subscription made after the fetch would not be
    // called; a finished fetch must lead straight to the request.
    if (remote->InitialFetchDone()) {
        Request();
        return;
    }
    engine::Handle<StandInFirebaseToken> self(this);
    remote->OnConfigReady().Add([self] {
        if (auto* module = self.Get()) module->Request();
    });
}

void StandInFirebaseToken::Request()
{
    engine::Handle<StandInFirebaseToken> self(this);
    sdk::InstanceToken::GetTokenAsync([self](bool ok, const std::string& value) {
        ThreadManager::RunOnMainThread([self, ok, value] {
            StandInFirebaseToken* module = self.Get();
            if (!module) return;
            // A successful reply with an empty value counts as a failure. The status stays
            // Initializing while Request and RetryLater call each other, with no limit on
            // attempts.
            if (!ok || value.empty()) {
                module->StartRoutine(module->RetryLater());
                return;
            }
            {
                // Stored before Ready and the event, so whoever reacts to either finds the token.
                // The lock ends first, so a listener can call FirebaseTokenID without blocking on
                // it.
                std::lock_guard lock(module->tokenMutex);
                module->token = value;
            }
            module->SetStatus(ModuleStatus::Ready);
            module->TokenIdReady.Invoke();
        });
    });
}

engine::Routine StandInFirebaseToken::RetryLater()
{
    co_await engine::WaitForSecondsRealtime{0.5f};
    engine::WaitUntil online{[] { return NetworkReachability::IsReachable(); }};
    co_await std::move(online);
    Request();
}

void StandInFirebaseToken::OnInstanceCreated() { ServiceLocator<IFirebaseToken>::SetInstance(static_cast<IFirebaseToken*>(this)); }

void StandInFirebaseToken::OnDestroy()
{
    if (ServiceLocator<IFirebaseToken>::Instance() == this) ServiceLocator<IFirebaseToken>::SetInstance(nullptr);
}

std::string StandInFirebaseToken::FirebaseTokenID() const
{
    std::lock_guard lock(tokenMutex);
    return token;
}

// ---- Other neighbours ----------------------------------------------------------------------------------

namespace {
std::map<std::string, engine::Handle<NeighbourStandIn>>& Neighbours()
{
    static std::map<std::string, engine::Handle<NeighbourStandIn>> neighbours;
    return neighbours;
}
} // namespace

NeighbourStandIn* NeighbourStandIn::Instance(const std::string& className)
{
    // An entry stays in the map after its object is destroyed; its handle then yields null, and
    // CreateInstance makes a new object and overwrites the entry.
    auto it = Neighbours().find(className);
    return it == Neighbours().end() ? nullptr : it->second.Get();
}

NeighbourStandIn* NeighbourStandIn::CreateInstance(const std::string& className, bool internalStatus,
                                                   const std::string& objectName)
{
    if (NeighbourStandIn* existing = Instance(className)) return existing;
    engine::GameObject& object = engine::GameObject::Create(objectName.empty() ? "Korvet - " + className : objectName);
    auto& created = object.AddComponent<NeighbourStandIn>(className, internalStatus);
    engine::DontDestroyOnLoad(&object);
    Neighbours()[className] = engine::Handle<NeighbourStandIn>(&created);
    return &created;
}

void NeighbourStandIn::SetStatusFromOutside(ModuleStatus value)
{
    if (internal) throw std::runtime_error("Cannot do SetStatusFromOutside. Module " + className + " uses UseInternal Status");
    status = value;
}

} // namespace korvet
