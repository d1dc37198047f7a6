#pragma once

// The library module "CrossPromo": the list of the studio's other apps the game promotes (the
// entries), built once per run from a resource provider (the catalogue of the running platform)
// and a sorting provider (the remote map "cp_sorting_provider", then the apps already installed
// moved to the end). The mini store, the more-games strip and the featured icons show them.
// Main thread only.

#include "korvet/core/modules/Module.h"
#include "korvet/crosspromo/CrossPromoTypes.h"
#include "korvet/crosspromo/GameEntry.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace korvet {

class IDeviceApps;
class IRemoteConfigSystem;
struct KorvetConfig;

class CrossPromoException : public std::runtime_error {
public:
    CrossPromoException() : std::runtime_error("CrossPromoException") {}
    explicit CrossPromoException(const std::string& message) : std::runtime_error(message) {}
    CrossPromoException(const std::string& message, std::exception_ptr inner) : std::runtime_error(message), inner(std::move(inner)) {}
    std::exception_ptr InnerException() const { return inner; }

private:
    std::exception_ptr inner;
};

// ---- Providers -------------------------------------------------------------------------------------

class IResourceProvider {
public:
    virtual ~IResourceProvider() = default;
    virtual std::vector<GameEntry> Entries() const = 0;
    virtual std::string ClassName() const = 0;
};

class ISortingProvider {
public:
    virtual ~ISortingProvider() = default;
    virtual std::vector<GameEntry> Sort(const std::vector<GameEntry>& entries) = 0;
    virtual std::string ClassName() const = 0;
};

// The catalogue of the library configuration for the platform: iOS builds read IosDatabase,
// every other AndroidDatabase.
class LocalAssetResourceProvider : public IResourceProvider {
public:
    explicit LocalAssetResourceProvider(const KorvetConfig& config);
    explicit LocalAssetResourceProvider(CrossPromoAssetDatabase database) : database(std::move(database)) {}
    std::vector<GameEntry> Entries() const override { return database.Entries(); }
    std::string ClassName() const override { return "LocalAssetResourceProvider"; }
    const CrossPromoAssetDatabase& Database() const { return database; }

private:
    CrossPromoAssetDatabase database;
};

// The entries of the remote record "CPv2", each icon under its folder. Not used by the start-up.
class RemoteConfigResourceProvider : public IResourceProvider {
public:
    static constexpr const char* RemoteConfigKey = "CPv2";
    explicit RemoteConfigResourceProvider(const IRemoteConfigSystem& remoteConfigSystem);   // throws CrossPromoException
    std::vector<GameEntry> Entries() const override { return entries; }
    std::string ClassName() const override { return "RemoteConfigResourceProvider"; }

private:
    std::vector<GameEntry> entries;
};

class AsIsSortingProvider : public ISortingProvider {
public:
    std::vector<GameEntry> Sort(const std::vector<GameEntry>& entries) override { return entries; }
    std::string ClassName() const override { return "AsIsSortingProvider"; }
};

// Leaves out entries without id and the running app itself, and puts the apps that are not
// installed first (each group in its input order). On iOS the running app is the entry whose
// track id is the app's own store id (its id is a URL scheme, never the bundle id).
class InstalledAppsSortingProvider : public ISortingProvider {
public:
    explicit InstalledAppsSortingProvider(IDeviceApps* deviceApps) : _deviceApps(deviceApps) {}
    std::vector<GameEntry> Sort(const std::vector<GameEntry>& entries) override;
    std::string ClassName() const override { return "InstalledAppsSortingProvider"; }

protected:
    IDeviceApps* _deviceApps;
};

// Shows and orders the apps by the remote map {"id": true|false, ...} (member order), then sorts
// by installed state. An empty or unreadable map keeps the catalogue's order.
class RemoteConfigSortingProvider : public InstalledAppsSortingProvider {
public:
    static constexpr const char* RemoteConfigKey = "cp_sorting_provider";
    static constexpr const char* RemoteValueIsNotPresentedInLocalWarningFormat =
        "App id {0} from remote config was not found in local database entries";
    static constexpr const char* LocalValueIsNotPresentedInRemoteWarningFormat =
        "App id {0} from local database was not found in remote config entries";

    RemoteConfigSortingProvider(const IRemoteConfigSystem* remoteConfigSystem, IDeviceApps* deviceApps);
    std::vector<GameEntry> Sort(const std::vector<GameEntry>& entries) override;
    std::string ClassName() const override { return "RemoteConfigSortingProvider"; }
    const std::vector<std::pair<std::string, bool>>& RemoteData() const { return _remoteData; }

private:
    std::vector<std::pair<std::string, bool>> _remoteData;   // in the JSON object's member order
};

// ---- Module ----------------------------------------------------------------------------------------

class CrossPromo : public Module<CrossPromo> {
public:
    static constexpr const char* ClassName = "CrossPromo";

    const std::vector<GameEntry>& Entries() const { return entries; }
    // The next entry in display order, round and round; none without entries.
    std::optional<GameEntry> NextEntry();
    // Builds the entries: Initializing, then Ready (Error on a cross-promotion failure, the
    // entries unchanged). Any other failure also sets Error, then passes to the caller.
    void Initialize(std::shared_ptr<IResourceProvider> resourceProvider, std::shared_ptr<ISortingProvider> sortingProvider);

    // Read by the debug page.
    int Counter() const { return _counter; }
    const IResourceProvider* ResourceProvider() const { return _resourceProvider.get(); }
    const ISortingProvider* SortingProvider() const { return _sortingProvider.get(); }

    class Builder {
    public:
        Builder& SetResourceProvider(std::shared_ptr<IResourceProvider> provider);
        Builder& SetSortingProvider(std::shared_ptr<ISortingProvider> provider);
        CrossPromo* Initialize();   // on CrossPromo::Instance(); null without one

    private:
        std::shared_ptr<IResourceProvider> resourceProvider;
        std::shared_ptr<ISortingProvider> sortingProvider;
    };

    // Puts "DeviceApps" and "CrossPromo" into the library's start-up.
    static void InstallModuleBindings();
    // The start-up's build: the catalogue of the library configuration sorted by the remote map
    // and the installed-app service as its slot holds it now. A failure is logged and sets Error.
    static void BuildFromStartUp(const KorvetConfig& config);

private:
    std::shared_ptr<IResourceProvider> _resourceProvider;
    std::shared_ptr<ISortingProvider> _sortingProvider;
    std::vector<GameEntry> entries;
    int _counter = 0;
};

// Hands the surfaces' impressions and clicks to the analytics facade.
class CrossPromoAnalyticsHelper {
public:
    static void DispatchResourceImpression(const ICrossPromoMediaResolver& mediaResolver, const std::string& appId,
                                           const std::string& trackId);
    static void DispatchResourceClick(const ICrossPromoMediaResolver& mediaResolver, const std::string& appId,
                                      const std::string& trackId, bool openStore);
    static void DispatchStoreShow(const ICrossPromoLocationDefiner& crossPromoLocationDefiner);
    static void DispatchStoreShowNoAction(const ICrossPromoLocationDefiner& crossPromoLocationDefiner);
};

} // namespace korvet
