#pragma once

// Lets the player recommend the app: a configured message with the store link and a picture go
// straight to a preferred messaging app (Messenger or WhatsApp, in an order that depends on
// whether the device is in the United States) or, when none of the list can take it, to the
// platform's share chooser. Driven by the remote record "SharingConfig"; without it a share only
// calls its callback. The desktop takes the Android routes over the share stand-in. Main thread.

#include "game/view/sharing/SharingConfig.h"
#include "korvet/core/config/ICustomMessageSharing.h"
#include "korvet/core/modules/Singleton.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvet {
class IRemoteConfigSystem;
}

namespace solitaire {

using SharePicture = std::vector<std::uint8_t>;   // PNG bytes; empty: none

class SharingManager : public korvet::Singleton<SharingManager> {
public:
    static constexpr const char* RemoteConfigKey = "SharingConfig";
    static constexpr const char* SharePopupDefaultTitle = "Share Via";
    static constexpr const char* DefaultCountryConfigLangPattern = "Default";
    static constexpr const char* DefaultMessage = "Please check this app: ";

    void Initialize(korvet::IRemoteConfigSystem* remoteConfigSystem);
    // Shares the configured message with `image`, or with a picture of the screen when it is
    // empty; `onShare` runs when the share starts (at once without a configuration).
    void Share(const SharePicture& image, std::function<void()> onShare);
    void ShareCustomMessage(const std::string& customMessageToShare);
    // Replaces the configuration by the parsed text; text that does not parse keeps it.
    void ApplyRemoteConfig(const std::string& json);
    bool IsAvailable() const { return sharingConfig.has_value(); }
    bool IsScoreSharingEnabled() const { return !sharingConfig || sharingConfig->ShareBestScore; }
    const std::optional<SharingConfig>& Config() const { return sharingConfig; }

    std::string CreateSharingMessage() const;
    std::string GetPopupTitle() const;
    std::string GetSubject() const;
    std::vector<std::string> GetPriorityList() const;
    const SharingCountryConfig* GetCountryConfig() const;
    // The app list for this device's country: the US list in the United States.
    std::vector<std::string> AppPriority() const;

    // A picture of the last frame drawn (a 1x1 picture when none can be read back).
    static SharePicture TakeScreenshot();
    // Puts the manager's "Sharing" module and the library's text-sharing slot in place.
    static void InstallModuleBinding();

private:
    void UpdateRemoteOnConfig();
    void ShowSharingMenu(const std::string& textToShare, const SharePicture& imageToShare, std::function<void()> onShare);
    // Shares through the first entry from `from` on that can take the share; the chooser when none can.
    void ShareFrom(std::size_t from);
    bool CanShareVia(const std::string& appName) const;
    void TryToShareViaApp(const std::string& appName);
    void OnAppResponseCallback(bool success);
    void OpenChooser();

    korvet::IRemoteConfigSystem* remoteConfig = nullptr;
    std::optional<SharingConfig> sharingConfig;
    std::vector<std::string> appList;   // the list of the share in progress
    std::size_t SharingAppsEnumerator = 0;
    std::string TextToShare;
    SharePicture ImageToShare;
};

// Entry points for game code.
class SharingUtility {
public:
    static void ShareNotification(const SharePicture& shareImage) { SharingManager::Instance().Share(shareImage, {}); }
    static void ShareCustomMessage(const std::string& content) { SharingManager::Instance().ShareCustomMessage(content); }
};

} // namespace solitaire
