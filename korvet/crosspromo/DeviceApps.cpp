#include "korvet/crosspromo/DeviceApps.h"

#include "korvet/core/config/AppDeclinationManager.h"
#include "korvet/core/config/KorvetConfig.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/core/web/UrlOpener.h"
#include "korvet/native/Native.h"
#include "sdk/common/OutboxLog.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace korvet {

namespace {

// What the setters leave for the next Create(). An unset installedOverride differs from an empty
// list: the first yields a DummyDeviceApps, the second an EditorDeviceApps with no apps.
struct FactoryState {
    std::optional<std::vector<std::string>> installedOverride;
    std::shared_ptr<IPackageManager> packageManager;
    std::shared_ptr<IUrlSchemes> schemes;
};

FactoryState& State()
{
    static FactoryState state;
    return state;
}

// Without the phone's package manager nothing is installed and nothing starts.
class NoPackages : public IPackageManager {
public:
    std::optional<LaunchIntent> GetLaunchIntentForPackage(const std::string&) override { return std::nullopt; }
    bool StartActivityForResult(const LaunchIntent&) override { return false; }
};

// Refuses every scheme, so IosApps::IsInstalled is false and Run stops before it reaches OpenUrl.
class NoSchemes : public IUrlSchemes {
public:
    bool CanOpenUrl(const std::string&) override { return false; }
    void OpenUrl(const std::string&) override {}
};

} // namespace

// ---- StorePage -------------------------------------------------------------------------------------

std::string StorePage::Address()
{
    // The initializer runs once, on the first call, and the result holds for the rest of the run;
    // a configuration changed afterwards has no effect. An empty configured address counts as
    // missing.
    static const std::string configured = [] {
        const std::optional<KorvetConfig> config = KorvetConfig::Load();
        return config && !config->CrossPromo.StorePage.empty() ? config->CrossPromo.StorePage : std::string(DefaultAddress);
    }();
    return configured;
}

std::string StorePage::Url(const std::string& appId, const std::string& referrer)
{
    // Both values are escaped so that a character such as & inside an id cannot begin another
    // query key. The address must not carry a query of its own, since "?id=" is appended as it is.
    return Address() + "?id=" + Native::EscapeURL(appId) + "&referrer=" + Native::EscapeURL(referrer);
}

// ---- AndroidApps -----------------------------------------------------------------------------------

AndroidApps::AndroidApps(std::shared_ptr<IPackageManager> packageManager, std::shared_ptr<IPackageManager> currentActivityPackageManager,
                         std::function<bool(const std::string&)> openUrl, std::string ownBundleId)
    : packageManager(std::move(packageManager)),
      currentActivity(std::move(currentActivityPackageManager)),
      openUrl(std::move(openUrl)),
      ownBundleId(std::move(ownBundleId))
{
}

// Returns a pointer into the cache. It stays valid across later insertions because std::map does
// not move its nodes, and nothing here erases them; another container could break that. As misses
// are not stored, an app installed during the run is found on the next question, while one removed
// after a hit still counts as installed.
const LaunchIntent* AndroidApps::FindIntent(const std::string& appId)
{
    if (auto it = intents.find(appId); it != intents.end()) return &it->second;
    if (!packageManager) return nullptr;
    std::optional<LaunchIntent> intent = packageManager->GetLaunchIntentForPackage(appId);
    if (!intent) return nullptr;
    // Added before the intent is cached, so each cached intent gets the category once however
    // often it is launched.
    intent->categories.push_back(Launcher);
    return &intents.emplace(appId, std::move(*intent)).first->second;
}

bool AndroidApps::IsInstalled(const std::string& appId)
{
    // Exceptions of the package manager pass through here to the caller, unlike in
    // IsExternalAppInstalled.
    return !appId.empty() && FindIntent(appId) != nullptr;
}

// Goes past the intent cache and asks the package manager each time, so it also notices an app
// that was removed. A std::exception is logged and counts as not installed.
bool AndroidApps::IsExternalAppInstalled(const std::string& appId)
{
    Logger::Log(" ********LaunchOtherApp ");
    if (!currentActivity) return false;
    try {
        return currentActivity->GetLaunchIntentForPackage(appId).has_value();
    } catch (const std::exception& failure) {
        Logger::Log(std::string("exception") + failure.what());
        return false;
    }
}

void AndroidApps::OpenInNativeStore(const std::string& appId)
{
    // Calling an empty std::function would throw, so a missing opener makes this a no-op.
    if (appId.empty() || !openUrl) return;
    openUrl(StorePage::Url(appId, ownBundleId));
}

bool AndroidApps::Run(const std::string& appId)
{
    // FindIntent does not check for an empty id itself, so its callers do.
    if (appId.empty()) return false;
    const LaunchIntent* intent = FindIntent(appId);
    return intent && packageManager && packageManager->StartActivityForResult(*intent);
}

