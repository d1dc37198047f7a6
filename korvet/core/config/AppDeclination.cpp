/*
 * Fills the app configuration from JSON field by field, so that one bad entry does not stop the
 * others from being read. KV_READ takes a member's name as the key, and the member's type selects
 * the matching ReadField overload. A missing key leaves the member alone without a message, while
 * a value of the wrong type is logged as a warning. The Android and iOS classes let the base class
 * read the common fields first and then add their own.
 */
#include "korvet/core/config/AppDeclination.h"

#include "korvet/core/logging/Logger.h"

#include <nlohmann/json.hpp>

namespace korvet {

namespace {

using nlohmann::json;

void Warn(const char* field, const char* expected)
{
    Logger::LogWarningFormat("App configuration: field {0} is not {1}; the default is kept", field, expected);
}

void ReadField(const json& j, const char* name, std::string& out)
{
    auto it = j.find(name);
    if (it == j.end()) return;
    // A refused value leaves the member as it was, which is the default only on an object that has
    // not been read before. An explicit null is refused with a warning, unlike a missing key.
    if (it->is_string()) out = it->get<std::string>();
    else Warn(name, "a text");
}

void ReadField(const json& j, const char* name, bool& out)
{
    auto it = j.find(name);
    if (it == j.end()) return;
    // Only a JSON true or false is taken; 1 or "true" in quotes is refused.
    if (it->is_boolean()) out = it->get<bool>();
    else Warn(name, "a bool");
}

void ReadField(const json& j, const char* name, std::vector<std::string>& out)
{
    auto it = j.find(name);
    if (it == j.end()) return;
    if (!it->is_array()) return Warn(name, "a text array");
    // Collected aside and moved over at the end, so a bad entry cannot leave a half-filled list:
    // ["a", 5] changes nothing. An empty array is valid and clears the list.
    std::vector<std::string> values;
    for (const auto& entry : *it) {
        if (!entry.is_string()) return Warn(name, "a text array");
        values.push_back(entry.get<std::string>());
    }
    out = std::move(values);
}

void ReadField(const json& j, const char* name, engine::SystemLanguage& out)
{
    auto it = j.find(name);
    if (it == j.end()) return;
    if (it->is_number_integer()) {
        // An unsigned number above INT64_MAX does not fit the signed type; -1 stands in for it, so
        // that the range test refuses it.
        const std::int64_t value = it->is_number_unsigned() && it->get<std::uint64_t>() > INT64_MAX ? -1 : it->get<std::int64_t>();
        // The range test guards the cast and relies on Unknown being the highest language number;
        // Unknown itself is accepted. A number written as 1.0 is a float in JSON and never gets
        // here.
        if (value >= 0 && value <= static_cast<int>(engine::SystemLanguage::Unknown)) {
            out = static_cast<engine::SystemLanguage>(value);
            return;
        }
    }
    Warn(name, "a language number");
}

// Takes a key either as plain text or as an object with a "LocalizationId" text. On false, out is
// unchanged and the warning is left to the caller, which knows the field name.
bool ReadKey(const json& entry, LocalizationString& out)
{
    if (entry.is_string()) {
        out.LocalizationId = entry.get<std::string>();
        return true;
    }
    if (entry.is_object() && entry.contains("LocalizationId") && entry["LocalizationId"].is_string()) {
        out.LocalizationId = entry["LocalizationId"].get<std::string>();
        return true;
    }
    return false;
}

void ReadField(const json& j, const char* name, LocalizationString& out)
{
    auto it = j.find(name);
    if (it == j.end()) return;
    if (!ReadKey(*it, out)) Warn(name, "a localization key");
}

void ReadField(const json& j, const char* name, std::vector<LocalizationString>& out)
{
    auto it = j.find(name);
    if (it == j.end()) return;
    if (!it->is_array()) return Warn(name, "an array of localization keys");
    // One unreadable key refuses the whole list, so messages are not dropped one at a time
    // unnoticed.
    std::vector<LocalizationString> values;
    for (const auto& entry : *it) {
        LocalizationString key;
        if (!ReadKey(entry, key)) return Warn(name, "an array of localization keys");
        values.push_back(std::move(key));
    }
    out = std::move(values);
}

void ReadField(const json& j, const char* name, GuidProperty& out)
{
    auto it = j.find(name);
    if (it == j.end()) return;
    if (it->is_object() && it->contains("Guid") && (*it)["Guid"].is_string()) out.Guid = (*it)["Guid"].get<std::string>();
    else Warn(name, "an asset reference");
}

void ReadField(const json& j, const char* name, OptionalTexture& out)
{
    auto it = j.find(name);
    // Null is a normal way to say "no texture", so it passes without the warning that other types
    // give.
    if (it == j.end() || it->is_null()) return;
    GuidPropertyTexture texture;
    ReadField(j, name, static_cast<GuidProperty&>(texture));
    out = texture;
}

// KV_READ(BundleId) becomes ReadField(j, "BundleId", BundleId). Renaming a member therefore
// renames its JSON key, and existing assets would lose that value without a message. The macro
// expects the JSON object under the name j.
#define KV_READ(field) ReadField(j, #field, field)

} // namespace

// Builds new texts on each call, in the order of NotificationMessages, and caches nothing.
std::vector<std::string> AppDeclination::NotificationMessagesStr() const
{
    std::vector<std::string> texts;
    texts.reserve(NotificationMessages.size());
    for (const auto& message : NotificationMessages) texts.push_back(message.ToString());
    return texts;
}

void AppDeclination::Read(const nlohmann::json& j)
{
    if (!j.is_object()) {
        Logger::LogError("App configuration: the asset is not a JSON object; defaults are used");
        return;
    }
    // No read depends on another, so their order is free. A new member needs its own line, or its
    // entry in the asset is ignored.
    KV_READ(AppName);
    KV_READ(CompanyName);
    KV_READ(ContactUsEmail);
    KV_READ(SmaatoAdID);
    KV_READ(ContactUsSubject);
    KV_READ(BundleId);
    KV_READ(UserAgreementLink);
    KV_READ(PrivacyAndPolicyLink);
    KV_READ(LocalizationOnlyEnglish);
    KV_READ(LocalizationFolders);
    KV_READ(LocalizationUseFallbackLang);
    KV_READ(LocalizationFallbackLang);
    KV_READ(NotificationTitle);
    KV_READ(NotificationMessages);
    KV_READ(AppsFlyerTracker);
    KV_READ(FacebookAppId);
    KV_READ(RemoteConfigSource);
    KV_READ(FacebookDispayName);
    KV_READ(GoogleMobileAdsId);
    KV_READ(FireBaseConfigFile);
    KV_READ(RemoteConfigDefaults);
    KV_READ(IsRewardedVideoEnabled);
    KV_READ(ShowFooterOnAdModuleReady);
    KV_READ(ShareUrl);
    KV_READ(SharingEnabled);
    KV_READ(VipEnabled);
    KV_READ(MiniGamesEnabled);
    KV_READ(Scenes);
    KV_READ(GameProviders);
    KV_READ(EnableAsynchronousInitialization);
    KV_READ(IsAmazonTestModeEnabled);
    KV_READ(AmazonId);
    KV_READ(AmazonFooterPhoneId);
    KV_READ(AmazonFooterTabletId);
    KV_READ(RequestAmazonFooter);
    KV_READ(AmazonInterstitialId);
    KV_READ(RequestAmazonInterstitial);
}

std::vector<OptionalTexture> AppDeclinationAndroid::GetIcons() const
{
    // The order is fixed from large to small and unset icons keep their place, so index 0 is the
    // 192 icon and index 5 the 36 one. IconDefault is not part of the list.
    return {Icon192, Icon144, Icon96, Icon72, Icon48, Icon36};
}

void AppDeclinationAndroid::Read(const nlohmann::json& j)
{
    AppDeclination::Read(j);
    // The return inside the base Read ends only that call, so the test is repeated here; the error
    // has already been logged there.
    if (!j.is_object()) return;
    KV_READ(AndroidBannerAdUnit);
    KV_READ(AndroidMediumRectAdUnit);
    KV_READ(AndroidInterstitialAdUnit);
    KV_READ(AndroidRewardedVideoAdUnit);
    KV_READ(AndroidFastRewardedVideoAdUnit);
    KV_READ(GoogleDriveEnabled);
    KV_READ(GooglePlayServicesEnabled);
    KV_READ(GooglePlayServicesResourcesFile);
    KV_READ(ExternalStorageEnabled);
    KV_READ(SplashScreen);
    KV_READ(RenderOutsideSafeArea);
    KV_READ(NotificationLargeIcon);
    KV_READ(NotificationIcon);
    KV_READ(IconDefault);
    KV_READ(Icon192);
    KV_READ(Icon144);
    KV_READ(Icon96);
    KV_READ(Icon72);
    KV_READ(Icon48);
    KV_READ(Icon36);
}

std::vector<OptionalTexture> AppDeclinationIOS::GetIcons() const
{
    // Like the Android list, but with nine places, from 180 at index 0 to 57 at index 8.
    return {Icon180, Icon167, Icon152, Icon144, Icon120, Icon114, Icon76, Icon72, Icon57};
}

void AppDeclinationIOS::Read(const nlohmann::json& j)
{
    AppDeclination::Read(j);
    if (!j.is_object()) return;
    KV_READ(IPhoneBannerAdUnit);
    KV_READ(IPhoneMediumRectAdUnit);
    KV_READ(IPhoneInterstitialAdUnit);
    KV_READ(IPhoneRewardedVideoAdUnit);
    KV_READ(IPhoneFastRewardedVideoAdUnit);
    KV_READ(IPadBannerAdUnit);
    KV_READ(IPadMediumRectAdUnit);
    KV_READ(IPadInterstitialAdUnit);
    KV_READ(IPadRewardedAdUnit);
    KV_READ(IPadFastRewardedVideoAdUnit);
    KV_READ(AppleId);
    KV_READ(AmazonContentUrl);
    KV_READ(iCloudEnabled);
    KV_READ(UseStoryboardForLaunchScreen);
    KV_READ(LaunchImageContentsFile);
    KV_READ(SplashScreen_640x960);
    KV_READ(SplashScreen_640x1136);
    KV_READ(SplashScreen_1024x768);
    KV_READ(SplashScreen_2048x1536);
    // Keys are matched with their case: this one has a capital X, unlike Iphone2x and Iphone3x,
    // and "Iphone1x" in an asset would be passed over without a warning.
    KV_READ(Iphone1X);
    KV_READ(Iphone2x);
    KV_READ(Iphone3x);
    KV_READ(Ipad1x);
    KV_READ(Ipad2x);
    KV_READ(IconDefault);
    KV_READ(Icon180);
    KV_READ(Icon167);
    KV_READ(Icon152);
    KV_READ(Icon144);
    KV_READ(Icon120);
    KV_READ(Icon114);
    KV_READ(Icon76);
    KV_READ(Icon72);
    KV_READ(Icon57);
}

} // namespace korvet
