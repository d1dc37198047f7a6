/*
 * Runs two asynchronous SDK requests, the dependency check and the instance token, and turns their
 * answers into module status. Each callback shares ownership of its module's state block, so it
 * can record a result even after the module is destroyed. The token request starts once the remote
 * configuration reports its first fetch done, and a failed answer leads through the main thread to
 * a delayed retry. The text helpers at the end use whatever token is stored at the moment of the
 * call.
 */
#include "korvet/remoteconfig/FirebaseServices.h"

#include "korvet/core/config/ICustomMessageSharing.h"
#include "korvet/core/config/IRemoteConfigSystem.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/threads/ThreadManager.h"
#include "korvet/core/web/NetworkReachability.h"
#include "sdk/platform/DependencyCheck.h"
#include "sdk/platform/InstanceToken.h"

#include <stdexcept>

namespace korvet {

namespace {
constexpr int AssertLogLevel = 5;   // the SDK's least verbose level
}

// ---- Dependency check ------------------------------------------------------------------------------

ModuleStatus FirebaseDependencies::Status() const
{
    // A negative value means that neither an answer nor the time-out has settled the outcome, so
    // the base module's status shows through.
    const int value = state->status.load();
    return value >= 0 ? static_cast<ModuleStatus>(value) : Module::Status();
}

void FirebaseDependencies::Initialize()
{
    SetStatus(ModuleStatus::Initializing);
    sdk::DependencyCheck::SetLogLevel(AssertLogLevel);
    Logger::ForceLog("Firebase. Check Dependencies");
    // The callback keeps the state alive itself and does not capture this, because the check may
    // answer after the module is gone.
    std::shared_ptr<Shared> shared = state;
    sdk::DependencyCheck::CheckAndFixDependenciesTaskAsync([shared](const sdk::DependencyTask& task) {
        if (task.faulted) {
            shared->status = static_cast<int>(ModuleStatus::Error);
            Logger::LogErrorFormat("Firebase dependency check failed: {0}", task.error);
            return;
        }
        if (task.result != sdk::DependencyStatus::Available) {
            shared->status = static_cast<int>(ModuleStatus::Error);
            Logger::LogError("Firebase initialization failed");
            return;
        }
        // Set before the status, so a thread that sees Ready also sees the app flag.
        shared->firebaseApp = true;
        shared->status = static_cast<int>(ModuleStatus::Ready);
    });
}

void FirebaseDependencies::OnInitializationTimedOut()
{
    // The exchange succeeds only while the status is still -1, so an answer arriving at the same
    // moment is not overwritten. The reverse is allowed: a later answer stores its result plainly
    // and turns Warning into Ready or Error.
    int expected = -1;
    if (state->status.compare_exchange_strong(expected, static_cast<int>(ModuleStatus::Warning)))
        Logger::LogWarning("Firebase dependency check did not answer in time; going on");
}

// ---- Instance token ------------------------------------------------------------------------------------

ModuleStatus FirebaseToken::Status() const
{
    // A failed answer leaves -1 in place, so the base status stays visible through the retries.
    const int value = state->status.load();
    return value >= 0 ? static_cast<ModuleStatus>(value) : Module::Status();
}

void FirebaseToken::Initialize()
{
    SetStatus(ModuleStatus::Initializing);
    IRemoteConfigSystem* remote = ServiceLocator<IRemoteConfigSystem>::Instance();
    if (!remote) {
        Logger::LogException(std::runtime_error("FirebaseToken: there is no remote configuration to wait for"));
        state->status = static_cast<int>(ModuleStatus::Error);
        return;
    }
    engine::Handle<FirebaseToken> self(this);
    configToken = remote->OnConfigReady().Add([self] {
        if (FirebaseToken* module = self.Get()) module->Request();
    });
    // The done flag is set before the queued notification runs, so both paths may call Request;
    // the fetching flag drops the second call while the first is still out.
    if (remote->InitialFetchDone()) Request();   // the notification has already been raised
}

void FirebaseToken::OnInstanceCreated() { ServiceLocator<IFirebaseToken>::SetInstance(static_cast<IFirebaseToken*>(this)); }

void FirebaseToken::OnDestroy()
{
    // Cleared only if it still points here, so another instance registered in the meantime stays.
    if (ServiceLocator<IFirebaseToken>::Instance() == this) ServiceLocator<IFirebaseToken>::SetInstance(nullptr);
    IRemoteConfigSystem* remote = ServiceLocator<IRemoteConfigSystem>::Instance();
    if (remote && configToken) remote->OnConfigReady().Remove(configToken);
    configToken = 0;
}

void FirebaseToken::Request()
{
    // Tests and claims the flag in one step, which keeps a second request from starting while one
    // is out.
    if (state->fetching.exchange(true)) return;
    std::shared_ptr<Shared> shared = state;
    engine::Handle<FirebaseToken> self(this);
    try {
        sdk::InstanceToken::GetTokenAsync([shared, self](bool ok, const std::string& token) {
            bool obtained = false;
            // An empty token counts as a failure even when the SDK reports success.
            if (ok && !token.empty()) {
                {
                    std::lock_guard lock(shared->mutex);
                    shared->token = token;
                }
                shared->status = static_cast<int>(ModuleStatus::Ready);
                obtained = true;
            }
            // Released before the hand-over below, because the retry ends in Request, which would
            // return at once if the flag were still set.
            shared->fetching = false;
            ThreadManager::RunOnMainThread(std::function<void()>([self, obtained] {
                FirebaseToken* module = self.Get();
                if (!module) return;
                if (obtained) module->TokenIdReady.Invoke();
                else module->StartRoutine(module->RetryLater());
            }));
        });
    } catch (const std::exception& e) {
        state->fetching = false;
        Logger::LogException(e);
        state->status = static_cast<int>(ModuleStatus::Error);
        // Listeners are told here without a token and no retry follows, so they must be ready for
        // an empty FirebaseTokenID.
        TokenIdReady.Invoke();
    }
}

engine::Routine FirebaseToken::RetryLater()
{
    co_await engine::WaitForSecondsRealtime{RetryDelaySeconds};
    if (!NetworkReachability::IsReachable()) co_return;   // offline: no further attempt in this run
    Request();
}

std::string FirebaseToken::FirebaseTokenID() const
{
    // The copy is made under the lock, since a worker thread may be assigning the string.
    std::lock_guard lock(state->mutex);
    return state->token;
}

// ---- Utilities ------------------------------------------------------------------------------------------

std::string FirebaseUtils::TokenText()
{
    const FirebaseToken* module = FirebaseToken::Instance();
    const std::string token = module ? module->FirebaseTokenID() : std::string();
    return token.empty() ? "fUID_Token Failed" : "fUID_Token " + token;
}

void FirebaseUtils::LogFirebaseTokenID() { Logger::Log(TokenText()); }

void FirebaseUtils::ShareFirebaseTokenID()
{
    if (ICustomMessageSharing* sharing = ServiceLocator<ICustomMessageSharing>::Instance()) sharing->ShareCustomMessage(TokenText());
    else Logger::Log("Share: " + TokenText());
}

} // namespace korvet
