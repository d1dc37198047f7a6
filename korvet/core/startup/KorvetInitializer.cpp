/*
 * Builds the registry of start-up modules and runs it. CollectModules turns the rows of the module
 * table into entries in one or two lists; Initialize calls the creators of both lists, then starts
 * one routine that runs the entries' actions and settles their status. Status is kept in the entry
 * and, where there is a status source, also in the module, whose answer wins when read. A creator
 * or action that throws costs its own module, while a failure to collect the table is thrown on.
 */
#include "korvet/core/startup/KorvetInitializer.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "korvet/core/config/AppDeclinationManager.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/core/modules/ModuleExceptions.h"
#include "korvet/core/config/Version.h"
#include "korvet/core/startup/AppsFlyerTrackerCallbacks.h"
#include "korvet/core/startup/KorvetModuleTable.h"
#include "korvet/privacy/ConsentManager.h"
#include "sdk/attribution/Attribution.h"
#include "sdk/crashreporting/CrashReporting.h"

#include <algorithm>

namespace korvet {

// ---- Entries -------------------------------------------------------------------------------------

void KorvetInitializer::ModuleInfo::SetInitializingStatus(ModuleStatus value)
{
    // The record is written before the module is told, because the module may throw: Fail counts
    // on the entry reading Error even then.
    status = value;
    if (!StatusProvider) return;
    IModuleStatus* module = StatusProvider();
    // A module that keeps its own status is left alone, so its answer can differ from the record
    // kept here.
    if (auto* setter = dynamic_cast<IModuleStatusSetter*>(module); setter && !setter->UseInternalStatus())
        setter->SetStatusFromOutside(value);
}

std::optional<ModuleStatus> KorvetInitializer::ModuleInfo::GetStatusFromProvider() const
{
    if (!StatusProvider) return std::nullopt;
    const IModuleStatus* module = StatusProvider();
    if (!module) return std::nullopt;
    return module->Status();
}

// The record counts when there is no source or the source has no module yet. Otherwise a module
// reporting WaitingInitialization hides a recorded Ready.
ModuleStatus KorvetInitializer::ModuleInfo::GetStatus() const
{
    return GetStatusFromProvider().value_or(status);
}

KorvetInitializer::ModuleInfo* KorvetInitializer::ModuleList::Find(const std::string& name) const
{
    for (const auto& entry : entries)
        if (entry->Name == name) return entry.get();
    return nullptr;
}

// Replacing destroys the old entry, so a pointer to it from Find or Entries must not be kept
// across a Put of the same name. Adding a new name leaves earlier pointers valid.
void KorvetInitializer::ModuleList::Put(std::unique_ptr<ModuleInfo> entry)
{
    for (auto& existing : entries) {
        if (existing->Name == entry->Name) {
            existing = std::move(entry);
            return;
        }
    }
    entries.push_back(std::move(entry));
}

void KorvetInitializer::ModuleList::PutFirst(std::unique_ptr<ModuleInfo> entry)
{
    entries.insert(entries.begin(), std::move(entry));
}

std::vector<KorvetInitializer::ModuleInfo*> KorvetInitializer::ModuleList::Entries() const
{
    std::vector<ModuleInfo*> list;
    for (const auto& entry : entries) list.push_back(entry.get());
    return list;
}

// ---- Set-up ----------------------------------------------------------------------------------------

KorvetInitializer::KorvetInitializer(bool initializeOnAwake) : InitializeOnAwake(initializeOnAwake) {}

// Defined here because the header just forward-declares the two fallback configurations, and
// unique_ptr needs the complete types to delete them.
KorvetInitializer::~KorvetInitializer() = default;

void KorvetInitializer::OnSingletonReady()
{
    _korvetConfig = KorvetConfig::Load();
    if (!_korvetConfig) Logger::LogError("No config file for Korvet was found in Resources");
    if (InitializeOnAwake) {
        CollectModules();
        Initialize();
    }
}

// The fallback is made by CollectModules when there is no manager, so read the configuration after
// that. The manager is looked up on each call.
const AppDeclinationAndroid& KorvetInitializer::AndroidConfiguration() const
{
    if (const AppDeclinationManager* manager = AppDeclinationManager::Instance(); manager && manager->Android)
        return *manager->Android;
    return *fallbackAndroid;
}

const AppDeclinationIOS& KorvetInitializer::IosConfiguration() const
{
    if (const AppDeclinationManager* manager = AppDeclinationManager::Instance(); manager && manager->IOS) return *manager->IOS;
    return *fallbackIos;
}

const AppDeclination& KorvetInitializer::Configuration() const
{
    return AndroidConfiguration();
}

// The row's mark alone is not enough: with EnableAsynchronousInitialization off, a marked module
// such as Store joins the first list at its place in the table and runs before OnInitialized.
bool KorvetInitializer::UseSecondList(bool asynchronous) const
{
    return asynchronous && Configuration().EnableAsynchronousInitialization;
}

void KorvetInitializer::CollectModules()
{
    if (ModulesCollected) return;
    try {
        // Starting empty keeps a retry after a failure from building on a half-filled registry.
        // Modules added before this point are dropped, so add them after collecting.
        Modules = ModuleList{};
        AsynchronousModules = ModuleList{};
        // Must come before RegisterModuleTable, since adding a marked row reads the configuration.
        if (!AppDeclinationManager::Instance()) {
            Logger::LogError("KorvetInitializer: no app configuration manager exists; the default configuration is used");
            fallbackAndroid = std::make_unique<AppDeclinationAndroid>();
            fallbackIos = std::make_unique<AppDeclinationIOS>();
        }
        RegisterModuleTable();
        ModulesCollected = true;
    } catch (...) {
        Exception = std::current_exception();
        Logger::LogException(Exception);
        throw;
    }
}

void KorvetInitializer::RegisterModuleTable()
{
    for (const ModuleTableRow& row : KorvetModuleTable()) {
        ModuleBinding binding = KorvetModuleBindings::Get(row.name);
        auto action = [this, init = binding.initialize] {
            if (init) init(*this);
        };
        // With a creator, the binding's statusProvider is not passed on; InitializeList takes the
        // status source from the created instance instead.
        if (binding.createInstance) {
            AddWithCreator(row.name, binding.createInstance, action, binding.message, row.asynchronous);
        } else {
            AddModule(row.name, action, binding.statusProvider, binding.message, row.asynchronous);
        }
    }
}

void KorvetInitializer::AddModule(const std::string& moduleName, std::function<void()> init,
                                  std::function<IModuleStatus*()> statusProvider,
                                  std::function<std::string()> moduleMessageProvider, bool asynchronous)
{
    auto entry = std::make_unique<ModuleInfo>();
    entry->Name = moduleName;
    entry->Initialize = std::move(init);
    entry->StatusProvider = std::move(statusProvider);
    entry->ModuleMessageProvider = std::move(moduleMessageProvider);
    (UseSecondList(asynchronous) ? AsynchronousModules : Modules).Put(std::move(entry));
}

void KorvetInitializer::AddWithCreator(const std::string& name, std::function<engine::Component*()> creator,
                                       std::function<void()> init, std::function<std::string()> message, bool asynchronous)
{
    auto entry = std::make_unique<ModuleInfo>();
    entry->Name = name;
    entry->CreateInstance = std::move(creator);
    entry->Initialize = std::move(init);
    entry->ModuleMessageProvider = std::move(message);
    (UseSecondList(asynchronous) ? AsynchronousModules : Modules).Put(std::move(entry));
}

void KorvetInitializer::AddFirst(const std::string& name, std::function<engine::Component*()> creator,
                                 std::function<void()> init, bool asynchronous)
{
    // A name already in either list keeps its entry, whereas Put replaces it. The asynchronous
    // flag is taken as given, without asking the configuration.
    if (Modules.Find(name) || AsynchronousModules.Find(name)) return;
    auto entry = std::make_unique<ModuleInfo>();
    entry->Name = name;
    entry->CreateInstance = std::move(creator);
    entry->Initialize = std::move(init);
    (asynchronous ? AsynchronousModules : Modules).PutFirst(std::move(entry));
}

std::vector<KorvetInitializer::ModuleInfo*> KorvetInitializer::AllModules() const
{
    std::vector<ModuleInfo*> all = Modules.Entries();
    for (ModuleInfo* entry : AsynchronousModules.Entries()) all.push_back(entry);
    return all;
}

// ---- Initialization ------------------------------------------------------------------------------

void KorvetInitializer::Fail(ModuleInfo& entry, std::exception_ptr failure)
{
    entry.InitializingException = failure;
    try {
        entry.SetInitializingStatus(ModuleStatus::Error);
    } catch (...) {
        // The module refused the status; the initializer's record still says Error.
    }
    Logger::LogException(failure);
    sdk::CrashReporting::RecordException("InitializeModuleException",
                                         InitializeModuleException(entry.Name + " initialization").what());
}

void KorvetInitializer::Initialize(DependencyConfig config)
{
    dependencies = std::move(config);
    Initialize();
}

void KorvetInitializer::Initialize()
{
    if (!ModulesCollected) CollectModules();   // the instances need the registered creators
    // The creators of both lists run before the routine starts, so an action can use the instance
    // of a module whose turn comes later. A repeated call creates just what still lacks an
    // instance.
    for (ModuleInfo* entry : AllModules()) {
        if (!entry->CreateInstance || entry->Instance) continue;
        try {
            entry->Instance = engine::Handle<engine::Component>(entry->CreateInstance());
        } catch (...) {
            entry->CreatorFailed = true;
            Fail(*entry, std::current_exception());
        }
    }
    // Without this, a repeated call would set two routines walking the same lists.
    if (routineStarted) return;
    routineStarted = true;
    StartRoutine(InitializeRoutine());
}

engine::Routine KorvetInitializer::InitializeRoutine()
{
    if (Initialized) co_return;
    sdk::CrashReporting::Log("KV " + Version::Get());
    CollectModules();
    co_await InitializeList(Modules);
    // Set before the event so that its handlers read true. The second list is read after they
    // return, so the action of a module they add there still runs.
    Initialized = true;
    OnInitialized.Invoke();
    co_await InitializeList(AsynchronousModules);
    AsyncInitialized = true;
    OnAsyncInitialized.Invoke();
}

engine::Routine KorvetInitializer::InitializeList(const ModuleList& list)
{
    for (ModuleInfo* entry : list.Entries()) {
        // Skipped: already started elsewhere, disabled, or its creator failed (it stays Error).
        const ModuleStatus current = entry->GetStatus();
        // The flag is tested beside the status because Error by itself does not skip an entry.
        if (current == ModuleStatus::Ready || current == ModuleStatus::Disabled || entry->CreatorFailed) continue;

        bool failed = false;
        try {
            entry->SetInitializingStatus(ModuleStatus::Initializing);
            // Comes after Initializing is recorded, so the first status passed to such a module is
            // the outcome. The source holds the handle, not a pointer; if the handle gives null,
            // the record is used.
            if (entry->Instance && !entry->StatusProvider && dynamic_cast<IModuleStatus*>(entry->Instance.Get())) {
                engine::Handle<engine::Component> instance = entry->Instance;
                entry->StatusProvider = [instance] { return dynamic_cast<IModuleStatus*>(instance.Get()); };
            }
            if (entry->Initialize) entry->Initialize();
        } catch (const DisableModuleException&) {
            // An action throws this to opt out; it is not a failure, so nothing is logged or
            // reported.
            entry->SetInitializingStatus(ModuleStatus::Disabled);
            continue;
        } catch (...) {
            Fail(*entry, std::current_exception());
            failed = true;
        }
        if (failed) continue;

        // A module that finishes its start later is waited for, testing once per frame, at most
        // WaitBoundSeconds; a hung service marks it Warning instead of stopping the start-up.
        auto* awaited = dynamic_cast<IAwaitedModule*>(entry->Instance.Get());
        bool timedOut = false;
        if (awaited && !awaited->InitializationCompleted()) {
            // A wait that begins at 42.0 seconds has its deadline at 52.0. A module complete at 47
            // becomes Ready, one still incomplete at 52 becomes Warning.
            const double deadline = engine::Time::RealtimeSinceStartup() + WaitBoundSeconds;
            engine::Handle<engine::Component> instance = entry->Instance;
            // The instance is looked up on each test, since it may go away during the wait; null
            // ends the wait.
            engine::WaitUntil settled{[instance, deadline] {
                auto* module = dynamic_cast<IAwaitedModule*>(instance.Get());
                return !module || module->InitializationCompleted() || engine::Time::RealtimeSinceStartup() >= deadline;
            }};
            co_await std::move(settled);
            // Asked once more after the wait: a module that completed on the test that reached the
            // deadline still counts as finished.
            awaited = dynamic_cast<IAwaitedModule*>(entry->Instance.Get());
            timedOut = awaited && !awaited->InitializationCompleted();
        }
        try {
            if (timedOut) {
                Logger::LogWarningFormat("{0} did not finish its start within {1} seconds; going on", entry->Name,
                                         WaitBoundSeconds);
                // The module is told first; if it throws here, the entry ends as Error instead of
                // Warning.
                awaited->OnInitializationTimedOut();
                entry->SetInitializingStatus(ModuleStatus::Warning);
            } else {
                entry->SetInitializingStatus(ModuleStatus::Ready);
            }
        } catch (...) {
            Fail(*entry, std::current_exception());
        }
    }
}

// ---- Attribution ---------------------------------------------------------------------------------

void KorvetInitializer::InitAppsFlyer(const AppDeclinationAndroid& android, const AppDeclinationIOS& ios)
{
    ConsentManager* consent = ConsentManager::Instance();
    if (!consent) throw std::runtime_error("ConsentManager Instance is Null. Be sure to create and initialize it first.");

    // The receiver is made before InitSdk is handed Deliver, so it exists when callbacks begin.
    if (!AppsFlyerTrackerCallbacks::Instance()) {
        engine::GameObject& object = engine::GameObject::Create("AppsFlyerTrackerCallbacks");
        object.AddComponent<AppsFlyerTrackerCallbacks>();
    }
    const std::string& devKey = engine::Application::IsAndroid() ? android.AppsFlyerTracker : ios.AppsFlyerTracker;
    sdk::Attribution::InitSdk(devKey, ios.AppleId, &AppsFlyerTrackerCallbacks::Deliver);
    // Stopped first, from the consent as it stands; only then started, so nothing is tracked
    // before consent allows it. Later consent changes keep the stopped state in step.
    sdk::Attribution::StopSdk(!consent->IsConsentGiven());
    sdk::Attribution::StartSdk();
    // These carry the subscriptions from one call to the next. A repeated call removes its old
    // handlers from the manager they were added to, which may not be the current one; otherwise
    // each consent change would run them several times.
    static engine::EventToken given = 0, withdrawn = 0;
    static engine::Handle<ConsentManager> subscribedTo;
    if (ConsentManager* previous = subscribedTo.Get()) {
        previous->OnConsentGiven.Remove(given);
        previous->OnConsentWithdrawn.Remove(withdrawn);
    }
    given = consent->OnConsentGiven.Add([](ConsentType) { sdk::Attribution::StopSdk(false); });
    withdrawn = consent->OnConsentWithdrawn.Add([](ConsentType) { sdk::Attribution::StopSdk(true); });
    subscribedTo = engine::Handle<ConsentManager>(consent);
}

} // namespace korvet
