/*
 * Sends a text and a picture to the first usable app of a configured list, or else to the system
 * chooser. Remote text becomes sharingConfig through SharingConfig::Parse; Share builds its
 * message from that, and ShowSharingMenu stores text, picture and app list in members before
 * ShareFrom walks the list. They are members because an app's answer arrives through a callback,
 * and OnAppResponseCallback must be able to resume after the entry that failed. They hold one
 * share, so a new one overwrites the last.
 */
#include "game/view/sharing/SharingManager.h"

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/render/Graphics.h"
#include "korvet/core/config/AppDeclination.h"
#include "korvet/core/config/IRemoteConfigSystem.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/startup/KorvetInitializer.h"
#include "korvet/core/startup/KorvetModuleTable.h"
#include "korvet/core/web/UrlOpener.h"
#include "korvet/crosspromo/DeviceApps.h"
#include "korvet/debugpages/DeviceFacts.h"
#include "korvet/native/Native.h"
#include "sdk/share/ShareSheet.h"

#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <iterator>

namespace solitaire {

namespace {

// Case-sensitive: "com.facebook.orca" contains "facebook", but "Facebook" does not.
bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

bool NotEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

// A 1x1 transparent PNG.
const SharePicture OnePixel{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
                          0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4,
                          0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00,
                          0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D, 0xB4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE,
                          0x42, 0x60, 0x82};

// The sharing manager as the library sees it.
class LibrarySharing : public korvet::ICustomMessageSharing {
public:
    void ShareCustomMessage(const std::string& content) override { SharingUtility::ShareCustomMessage(content); }
};

} // namespace

// ---- Configuration ---------------------------------------------------------------------------------

void SharingManager::Initialize(korvet::IRemoteConfigSystem* remoteConfigSystem)
{
    // The same system given again is only re-read; subscribing once more would apply each update
    // twice.
    if (remoteConfig == remoteConfigSystem && remoteConfig) {
        UpdateRemoteOnConfig();
        return;
    }
    remoteConfig = remoteConfigSystem;
    if (remoteConfig) remoteConfig->OnConfigReady().Add([] { SharingManager::Instance().UpdateRemoteOnConfig(); });
    // Reads at once as well, for values that were there before the subscription.
    UpdateRemoteOnConfig();
}

void SharingManager::UpdateRemoteOnConfig()
{
    if (!remoteConfig) return;
    const std::optional<std::string> text = remoteConfig->GetValueString(RemoteConfigKey);
    // A missing or empty record leaves the current configuration in place.
    if (!text || text->empty()) return;
    ApplyRemoteConfig(*text);
}

void SharingManager::ApplyRemoteConfig(const std::string& json)
{
    std::string error;
    std::optional<SharingConfig> parsed = SharingConfig::Parse(json, &error);
    if (!parsed) {
        korvet::Logger::LogWarningFormat("Sharing: \"{0}\" cannot be read ({1}); the previous configuration stays", RemoteConfigKey, error);
        return;
    }
    // The record is replaced as a whole, not merged: a member the new text leaves out returns to
    // its default, not to its previous value.
    sharingConfig = std::move(parsed);
}

// ---- Sharing ---------------------------------------------------------------------------------------

void SharingManager::Share(const SharePicture& image, std::function<void()> onShare)
{
    // The callback still runs, so a caller waiting for it is not left hanging.
    if (!sharingConfig) {
        if (onShare) onShare();
        return;
    }
    const std::string message = CreateSharingMessage();
    // The screenshot is taken while the arguments are evaluated, before ShowSharingMenu runs
    // onShare, so whatever the callback changes on screen is not in the picture.
    ShowSharingMenu(message, image.empty() ? TakeScreenshot() : image, std::move(onShare));
}

void SharingManager::ShareCustomMessage(const std::string& customMessageToShare)
{
    // Needs no configuration: the app list is then empty and the chooser opens directly.
    ShowSharingMenu(customMessageToShare, TakeScreenshot(), {});
}

std::string SharingManager::CreateSharingMessage() const
{
    if (!sharingConfig) return DefaultMessage;
    std::string message = DefaultMessage;
    const auto& messages = sharingConfig->SharingMessages;
    if (messages && !messages->empty()) {
        // Any message of the list may be picked; the index relies on Range leaving out its upper
        // bound. An empty pick keeps the default message.
        const std::string& picked = (*messages)[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(messages->size())))];
        if (!picked.empty()) message = picked;
    }
    // A message "Play" with the link "L" becomes "Play", a blank line, then "L".
    if (NotEmpty(sharingConfig->AppLink)) message += "\n\n" + *sharingConfig->AppLink;
    return message;
}

