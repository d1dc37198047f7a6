#pragma once

// The per-platform app configuration: brand data, links, SDK ids, ad unit ids and feature switches.
// The values are authored data (JSON assets "AppDeclinationAndroid" and "AppDeclinationIOS"); the
// code only reads them. A field missing from the asset, or of the wrong type, keeps its default.

#include "engine/core/SystemLanguage.h"
#include "korvet/core/utilities/LocalizationString.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace korvet {

// A reference to an authored asset by its identifier; resolved only by the authoring tools.
struct GuidProperty {
    std::string Guid;
    std::string GetPath() const { return ""; }
    const void* GetObject() const { return nullptr; }
};

struct GuidPropertyTexture : GuidProperty {
    const void* GetTexture() const { return nullptr; }
};

using OptionalTexture = std::optional<GuidPropertyTexture>;   // empty when the field is unset

class AppDeclination {
public:
    virtual ~AppDeclination() = default;

    std::string AppName;
    std::string CompanyName;
    std::string ContactUsEmail;
    std::string SmaatoAdID;
    std::string ContactUsSubject;
    std::string BundleId;
    std::string UserAgreementLink;
    std::string PrivacyAndPolicyLink;
    bool LocalizationOnlyEnglish = false;
    std::vector<std::string> LocalizationFolders;
    bool LocalizationUseFallbackLang = true;
    engine::SystemLanguage LocalizationFallbackLang = engine::SystemLanguage::English;
    LocalizationString NotificationTitle;
    std::vector<LocalizationString> NotificationMessages;
    std::string AppsFlyerTracker;
    std::string FacebookAppId;
    std::string FacebookDispayName;
    std::string GoogleMobileAdsId;
    GuidProperty FireBaseConfigFile;
    GuidProperty RemoteConfigDefaults;
    std::string RemoteConfigSource;   // where the remote configuration is fetched from; empty: nowhere
    bool IsRewardedVideoEnabled = false;
    bool ShowFooterOnAdModuleReady = true;
    std::string ShareUrl;
    bool SharingEnabled = false;
    bool VipEnabled = false;
    bool MiniGamesEnabled = false;
    std::vector<std::string> Scenes;
    std::string GameProviders;     // resource name of the game's provider asset
    bool EnableAsynchronousInitialization = false;
    bool IsAmazonTestModeEnabled = false;
    std::string AmazonId;
    std::string AmazonFooterPhoneId;
    std::string AmazonFooterTabletId;
    bool RequestAmazonFooter = true;
    std::string AmazonInterstitialId;
    bool RequestAmazonInterstitial = false;

    virtual OptionalTexture GetDefaultIcon() const = 0;
    virtual std::vector<OptionalTexture> GetIcons() const = 0;

    // Each message converted to text in order (localized, or its key without localization).
    std::vector<std::string> NotificationMessagesStr() const;

    // Fills the fields present in `json`; wrong types are logged and skipped.
    virtual void Read(const nlohmann::json& json);
};

class AppDeclinationAndroid : public AppDeclination {
public:
    std::string AndroidBannerAdUnit;
    std::string AndroidMediumRectAdUnit;
    std::string AndroidInterstitialAdUnit;
    std::string AndroidRewardedVideoAdUnit;
    std::string AndroidFastRewardedVideoAdUnit;
    bool GoogleDriveEnabled = false;
    bool GooglePlayServicesEnabled = false;
    GuidProperty GooglePlayServicesResourcesFile;
    bool ExternalStorageEnabled = false;
    OptionalTexture SplashScreen;
    bool RenderOutsideSafeArea = false;
    OptionalTexture NotificationLargeIcon, NotificationIcon;
    OptionalTexture IconDefault;
    OptionalTexture Icon192, Icon144, Icon96, Icon72, Icon48, Icon36;

    OptionalTexture GetDefaultIcon() const override { return IconDefault; }
    std::vector<OptionalTexture> GetIcons() const override;
    void Read(const nlohmann::json& json) override;
};

class AppDeclinationIOS : public AppDeclination {
public:
    std::string IPhoneBannerAdUnit, IPhoneMediumRectAdUnit, IPhoneInterstitialAdUnit, IPhoneRewardedVideoAdUnit,
        IPhoneFastRewardedVideoAdUnit;
    std::string IPadBannerAdUnit, IPadMediumRectAdUnit, IPadInterstitialAdUnit, IPadRewardedAdUnit,
        IPadFastRewardedVideoAdUnit;
    std::string AppleId;
    std::string AmazonContentUrl;
    bool iCloudEnabled = false;
    bool UseStoryboardForLaunchScreen = false;
    GuidProperty LaunchImageContentsFile;
    OptionalTexture SplashScreen_640x960, SplashScreen_640x1136, SplashScreen_1024x768, SplashScreen_2048x1536;
    OptionalTexture Iphone1X, Iphone2x, Iphone3x, Ipad1x, Ipad2x;
    OptionalTexture IconDefault;
    OptionalTexture Icon180, Icon167, Icon152, Icon144, Icon120, Icon114, Icon76, Icon72, Icon57;

    OptionalTexture GetDefaultIcon() const override { return IconDefault; }
    std::vector<OptionalTexture> GetIcons() const override;
    void Read(const nlohmann::json& json) override;
};

} // namespace korvet
