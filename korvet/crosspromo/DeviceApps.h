#pragma once

// Installed-app detection: whether another app is on the device, launching it, and its page in
// the platform's app store. One implementation per platform; DeviceAppsFactory picks it and the
// start-up module "DeviceApps" puts it into ServiceLocator<IDeviceApps>. An app id is the package
// name on Android and the URL scheme (without "://") on iOS. Main thread only.

#include "korvet/core/modules/ServiceLocator.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvet {

class IDeviceApps {
public:
    virtual ~IDeviceApps() = default;
    virtual bool IsInstalled(const std::string& appId) = 0;             // installed and launchable
    virtual bool IsExternalAppInstalled(const std::string& appId) = 0;  // the same, never cached
    virtual void OpenInNativeStore(const std::string& appId) = 0;
    virtual bool Run(const std::string& appId) = 0;                     // true when the launch started
    virtual bool IsFacebookMessengerInstalled() = 0;
    virtual bool IsWhatsappInstalled() = 0;
};

// The service slot; it adds nothing.
class DeviceApps : public ServiceLocator<IDeviceApps> {};

// The app store's app-details page of an app: the library configuration's store address with the
// query keys id and referrer (the running app's own identifier).
class StorePage {
public:
    static std::string Address();   // the configured address, else the placeholder
    static std::string Url(const std::string& appId, const std::string& referrer);
    static constexpr const char* DefaultAddress = "https://example.com/store/details";
};

// ---- Android ---------------------------------------------------------------------------------------

// A launch intent as the package manager hands it out.
struct LaunchIntent {
    std::string package;
    std::vector<std::string> categories;
};

// The platform's package manager and activity start, behind an interface so that tests fake them.
class IPackageManager {
public:
    virtual ~IPackageManager() = default;
    // The package's launch intent; none when it has none. May throw.
    virtual std::optional<LaunchIntent> GetLaunchIntentForPackage(const std::string& appId) = 0;
    // Starts the intent for a result through a fresh proxy activity; false when it could not start.
    virtual bool StartActivityForResult(const LaunchIntent& intent) = 0;
};

class AndroidApps : public IDeviceApps {
public:
    static constexpr const char* urlTemplate = "?id={0}&referrer={1}";   // behind the store address
    static constexpr const char* Launcher = "android.intent.category.LAUNCHER";

    // `currentActivityPackageManager` is asked by IsExternalAppInstalled (the host's current
    // activity); `openUrl` opens the store page (the platform's URL opening).
    AndroidApps(std::shared_ptr<IPackageManager> packageManager, std::shared_ptr<IPackageManager> currentActivityPackageManager,
                std::function<bool(const std::string&)> openUrl, std::string ownBundleId);

    bool IsInstalled(const std::string& appId) override;
    bool IsExternalAppInstalled(const std::string& appId) override;
    void OpenInNativeStore(const std::string& appId) override;
    bool Run(const std::string& appId) override;
    bool IsFacebookMessengerInstalled() override { return IsExternalAppInstalled("com.facebook.orca"); }
    bool IsWhatsappInstalled() override { return IsExternalAppInstalled("com.whatsapp"); }

private:
    const LaunchIntent* FindIntent(const std::string& appId);   // found intents are cached, misses not
    std::shared_ptr<IPackageManager> packageManager;
    std::shared_ptr<IPackageManager> currentActivity;
    std::function<bool(const std::string&)> openUrl;
    std::string ownBundleId;
    std::map<std::string, LaunchIntent> intents;
};

// ---- iOS -------------------------------------------------------------------------------------------

// The system's URL questions, behind an interface so that tests fake them.
class IUrlSchemes {
public:
    virtual ~IUrlSchemes() = default;
    virtual bool CanOpenUrl(const std::string& url) = 0;
    virtual void OpenUrl(const std::string& url) = 0;
};

class IosApps : public IDeviceApps {
public:
    explicit IosApps(std::shared_ptr<IUrlSchemes> schemes) : schemes(std::move(schemes)) {}

    bool IsInstalled(const std::string& appId) override;
    bool IsExternalAppInstalled(const std::string& appId) override { return IsInstalled(appId); }
    void OpenInNativeStore(const std::string&) override {}
    bool Run(const std::string& appId) override;
    bool IsFacebookMessengerInstalled() override { return IsInstalled("fb-messenger"); }
    bool IsWhatsappInstalled() override { return IsInstalled("whatsapp"); }

private:
    std::shared_ptr<IUrlSchemes> schemes;
};

// ---- Elsewhere -------------------------------------------------------------------------------------

class DummyDeviceApps : public IDeviceApps {
public:
    bool IsInstalled(const std::string&) override { return false; }
    bool IsExternalAppInstalled(const std::string&) override { return false; }
    void OpenInNativeStore(const std::string&) override {}
    bool Run(const std::string&) override { return false; }
    bool IsFacebookMessengerInstalled() override { return false; }
    bool IsWhatsappInstalled() override { return false; }
};

struct Const {
    // The studio's two other apps the editor reports as installed.
    static const std::vector<std::string>& EditorInstalledApps();
};

// Pretends: the listed apps are installed; opening a store page and launching are logged and
// written to the "deviceapps" outbox.
class EditorDeviceApps : public IDeviceApps {
public:
    explicit EditorDeviceApps(std::vector<std::string> installed = Const::EditorInstalledApps());

    bool IsInstalled(const std::string& appId) override;
    bool IsExternalAppInstalled(const std::string&) override { return false; }
    void OpenInNativeStore(const std::string& appId) override;
    bool Run(const std::string& appId) override;
    bool IsFacebookMessengerInstalled() override { return false; }
    bool IsWhatsappInstalled() override { return false; }
    const std::vector<std::string>& Installed() const { return installed; }

private:
    std::vector<std::string> installed;
};

class DeviceAppsFactory {
public:
    // Android: AndroidApps; iOS: IosApps; elsewhere a DummyDeviceApps, or an EditorDeviceApps over
    // the list given to SetInstalledAppsOverride (the desktop's --installed-apps).
    static std::unique_ptr<IDeviceApps> Create();
    static void SetInstalledAppsOverride(std::optional<std::vector<std::string>> appIds);
    // The platform facilities the phone implementations run over (tests fake them).
    static void SetPlatformFacilities(std::shared_ptr<IPackageManager> packageManager, std::shared_ptr<IUrlSchemes> schemes);
    static void ResetForTests();
};

class DeviceAppsHelper {
public:
    // Launches the app when it is installed, else opens its store page.
    static void OpenInStoreOrRun(IDeviceApps& deviceApps, const std::string& appId);
};

// The running app's own identity: the bundle id (package name) and, for iOS, its store id.
class OwnApp {
public:
    static std::string BundleIdentifier();
    static std::string AppleId();
};

} // namespace korvet
