/*
 * Holds the one analytics manager with the filter it reads, and passes events and properties on to
 * it. Initialize picks the providers and InitializeWithProviders builds the filter, the manager
 * and the helpers, in that order; Dispose takes them down in reverse and then raises OnDispose.
 * Whether a manager exists is the switch for the whole facade: without one sends are dropped, and
 * with one a further initialization does nothing. After Dispose a new manager can be built.
 */
#include "korvet/analytics/Analytics.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "korvet/analytics/FacebookProvider.h"
#include "korvet/analytics/FirebaseProvider.h"
#include "korvet/analytics/Manager.h"
#include "korvet/analytics/RemoteConfig.h"
#include "korvet/analytics/AnalyticsHelpers.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/customevents/FacebookManager.h"
#include "sdk/crashreporting/CrashReporting.h"

namespace korvet {

namespace {

// The manager holds a plain pointer to the filter. Members are destroyed in reverse order, so the
// filter has to stay declared before the manager to outlive it.
struct State {
    std::unique_ptr<analytics::RemoteConfig> remoteConfig;
    std::unique_ptr<analytics::Manager> manager;
    engine::EventToken quitToken = 0;
    bool quitSubscribed = false;
};

State& S()
{
    static State state;
    return state;
}

// Each notification starts with one empty handler, so raising it never finds it empty.
template <class... A> engine::Event<A...>& Notification()
{
    // There is one event for each argument list, so a second notification with the same argument
    // types would share the handlers of the first. The event is never deleted and stays usable
    // while other statics are destroyed at exit.
    static engine::Event<A...>* event = [] {
        auto* e = new engine::Event<A...>();
        e->Add([](A...) {});
        return e;
    }();
    return *event;
}

} // namespace

engine::Event<>& Analytics::OnDispose() { return Notification<>(); }
engine::Event<AppScreen>& Analytics::OnShowScreen() { return Notification<AppScreen>(); }
engine::Event<GameEvent>& Analytics::OnGame() { return Notification<GameEvent>(); }

analytics::RemoteConfig* AnalyticsFilter() { return S().remoteConfig.get(); }

void Analytics::Initialize(IRemoteConfigSystem* remoteConfigSystem, FacebookManager* facebookManager,
                           const std::optional<analytics::AnalyticsConfig>& given)
{
    const analytics::AnalyticsConfig config = given.value_or(analytics::AnalyticsConfig{});
    // InitializeWithProviders checks this too; checking here as well avoids constructing providers
    // that would be thrown away.
    if (S().manager) return;
    std::vector<std::shared_ptr<analytics::IProvider>> providers;
    if (config.InitializeFirebaseProvider) providers.push_back(std::make_shared<analytics::FirebaseProvider>());
    // The Facebook provider is built over its manager, so a null one leaves the provider out even
    // when the configuration asks for it.
    if (config.InitializeFacebookProvider && facebookManager)
        providers.push_back(std::make_shared<analytics::FacebookProvider>(facebookManager));
    InitializeWithProviders(remoteConfigSystem, std::move(providers), config);
}

void Analytics::InitializeWithProviders(IRemoteConfigSystem* remoteConfigSystem,
                                        std::vector<std::shared_ptr<analytics::IProvider>> providers,
                                        const std::optional<analytics::AnalyticsConfig>& given)
{
    const analytics::AnalyticsConfig config = given.value_or(analytics::AnalyticsConfig{});
    if (S().manager) return;
    // Made first, because the manager's constructor takes its address.
    S().remoteConfig = std::make_unique<analytics::RemoteConfig>(remoteConfigSystem);
    S().manager = std::make_unique<analytics::Manager>(analytics::Config::DefaultUserId(), config, S().remoteConfig.get(),
                                                       std::move(providers));
    // The wait worker ends with the program.
    if (!S().quitSubscribed) {
        // Looks the manager up when the program quits and captures none, so it serves whichever
        // manager exists then and does nothing after Dispose.
        S().quitToken = engine::Application::quitting.Add([] {
            if (S().manager) S().manager->StopWaiting();
        });
        // Dispose leaves this set, so disposing and initializing again does not add a second quit
        // handler.
        S().quitSubscribed = true;
    }
    CreateHelpers(remoteConfigSystem);
    sdk::CrashReporting::Log("Anltcs init");
}

void Analytics::Dispose()
{
    // The helpers were created over a reference to the manager, so they go before it.
    analytics::DestroyHelpers();
    if (S().manager) S().manager->StopWaiting();
    S().manager.reset();
    S().remoteConfig.reset();
    // Raised last, so handlers already find ManagerExists false. It is raised even when there was
    // no manager to dispose of.
    OnDispose().Invoke();
}

bool Analytics::ManagerExists() { return S().manager != nullptr; }
// Stricter than ManagerExists: the manager must also report that it is initialized.
bool Analytics::IsReady() { return S().manager && S().manager->Inited(); }
analytics::Manager* Analytics::GetManager() { return S().manager.get(); }

std::vector<std::shared_ptr<analytics::IProvider>> Analytics::NotInitializedProviders()
{
    return S().manager ? S().manager->NotInitializedProviders() : std::vector<std::shared_ptr<analytics::IProvider>>{};
}

std::vector<std::shared_ptr<analytics::IProvider>> Analytics::GetProviders()
{
    return S().manager ? S().manager->GetProviders() : std::vector<std::shared_ptr<analytics::IProvider>>{};
}

IModuleStatus* Analytics::ModuleSatatusProvider() { return S().manager.get(); }

// Dereferences the manager without a test, so it may be called only once the manager has been
// made.
void Analytics::CreateHelpers(IRemoteConfigSystem* remoteConfigSystem)
{
    analytics::CreateHelpers(*S().manager, remoteConfigSystem);
}

void Analytics::Send(const std::string& group, const std::string& name, const std::vector<Parameter>& parameters)
{
    if (S().manager) S().manager->SendEvent(group, name, parameters);
}

void Analytics::SendSingle(const std::string& group, const std::string& name)
{
    if (analytics::Config::SendDuplicatedSingleEvents) Send(group, name);
}

void Analytics::SetProperty(const std::string& id, const std::string& value)
{
    if (S().manager) S().manager->SetUserProperty(id, value);
}

// Clear also removes the empty handler that each notification starts with, so it is added again
// after each one. The quit subscription stays.
void Analytics::ResetForTests()
{
    Dispose();
    CurrentAppScreen = AppScreen::Game;
    CurrentGameMode = korvet::GameMode::Normal1;
    OnDispose().Clear();
    OnDispose().Add([] {});
    OnShowScreen().Clear();
    OnShowScreen().Add([](AppScreen) {});
    OnGame().Clear();
    OnGame().Add([](GameEvent) {});
    SetApplicationIdentifier(std::nullopt);
}

} // namespace korvet