// ---- IosApps ---------------------------------------------------------------------------------------

bool IosApps::IsInstalled(const std::string& appId)
{
    return !appId.empty() && schemes && schemes->CanOpenUrl(appId + "://");
}

bool IosApps::Run(const std::string& appId)
{
    if (!IsInstalled(appId)) return false;
    schemes->OpenUrl(appId + "://");
    // OpenUrl reports no result, so true means that the request was handed to the system, not that
    // the app came up.
    return true;
}

// ---- EditorDeviceApps ------------------------------------------------------------------------------

const std::vector<std::string>& Const::EditorInstalledApps()
{
    static const std::vector<std::string> apps{"com.example.korvet.freecell", "com.example.korvet.sudoku"};
    return apps;
}

EditorDeviceApps::EditorDeviceApps(std::vector<std::string> installedApps) : installed(std::move(installedApps))
{
    // Writes the member, because the parameter has already been moved from.
    sdk::OutboxLog::Write("deviceapps", "installedApps", {{"apps", installed}});
}

bool EditorDeviceApps::IsInstalled(const std::string& appId)
{
    return !appId.empty() && std::find(installed.begin(), installed.end(), appId) != installed.end();
}

void EditorDeviceApps::OpenInNativeStore(const std::string& appId)
{
    Logger::Log("*Pretends opening " + appId + " in the store.");
    sdk::OutboxLog::Write("deviceapps", "openInNativeStore", {{"appId", appId}});
}

bool EditorDeviceApps::Run(const std::string& appId)
{
    const bool found = IsInstalled(appId);
    Logger::Log(found ? "*Pretends that " + appId + " is now running." : appId + " is not installed");
    // Failed attempts are written too, with started false, so the outbox shows each launch that
    // was asked for.
    sdk::OutboxLog::Write("deviceapps", "run", {{"appId", appId}, {"started", found}});
    return found;
}

// ---- Factory and helpers ---------------------------------------------------------------------------

std::unique_ptr<IDeviceApps> DeviceAppsFactory::Create()
{
    FactoryState& state = State();
    if (Native::IsRunOnAndroid()) {
        std::shared_ptr<IPackageManager> packages = state.packageManager ? state.packageManager : std::make_shared<NoPackages>();
        // The same manager fills both roles, so IsInstalled and IsExternalAppInstalled differ in
        // caching and in handling exceptions, not in whom they ask.
        return std::make_unique<AndroidApps>(packages, packages, [](const std::string& url) { return UrlOpener::Open(url); },
                                             OwnApp::BundleIdentifier());
    }
    if (Native::IsRunOnIos()) {
        return std::make_unique<IosApps>(state.schemes ? state.schemes : std::make_shared<NoSchemes>());
    }
    // Reached off the phones alone; on Android and iOS the override is ignored.
    if (state.installedOverride) return std::make_unique<EditorDeviceApps>(*state.installedOverride);
    return std::make_unique<DummyDeviceApps>();
}

void DeviceAppsFactory::SetInstalledAppsOverride(std::optional<std::vector<std::string>> appIds)
{
    State().installedOverride = std::move(appIds);
}

void DeviceAppsFactory::SetPlatformFacilities(std::shared_ptr<IPackageManager> packageManager, std::shared_ptr<IUrlSchemes> schemes)
{
    State().packageManager = std::move(packageManager);
    State().schemes = std::move(schemes);
}

void DeviceAppsFactory::ResetForTests()
{
    State() = FactoryState{};
}

// The result of Run is dropped on purpose: when an installed app fails to start, the store page is
// not opened instead.
void DeviceAppsHelper::OpenInStoreOrRun(IDeviceApps& deviceApps, const std::string& appId)
{
    if (deviceApps.IsInstalled(appId)) {
        (void)deviceApps.Run(appId);
    } else {
        deviceApps.OpenInNativeStore(appId);
    }
}

std::string OwnApp::BundleIdentifier()
{
    const AppDeclinationManager* manager = AppDeclinationManager::Instance();
    if (!manager) return {};
    // An iOS build without an iOS record falls through to the Android bundle id; the result is
    // empty when there is no manager or no matching record.
    if (Native::IsIos() && manager->IOS) return manager->IOS->BundleId;
    return manager->Android ? manager->Android->BundleId : std::string();
}

// Does not look at the platform: the id is returned wherever an iOS record exists, and is empty
// otherwise, so callers must allow for an empty id.
std::string OwnApp::AppleId()
{
    const AppDeclinationManager* manager = AppDeclinationManager::Instance();
    return manager && manager->IOS ? manager->IOS->AppleId : std::string();
}

} // namespace korvet