std::vector<std::string> SharingManager::AppPriority() const
{
    if (!sharingConfig) return {};
    const auto& list = korvet::Native::CountryCode() == "US" ? sharingConfig->SharingAppPriorityUS : sharingConfig->SharingAppPriority;
    // A list set to null in the record counts as empty, which leads to the chooser.
    return list.value_or(std::vector<std::string>{});
}

void SharingManager::ShowSharingMenu(const std::string& textToShare, const SharePicture& imageToShare, std::function<void()> onShare)
{
    // Runs before any app is tried, so it signals that a share begins, not that it succeeded.
    if (onShare) onShare();
    appList = AppPriority();
    TextToShare = textToShare;
    ImageToShare = imageToShare;
    ShareFrom(0);
}

// Every entry is tested the way it is routed (by containment), and an entry whose route cannot
// run here gives way to the next one, then to the chooser: a list that names no usable app still
// shares.
void SharingManager::ShareFrom(std::size_t from)
{
    // The loop counts in the member itself, so the callback knows which entry was tried. With the
    // list facebook, whatsapp and a failure at 0, the search resumes at 1.
    for (SharingAppsEnumerator = from; SharingAppsEnumerator < appList.size(); ++SharingAppsEnumerator) {
        const std::string& app = appList[SharingAppsEnumerator];
        if (!CanShareVia(app)) continue;
        TryToShareViaApp(app);
        // Ends the walk after one attempt; going on is left to the app's answer.
        return;
    }
    OpenChooser();
}

bool SharingManager::CanShareVia(const std::string& appName) const
{
    korvet::IDeviceApps* apps = korvet::DeviceApps::Instance();
    const bool ios = korvet::Native::IsIos();
    // Messenger needs a configured link as well as the installed app; without a link the next
    // entry gets its turn.
    if (Contains(appName, "facebook")) return sharingConfig && NotEmpty(sharingConfig->AppLink) && apps && apps->IsFacebookMessengerInstalled();
    if (Contains(appName, "whatsapp")) return apps && apps->IsWhatsappInstalled();
    // The Twitter and Instagram posts exist only on iOS.
    if (Contains(appName, "twitter") || Contains(appName, "instagram")) return ios;
    // An unknown name is skipped, not treated as an error.
    return false;
}

// The tests must keep the names and order of CanShareVia, or an entry could be checked for one app
// and sent to another. Only the iOS calls take `answer`; the NativeShare routes report nothing
// back, so no later entry is tried after them.
void SharingManager::TryToShareViaApp(const std::string& appName)
{
    const bool ios = korvet::Native::IsIos();
    auto answer = [](bool success) { SharingManager::Instance().OnAppResponseCallback(success); };
    if (Contains(appName, "facebook")) {
        if (ios) sdk::ShareSheet::PostFacebookMessage(TextToShare, answer);
        else sdk::ShareSheet::NativeShare(TextToShare, {}, "", "com.facebook.orca");
    } else if (Contains(appName, "whatsapp")) {
        if (ios) sdk::ShareSheet::PostWhatsapp(TextToShare, answer);
        else sdk::ShareSheet::NativeShare(TextToShare, ImageToShare, "Image.png", "com.whatsapp");
    } else if (Contains(appName, "twitter")) {
        sdk::ShareSheet::PostTwitter(TextToShare, ImageToShare, answer);
    } else if (Contains(appName, "instagram")) {
        const std::string link = sharingConfig && sharingConfig->AppLink ? *sharingConfig->AppLink : std::string();
        sdk::ShareSheet::PostInstagram(ImageToShare, TextToShare + "\n" + link, answer);
    }
}

void SharingManager::OnAppResponseCallback(bool success)
{
    if (success) return;
    // After the last entry this index equals the list's size, so ShareFrom goes straight to the
    // chooser.
    ShareFrom(SharingAppsEnumerator + 1);
}

