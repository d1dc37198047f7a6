/*
 * Supplies the start-up with its ordered module names and, for each name, a binding that tells how
 * to create, initialize and query the module. The initializer walks the table and asks Get for
 * each row, where a binding stored with Set wins over the default. Building a default binding
 * creates no module: the closures do that when the initializer calls them, creators first and
 * actions later in table order. The overrides are shared by the whole process, so they must be set
 * before the modules are collected.
 */
#include "korvet/core/startup/KorvetModuleTable.h"

#include "korvet/core/config/AppDeclination.h"
#include "korvet/core/events/EventManager.h"
#include "korvet/core/web/FileCache.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/core/time/OnlineTime.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/threads/ThreadManager.h"
#include "korvet/core/time/TimeProvider.h"
#include "korvet/core/web/WebResources.h"
#include "korvet/core/startup/KorvetInitializer.h"
#include "korvet/core/startup/StandInModules.h"
#include "korvet/localization/Localization.h"
#include "korvet/native/NativePluginsInitializer.h"
#include "korvet/native/NativePopups.h"
#include "korvet/playerdata/cloud/DataCloud.h"
#include "sdk/crashreporting/CrashReporting.h"

#include <map>
#include <stdexcept>

namespace korvet {

namespace {

// A static inside the function is built on first use, so Set works even when called during the
// construction of other static objects.
std::map<std::string, ModuleBinding>& Overrides()
{
    static std::map<std::string, ModuleBinding> overrides;
    return overrides;
}

// A creator of a stand-in neighbour.
std::function<engine::Component*()> StandIn(const std::string& className, bool internal = false)
{
    return [className, internal] { return static_cast<engine::Component*>(NeighbourStandIn::CreateInstance(className, internal)); };
}

// Looked up on each call, because the instance may not exist until the module's action has run. On
// null the initializer uses its own record.
IModuleStatus* StandInStatus(const std::string& className) { return NeighbourStandIn::Instance(className); }

ModuleBinding LocalizationBinding()
{
    ModuleBinding b;
    b.createInstance = [] { return static_cast<engine::Component*>(korvet::Localization::CreateInstance()); };
    b.initialize = [](KorvetInitializer& initializer) {
        korvet::Localization* module = korvet::Localization::Instance();
        // The list cannot see this status beforehand: an entry with a creator gets its status
        // source just before its action. This test is what keeps a localization that is already
        // Ready from being loaded again.
        if (module && module->Status() == ModuleStatus::Ready) return;
        if (!module) module = korvet::Localization::CreateInstance();
        const AppDeclination& configuration = initializer.Configuration();
        std::shared_ptr<ILocalizationLoader> loader = initializer.Dependencies().LocalizationLoader;
        if (!loader) {
            // Used when Initialize was given no loader. The default folder comes first, then the
            // configured ones in their order: one configured folder makes a list of two.
            std::vector<std::string> folders{korvet::Localization::DefaultFolder};
            for (const auto& folder : configuration.LocalizationFolders) folders.push_back(folder);
            loader = std::make_shared<LocalizationLoaderResources>(std::move(folders));
        }
        module->Initialize(loader, configuration.LocalizationUseFallbackLang, configuration.LocalizationFallbackLang,
                           configuration.LocalizationOnlyEnglish);
    };
    return b;
}

} // namespace

// The order carries dependencies: OnlineTime before FileCache, FileCache before WebResources,
// FacebookManager before DefaultFrameworks, RemoteConfigSystem before CrossPromo. Each pair shares
// the same mark, so it also stays in order when the marked rows move to the second list. The names
// are keys compared exactly in Default; a row renamed here alone ends in its last branch.
const std::vector<ModuleTableRow>& KorvetModuleTable()
{
    static const std::vector<ModuleTableRow> table{
        {"FirebaseDependencies", false}, {"NativeLoggers", false},  {"EventManager", false},       {"ThreadManager", false},
        {"FirebaseToken", true},         {"RemoteConfigSystem", true}, {"OnlineTime", false},      {"NativePopups", false},
        {"FileCache", false},            {"WebResources", false},   {"Localization", false},       {"AppRating", false},
        {"AppsFlyer", true},             {"FacebookManager", false}, {"DefaultFrameworks", false}, {"Analytics", false},
        {"LocalNotifications", false},   {"DataCloud", false},      {"Inventory", false},          {"Store", true},
        {"VIP Status", true},            {"Sharing", true},         {"DeviceApps", false},         {"CrossPromo", true},
        {"ATT", false},                  {"CustomEventLib", false}, {"Statistics", false},         {"Ads", true},
    };
    return table;
}

// Replaces the whole binding: fields left empty are not filled from the default. Entries already
// collected keep their old closures.
void KorvetModuleBindings::Set(const std::string& moduleName, ModuleBinding binding)
{
    Overrides()[moduleName] = std::move(binding);
}

ModuleBinding KorvetModuleBindings::Get(const std::string& moduleName)
{
    auto it = Overrides().find(moduleName);
    return it != Overrides().end() ? it->second : Default(moduleName);
}

void KorvetModuleBindings::ResetForTests()
{
    Overrides().clear();
}

ModuleBinding KorvetModuleBindings::Default(const std::string& name)
{
    ModuleBinding b;
    if (name == "FirebaseDependencies") {
        b.createInstance = [] { return static_cast<engine::Component*>(StandInFirebaseDependencies::CreateInstance()); };
        // Relies on the creator having run: the instances are made before the routine starts, and
        // an entry whose creator threw is skipped.
        b.initialize = [](KorvetInitializer&) { StandInFirebaseDependencies::Instance()->Initialize(); };
    } else if (name == "NativeLoggers") {
        b.initialize = [](KorvetInitializer&) { NativePluginsInitializer::CreateInstance()->Initialize(); };
    } else if (name == "EventManager") {
        b.createInstance = [] { return static_cast<engine::Component*>(EventManager::CreateInstance()); };
        // Creating the instance is all the work; returning normally lets the list mark the module
        // Ready.
        b.initialize = [](KorvetInitializer&) {};
    } else if (name == "ThreadManager") {
        b.initialize = [](KorvetInitializer&) { ThreadManager::Create(); };
    } else if (name == "FirebaseToken") {
        b.createInstance = [] { return static_cast<engine::Component*>(StandInFirebaseToken::CreateInstance()); };
        b.initialize = [](KorvetInitializer&) { StandInFirebaseToken::Instance()->Initialize(); };
    } else if (name == "RemoteConfigSystem") {
        b.createInstance = [] { return static_cast<engine::Component*>(StandInRemoteConfigSystem::CreateInstance()); };
        b.initialize = [](KorvetInitializer&) { StandInRemoteConfigSystem::Instance()->Initialize(); };
    } else if (name == "OnlineTime") {
        b.initialize = [](KorvetInitializer&) { OnlineTime::Create(); };
    } else if (name == "NativePopups") {
        b.initialize = [](KorvetInitializer&) { NativePopups::InitializeModule(); };
    } else if (name == "FileCache") {
        b.createInstance = [] { return static_cast<engine::Component*>(FileCache::CreateInstance()); };
        b.initialize = [](KorvetInitializer&) {
            // The time source is built on the OnlineTime instance, which the OnlineTime action
            // creates earlier in the same list.
            FileCache::Instance()->Initialize(std::make_unique<TimeProvider>(OnlineTime::UnsafeInstance()));
        };
    } else if (name == "WebResources") {
        b.createInstance = [] { return static_cast<engine::Component*>(WebResources::CreateInstance()); };
        b.initialize = [](KorvetInitializer&) { WebResources::Instance()->Initialize(FileCache::Instance()); };
    } else if (name == "Localization") {
        b = LocalizationBinding();
    } else if (name == "AppRating") {
        b.createInstance = StandIn("AppRatingModule");
        b.initialize = [](KorvetInitializer&) { ++NeighbourStandIn::Instance("AppRatingModule")->InitializeCalls; };
    } else if (name == "AppsFlyer") {
        b.initialize = [](KorvetInitializer& initializer) {
            KorvetInitializer::InitAppsFlyer(initializer.AndroidConfiguration(), initializer.IosConfiguration());
        };
    } else if (name == "FacebookManager") {
        b.initialize = [](KorvetInitializer&) {
            NeighbourStandIn::CreateInstance("FacebookManager", true)->SetOwnStatus(ModuleStatus::Ready);
        };
    } else if (name == "DefaultFrameworks") {
        b.initialize = [](KorvetInitializer&) {
            NeighbourStandIn* frameworks = NeighbourStandIn::CreateInstance("DefaultFrameworks", true, "CustomEventLib - DefaultFrameworks");
            sdk::CrashReporting::Log("Dtf init");
            // The status is copied once, at this moment; later changes of FacebookManager do not
            // reach DefaultFrameworks.
            const IModuleStatus* facebook = NeighbourStandIn::Instance("FacebookManager");
            frameworks->SetOwnStatus(facebook ? facebook->Status() : ModuleStatus::WaitingInitialization);
        };
        b.statusProvider = [] { return StandInStatus("DefaultFrameworks"); };
    } else if (name == "Analytics") {
        b.initialize = [](KorvetInitializer&) { NeighbourStandIn::CreateInstance("AnalyticsManager", true)->SetOwnStatus(ModuleStatus::Ready); };
        // The lookup name must match the one given to CreateInstance, which here differs from the
        // row name.
        b.statusProvider = [] { return StandInStatus("AnalyticsManager"); };
    } else if (name == "LocalNotifications") {
        b.initialize = [](KorvetInitializer& initializer) {
            const AppDeclination& configuration = initializer.Configuration();
            const std::string title = configuration.NotificationTitle.ToString();
            // Tested before the instance is created, so an empty title leaves none behind. The
            // list catches the exception and marks the module Error.
            if (title.empty()) throw std::invalid_argument("Title can't be null or empty!");
            NeighbourStandIn* notifications = NeighbourStandIn::CreateInstance("LocalNotifications", true);
            (void)configuration.NotificationMessagesStr();
            notifications->SetOwnStatus(ModuleStatus::Ready);
        };
        b.statusProvider = [] { return StandInStatus("LocalNotifications"); };
    } else if (name == "DataCloud") {
        b.createInstance = [] { return static_cast<engine::Component*>(DataCloud::CreateInstance()); };
        b.initialize = [](KorvetInitializer&) { DataCloud::CreateInstance()->Initialize(); };
        b.message = [] { return std::string(DataCloud::NativeCloudEnabled() ? "" : "NativeCloud Disabled"); };
    } else if (name == "Inventory") {
        b.initialize = [](KorvetInitializer&) { NeighbourStandIn::CreateInstance("Inventory"); };
        b.statusProvider = [] { return StandInStatus("Inventory"); };
    } else if (name == "Store") {
        b.initialize = [](KorvetInitializer&) { NeighbourStandIn::CreateInstance("StoreModule"); };
    } else if (name == "VIP Status") {
        b.initialize = [](KorvetInitializer& initializer) {
            // A normal return counts as success, so with VIP off the entry becomes Ready, not
            // Disabled, though no instance is made.
            if (!initializer.Configuration().VipEnabled) return;
            NeighbourStandIn::CreateInstance("VipStatus", true)->SetOwnStatus(ModuleStatus::Ready);
        };
    } else if (name == "Sharing") {
        b.initialize = [](KorvetInitializer&) {};
    } else if (name == "DeviceApps") {
        b.initialize = [](KorvetInitializer&) {};
    } else if (name == "CrossPromo") {
        b.createInstance = StandIn("CrossPromo");
        b.initialize = [](KorvetInitializer&) {
            auto build = [] {
                if (NeighbourStandIn* crossPromo = NeighbourStandIn::Instance("CrossPromo")) crossPromo->SetStatusFromOutside(ModuleStatus::Ready);
            };
            // The first fetch may still be pending here, since the list stops waiting for a module
            // after WaitBoundSeconds. Then the build is left to OnConfigReady; with no remote
            // configuration, or with the fetch done, it runs at once. It looks the instance up
            // itself because it may run much later.
            IRemoteConfigSystem* remote = ServiceLocator<IRemoteConfigSystem>::Instance();
            if (!remote || remote->InitialFetchDone()) build();
            else remote->OnConfigReady().Add(build);
        };
    } else if (name == "ATT") {
        b.createInstance = StandIn("AttManager", true);
        b.initialize = [](KorvetInitializer&) { NeighbourStandIn::Instance("AttManager")->SetOwnStatus(ModuleStatus::Ready); };
    } else if (name == "CustomEventLib") {
        b.createInstance = StandIn("CustomEventLib");
        b.initialize = [](KorvetInitializer&) {};
    } else if (name == "Statistics") {
        b.createInstance = StandIn("Statistics");
        b.initialize = [](KorvetInitializer&) {};
    } else if (name == "Ads") {
        b.initialize = [](KorvetInitializer&) { NeighbourStandIn::CreateInstance("Ads", true)->SetOwnStatus(ModuleStatus::Ready); };
    } else {
        // The name is captured by value because the closure outlives this call. An unknown module
        // gives a warning, not an exception, so its entry still becomes Ready.
        b.initialize = [name](KorvetInitializer&) { Logger::LogWarningFormat("No initialization for module {0}", name); };
    }
    return b;
}

} // namespace korvet
