/*
 * Builds the list of games to promote and serves it in rotation. A resource provider supplies the
 * entries, from the local database or from remote config, and a sorting provider filters and
 * orders them; CrossPromo::Initialize runs the two and keeps the result for NextEntry. Start-up
 * pairs the local database with the remote order and waits for the first remote fetch, because
 * that sorting provider reads its map once, in its constructor. The analytics helpers at the end
 * are separate and only forward panel events.
 */
#include "korvet/crosspromo/CrossPromo.h"

#include "korvet/adsmodule/AdsCrossPromoBridge.h"
#include "korvet/core/config/IRemoteConfigSystem.h"
#include "korvet/core/config/KorvetConfig.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/startup/KorvetInitializer.h"
#include "korvet/core/startup/KorvetModuleTable.h"
#include "korvet/crosspromo/CrossPromoServices.h"
#include "korvet/crosspromo/DeviceApps.h"
#include "korvet/native/Native.h"
#include "sdk/attribution/Attribution.h"

#include <algorithm>

namespace korvet {

// ---- Providers -------------------------------------------------------------------------------------

LocalAssetResourceProvider::LocalAssetResourceProvider(const KorvetConfig& config)
    : database(CrossPromoAssetDatabase::Load(Native::IsIos() ? config.CrossPromo.IosDatabase : config.CrossPromo.AndroidDatabase))
{
}

RemoteConfigResourceProvider::RemoteConfigResourceProvider(const IRemoteConfigSystem& remoteConfigSystem)
{
    try {
        const std::optional<std::string> text = remoteConfigSystem.GetValueString(RemoteConfigKey);
        if (!text || text->empty()) throw std::runtime_error("no record under CPv2");
        const nlohmann::json record = nlohmann::json::parse(*text);
        const std::string folder = record.value("ResourcesPath", std::string());
        nlohmann::json list = record.value("Entries", nlohmann::json::array());
        // Wrapped under "register" so that CrossPromoAssetDatabase::Parse can read the remote
        // list.
        CrossPromoAssetDatabase database = CrossPromoAssetDatabase::Parse(nlohmann::json{{"register", list}}.dump());
        for (GameEntry entry : database.Entries()) {
            // Folder "promo" and name "a.png" give "promo/a.png"; an empty folder leaves the bare
            // name.
            entry.Icon = folder.empty() ? entry.IconName : folder + "/" + entry.IconName;
            entries.push_back(std::move(entry));
        }
    } catch (...) {
        // Any failure, a missing record included, leaves as one exception type that carries the
        // cause.
        throw CrossPromoException("Error initializing RemoteConfigResourceProvider", std::current_exception());
    }
}

// Keeps the input order within two groups and puts installed apps last: a, b, c with b installed
// gives a, c, b. Without a device-apps service every entry counts as not installed.
std::vector<GameEntry> InstalledAppsSortingProvider::Sort(const std::vector<GameEntry>& input)
{
    // The running app: on iOS an entry's id is a URL scheme, so the app is known by its store id.
    const bool ios = Native::IsIos();
    const std::string own = ios ? OwnApp::AppleId() : OwnApp::BundleIdentifier();
    std::vector<GameEntry> notInstalled, installed;
    for (const GameEntry& entry : input) {
        if (entry.Id.empty()) {
            Logger::LogWarning("Null game entry id was found when sorting.");
            continue;
        }
        // An unknown own id skips this test; otherwise, on iOS, it would match and drop entries
        // whose TrackId is empty.
        if (!own.empty() && (ios ? entry.TrackId : entry.Id) == own) continue;
        (_deviceApps && _deviceApps->IsInstalled(entry.Id) ? installed : notInstalled).push_back(entry);
    }
    notInstalled.insert(notInstalled.end(), installed.begin(), installed.end());
    return notInstalled;
}

// A missing, malformed or wrongly typed value leaves _remoteData empty, which makes Sort fall back
// to the local order.
RemoteConfigSortingProvider::RemoteConfigSortingProvider(const IRemoteConfigSystem* remoteConfigSystem, IDeviceApps* deviceApps)
    : InstalledAppsSortingProvider(deviceApps)
{
    try {
        const std::optional<std::string> text = remoteConfigSystem ? remoteConfigSystem->GetValueString(RemoteConfigKey) : std::nullopt;
        if (!text || text->empty()) return;
        // ordered_json keeps the keys as written, and Sort takes its order from them; plain json
        // would sort them by name, turning b, a into a, b.
        const nlohmann::ordered_json map = nlohmann::ordered_json::parse(*text);
        if (!map.is_object()) throw std::invalid_argument("the value is no JSON object");
        std::vector<std::pair<std::string, bool>> read;
        // get<bool> throws on a value that is not a boolean, so one bad entry rejects the whole
        // map; reading into a local keeps a partial map out of _remoteData.
        for (const auto& [id, show] : map.items()) read.emplace_back(id, show.get<bool>());
        _remoteData = std::move(read);
    } catch (const std::exception& failure) {
        const CrossPromoException wrapped(std::string("Error initializing ") + ClassName(), std::current_exception());
        Logger::LogWarning(std::string(wrapped.what()) + ": " + failure.what());
        _remoteData.clear();
    }
}

// The remote map both selects and orders. With local a, b, c and remote c true, a false, x true,
// only c is kept; x is logged as unknown locally, a and b as not listed remotely.
std::vector<GameEntry> RemoteConfigSortingProvider::Sort(const std::vector<GameEntry>& input)
{
    std::vector<GameEntry> local;
    for (const GameEntry& entry : input) {
        if (entry.Id.empty()) {
            Logger::LogWarning("Null game entry Id was found in local database");
            continue;
        }
        local.push_back(entry);
    }
    // A map whose values are all false is not empty: it gives an empty list, not the local one.
    if (_remoteData.empty()) {
        Logger::LogWarning("Remote config sorting providers aren't set, use local values");
        return InstalledAppsSortingProvider::Sort(local);
    }
    std::vector<std::string> remoteIds;
    for (const auto& [id, show] : _remoteData) {
        if (id.empty()) {
            Logger::LogWarning("Null game entry was found in remote config");
            continue;
        }
        if (show) remoteIds.push_back(id);
    }
    std::vector<GameEntry> prepared;
    // Walks the remote ids, not the local entries, because this loop sets the order; of local
    // entries sharing an id, the first is taken.
    for (const std::string& id : remoteIds) {
        const auto found = std::find_if(local.begin(), local.end(), [&](const GameEntry& entry) { return entry.Id == id; });
        if (found == local.end()) {
            Logger::LogWarningFormat(RemoteValueIsNotPresentedInLocalWarningFormat, id);
        } else {
            prepared.push_back(*found);
        }
    }
    for (const GameEntry& entry : local) {
        if (std::find(remoteIds.begin(), remoteIds.end(), entry.Id) == remoteIds.end()) {
            Logger::LogWarningFormat(LocalValueIsNotPresentedInRemoteWarningFormat, entry.Id);
        }
    }
    // The base pass still removes the running app and moves installed games last, so the remote
    // order holds only within each group.
    return InstalledAppsSortingProvider::Sort(prepared);
}

// ---- Module ----------------------------------------------------------------------------------------

std::optional<GameEntry> CrossPromo::NextEntry()
{
    if (entries.empty()) return std::nullopt;
    // With three entries, counters 0, 1, 2, 3 give positions 0, 1, 2, 0. The remainder is taken on
    // each call, so the position stays in range if a later Initialize changes the list's length.
    const std::size_t position = static_cast<std::size_t>(_counter) % entries.size();
    ++_counter;
    return entries[position];
}

void CrossPromo::Initialize(std::shared_ptr<IResourceProvider> resourceProvider, std::shared_ptr<ISortingProvider> sortingProvider)
{
    SetStatus(ModuleStatus::Initializing);
    _resourceProvider = std::move(resourceProvider);
    _sortingProvider = std::move(sortingProvider);
    try {
        // Thrown inside the try so that a missing provider is logged and ends in Error without an
        // exception reaching the caller.
        if (!_resourceProvider || !_sortingProvider) throw CrossPromoException("CrossPromo needs a resource and a sorting provider");
        // Sorted into a local first, so a throw leaves the previous entries in place.
        std::vector<GameEntry> sorted = _sortingProvider->Sort(_resourceProvider->Entries());
        entries = std::move(sorted);
        SetStatus(ModuleStatus::Ready);
    } catch (const CrossPromoException& failure) {
        Logger::LogException(failure);
        SetStatus(ModuleStatus::Error);
    } catch (...) {
        // Not left at Initializing: the readers would wait for good.
        SetStatus(ModuleStatus::Error);
        throw;
    }
}

CrossPromo::Builder& CrossPromo::Builder::SetResourceProvider(std::shared_ptr<IResourceProvider> provider)
{
    resourceProvider = std::move(provider);
    return *this;
}

CrossPromo::Builder& CrossPromo::Builder::SetSortingProvider(std::shared_ptr<ISortingProvider> provider)
{
    sortingProvider = std::move(provider);
    return *this;
}

CrossPromo* CrossPromo::Builder::Initialize()
{
    // Without a module instance nothing is initialised and the result is null.
    if (CrossPromo* module = CrossPromo::Instance()) module->Initialize(resourceProvider, sortingProvider);
    return CrossPromo::Instance();
}

// Either service may be null: without remote config the local order is used, and without device
// apps nothing counts as installed.
void CrossPromo::BuildFromStartUp(const KorvetConfig& config)
{
    CrossPromo::Builder()
        .SetResourceProvider(std::make_shared<LocalAssetResourceProvider>(config))
        .SetSortingProvider(std::make_shared<RemoteConfigSortingProvider>(ServiceLocator<IRemoteConfigSystem>::Instance(),
                                                                          ServiceLocator<IDeviceApps>::Instance()))
        .Initialize();
}

void CrossPromo::InstallModuleBindings()
{
    ModuleBinding deviceApps;
    deviceApps.initialize = [](KorvetInitializer&) {
        DeviceApps::SetInstance(DeviceAppsFactory::Create());
        // The attribution SDK's store links lead to the configured store page, with this app as referrer.
        sdk::Attribution::SetStorePage(StorePage::Address(), OwnApp::BundleIdentifier());
    };
    KorvetModuleBindings::Set("DeviceApps", std::move(deviceApps));
    // The panels' bans reach the ads module.
    ServiceLocator<ICrossPromoAds>::SetInstance(std::make_unique<AdsCrossPromoBridge>());

    ModuleBinding crossPromo;
    crossPromo.createInstance = [] { return static_cast<engine::Component*>(CrossPromo::CreateInstance()); };
    crossPromo.initialize = [](KorvetInitializer& initializer) {
        // The initializer's config comes first, then the loaded one, then defaults. It is copied
        // because the handler below can run after this function has returned.
        const KorvetConfig config = initializer.GetKorvetConfig() ? *initializer.GetKorvetConfig() : KorvetConfig::Load().value_or(KorvetConfig{});
        IRemoteConfigSystem* remote = ServiceLocator<IRemoteConfigSystem>::Instance();
        if (!remote || remote->InitialFetchDone()) {
            BuildFromStartUp(config);
            return;
        }
        // Built once the first fetch has ended; a failure there has no caller to reach, so it is
        // logged and the module stays in Error.
        remote->OnConfigReady().Add([config] {
            try {
                BuildFromStartUp(config);
            } catch (const std::exception& failure) {
                Logger::LogException(failure);
                // Set here because a throw from a provider's constructor comes before
                // CrossPromo::Initialize, which would otherwise set the status.
                if (CrossPromo* module = CrossPromo::Instance()) module->SetStatus(ModuleStatus::Error);
            }
        });
    };
    KorvetModuleBindings::Set("CrossPromo", std::move(crossPromo));
}

// ---- Analytics helper ------------------------------------------------------------------------------

void CrossPromoAnalyticsHelper::DispatchResourceImpression(const ICrossPromoMediaResolver& mediaResolver, const std::string& appId,
                                                           const std::string& trackId)
{
    // The resolver is asked at the moment of the event, so the media reported is the one current
    // at this call.
    CrossPromoServices::Analytics().CrossPromotionResourceImpression(appId, trackId, mediaResolver.CrossPromoMedia());
}

void CrossPromoAnalyticsHelper::DispatchResourceClick(const ICrossPromoMediaResolver& mediaResolver, const std::string& appId,
                                                      const std::string& trackId, bool openStore)
{
    // openStore is only reported; nothing here opens the store.
    CrossPromoServices::Analytics().CrossPromotionResourceClick(appId, trackId, mediaResolver.CrossPromoMedia(), openStore);
}

void CrossPromoAnalyticsHelper::DispatchStoreShow(const ICrossPromoLocationDefiner& crossPromoLocationDefiner)
{
    CrossPromoServices::Analytics().CrossPromotionStoreShow(crossPromoLocationDefiner.LocationName());
}

void CrossPromoAnalyticsHelper::DispatchStoreShowNoAction(const ICrossPromoLocationDefiner& crossPromoLocationDefiner)
{
    CrossPromoServices::Analytics().CrossPromotionStoreShowNoAction(crossPromoLocationDefiner.LocationName());
}

} // namespace korvet