void SharingManager::OpenChooser()
{
    if (korvet::Native::IsIos()) {
        sdk::ShareSheet::ShowActivitySheet(TextToShare, ImageToShare,
                                           {"com.apple.UIKit.activity.Print", "com.apple.UIKit.activity.AssignToContact",
                                            "com.apple.UIKit.activity.AirDrop", "com.apple.UIKit.activity.SaveToCameraRoll",
                                            "com.apple.UIKit.activity.CopyToPasteboard"});
        return;
    }
    // Title, subject and package order are used only on this route; the iOS sheet gets none of
    // them.
    sdk::ShareSheet::OpenChooser(GetPopupTitle(), TextToShare, GetSubject(), ImageToShare, GetPriorityList());
}

// ---- Texts -----------------------------------------------------------------------------------------

std::string SharingManager::GetPopupTitle() const
{
    return sharingConfig && NotEmpty(sharingConfig->SharingPopupTitle) ? *sharingConfig->SharingPopupTitle : SharePopupDefaultTitle;
}

std::string SharingManager::GetSubject() const
{
    return sharingConfig && NotEmpty(sharingConfig->SharingSubject) ? *sharingConfig->SharingSubject : engine::Application::ProductName();
}

std::vector<std::string> SharingManager::GetPriorityList() const
{
    const SharingCountryConfig* country = GetCountryConfig();
    return country ? country->SharingAppPriority : std::vector<std::string>{};
}

// The result points into sharingConfig, so it must not be kept beyond the next configuration
// update. Null means no entry fits, and GetPriorityList then returns an empty list.
const SharingCountryConfig* SharingManager::GetCountryConfig() const
{
    if (!sharingConfig || !sharingConfig->CountryConfigs || sharingConfig->CountryConfigs->empty()) return nullptr;
    const std::string language = engine::ToString(engine::Application::GetSystemLanguage());
    // The first match in list order wins. The pattern is looked for inside the language name, so
    // "Chin" fits "Chinese".
    for (const SharingCountryConfig& entry : *sharingConfig->CountryConfigs)
        if (entry.SystemLangPattern && language.find(*entry.SystemLangPattern) != std::string::npos) return &entry;
    // A second pass, so that a "Default" entry standing early in the list cannot hide a language
    // match further down.
    for (const SharingCountryConfig& entry : *sharingConfig->CountryConfigs)
        if (entry.SystemLangPattern && (entry.SystemLangPattern->empty() || *entry.SystemLangPattern == DefaultCountryConfigLangPattern))
            return &entry;
    return nullptr;
}

// ---- Pictures and start-up -------------------------------------------------------------------------

SharePicture SharingManager::TakeScreenshot()
{
    // The process id and a random number keep simultaneous runs from writing to the same file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("kv-share-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(engine::Random::NextUInt()) + ".png");
    SharePicture bytes;
    if (engine::Graphics::Instance().SaveScreenshot(file.string())) {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code error;
    // The error_code overload does not throw, so a file that was never written or cannot be
    // deleted does not stop the share.
    std::filesystem::remove(file, error);
    // Callers always get a picture with bytes in it, even if the screen could not be saved or
    // read.
    return bytes.empty() ? OnePixel : bytes;
}

void SharingManager::InstallModuleBinding()
{
    korvet::ModuleBinding binding;
    // Only stored here; the remote configuration is looked up when the binding runs. With sharing
    // disabled the manager is not initialised by it.
    binding.initialize = [](korvet::KorvetInitializer& initializer) {
        if (!initializer.Configuration().SharingEnabled) return;
        SharingManager::Instance().Initialize(korvet::ServiceLocator<korvet::IRemoteConfigSystem>::Instance());
    };
    korvet::KorvetModuleBindings::Set("Sharing", std::move(binding));
    // Filled at once and regardless of SharingEnabled, so texts shared by the library, the
    // agreement screen's token among them, reach ShareCustomMessage. The locator takes ownership
    // of the adapter.
    korvet::ServiceLocator<korvet::ICustomMessageSharing>::SetInstance(std::make_unique<LibrarySharing>());
    // The share sheet's stand-in mails through the desktop's opener and copies to the clipboard.
    sdk::ShareSheet::SetMailOpener([](const std::string& url) { return korvet::UrlOpener::Open(url); });
    sdk::ShareSheet::SetClipboard([](const std::string& text) { korvet::DebugClipboard::Set(text); });
}

} // namespace solitaire
