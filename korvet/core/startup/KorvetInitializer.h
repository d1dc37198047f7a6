#pragma once

// The library's start-up: a fixed, ordered list of named modules, each with an optional creator,
// an initialization action and a status source. The instances are created first; then one routine
// initializes the modules strictly one after another on the main thread, the next one in the same
// frame as the previous one finished. Failures are logged and reported to crash reporting as
// "<name> initialization" and start-up goes on. The end of the first list sets Initialized and
// raises OnInitialized; the end of the second list (modules marked asynchronous, when the app
// configuration asks for it) sets AsyncInitialized and raises OnAsyncInitialized.
//
// A module whose creator failed stays Error and its action is not run. Modules that finish their
// start later (IAwaitedModule: the dependency check, the first remote-configuration fetch) are
// waited for, at most WaitBoundSeconds; then the module is marked Warning and start-up goes on.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "korvet/core/config/KorvetConfig.h"
#include "korvet/core/modules/ModuleStatus.h"
#include "korvet/core/modules/SceneSingleton.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvet {

class AppDeclination;
class AppDeclinationAndroid;
class AppDeclinationIOS;
class ILocalizationLoader;

class KorvetInitializer : public SceneSingleton<KorvetInitializer> {
public:
    static constexpr double WaitBoundSeconds = 10.0;

    // ---- Registry entry -------------------------------------------------------------------------
    class ModuleInfo {
    public:
        std::string Name;
        engine::Handle<engine::Component> Instance;                 // set by the creator only
        std::function<engine::Component*()> CreateInstance;         // may be empty
        std::function<void()> Initialize;
        std::function<IModuleStatus*()> StatusProvider;             // may be empty
        std::function<std::string()> ModuleMessageProvider;         // may be empty
        std::exception_ptr InitializingException;
        bool CreatorFailed = false;

        ModuleStatus InitializingStatus() const { return status; }
        void SetInitializingStatus(ModuleStatus value);              // mirrored into the module
        std::optional<ModuleStatus> GetStatusFromProvider() const;
        ModuleStatus GetStatus() const;

    private:
        ModuleStatus status = ModuleStatus::WaitingInitialization;
    };

    // Module names in insertion order; putting a name again replaces its entry in place.
    class ModuleList {
    public:
        ModuleInfo* Find(const std::string& name) const;
        void Put(std::unique_ptr<ModuleInfo> entry);
        void PutFirst(std::unique_ptr<ModuleInfo> entry);
        std::vector<ModuleInfo*> Entries() const;
        std::size_t Size() const { return entries.size(); }

    private:
        std::vector<std::unique_ptr<ModuleInfo>> entries;
    };

    struct DependencyConfig {
        std::shared_ptr<ILocalizationLoader> LocalizationLoader;   // may be null
    };

    explicit KorvetInitializer(bool initializeOnAwake = true);
    ~KorvetInitializer() override;

    // ---- Start-up ---------------------------------------------------------------------------------
    bool InitializeOnAwake;
    engine::Event<> OnInitialized;
    engine::Event<> OnAsyncInitialized;
    bool ModulesCollected = false;
    bool Initialized = false;
    bool AsyncInitialized = false;
    std::exception_ptr Exception;   // the failure of CollectModules
    ModuleList Modules;
    ModuleList AsynchronousModules;

    void CollectModules();          // once; a failure is stored, logged and thrown on
    void Initialize();
    void Initialize(DependencyConfig config);

    void AddModule(const std::string& moduleName, std::function<void()> init,
                   std::function<IModuleStatus*()> statusProvider, std::function<std::string()> moduleMessageProvider,
                   bool asynchronous);
    template <class M>
    void AddModule(const std::string& moduleName, std::function<M*()> createInstance, std::function<void()> init,
                   std::function<std::string()> moduleMessageProvider, bool asynchronous)
    {
        AddWithCreator(moduleName, [createInstance] { return static_cast<engine::Component*>(createInstance()); },
                       std::move(init), std::move(moduleMessageProvider), asynchronous);
    }
    template <class M>
    void AddModuleAtTheBeginning(const std::string& moduleName, std::function<M*()> createInstance,
                                 std::function<void()> init, bool asynchronous)
    {
        AddFirst(moduleName, [createInstance] { return static_cast<engine::Component*>(createInstance()); },
                 std::move(init), asynchronous);
    }
    std::vector<ModuleInfo*> AllModules() const;   // Modules, then AsynchronousModules

    // The attribution start-up: needs the consent module; its stopped state follows consent.
    static void InitAppsFlyer(const AppDeclinationAndroid& android, const AppDeclinationIOS& ios);

    // ---- Read by the modules' actions ----------------------------------------------------------------
    const DependencyConfig& Dependencies() const { return dependencies; }
    const std::optional<KorvetConfig>& GetKorvetConfig() const { return _korvetConfig; }
    const AppDeclination& Configuration() const;          // the current platform's configuration
    const AppDeclinationAndroid& AndroidConfiguration() const;
    const AppDeclinationIOS& IosConfiguration() const;

protected:
    void OnSingletonReady() override;

private:
    void AddWithCreator(const std::string& name, std::function<engine::Component*()> creator, std::function<void()> init,
                        std::function<std::string()> message, bool asynchronous);
    void AddFirst(const std::string& name, std::function<engine::Component*()> creator, std::function<void()> init,
                  bool asynchronous);
    void RegisterModuleTable();
    bool UseSecondList(bool asynchronous) const;
    void Fail(ModuleInfo& entry, std::exception_ptr failure);
    engine::Routine InitializeRoutine();
    engine::Routine InitializeList(const ModuleList& list);

    DependencyConfig dependencies;
    std::optional<KorvetConfig> _korvetConfig;
    bool routineStarted = false;
    std::unique_ptr<AppDeclinationAndroid> fallbackAndroid;   // when no configuration manager exists
    std::unique_ptr<AppDeclinationIOS> fallbackIos;
};

} // namespace korvet
