/*
 * Checks the declination settings at three levels: the values of a fresh asset, the way Read
 * treats JSON of the wrong types, and the configuration that ships with the library. The first two
 * tests build assets directly and use no fixture. The third runs on LibraryTest, adds the manager
 * as a component so that Instance() can find it, and reads both platform assets through it.
 */
#include "korvet/core/config/AppDeclinationManager.h"

#include "korvet/core/config/KorvetConfig.h"
#include "tests/korvet/support/LibraryTest.h"

#include <nlohmann/json.hpp>

using korvet::AppDeclinationAndroid;
using korvet::AppDeclinationIOS;
using korvet::AppDeclinationManager;

using AppDeclinationTest = korvet::testing::LibraryTest;

TEST(AppDeclination, ANewAssetHasTheDocumentedDefaults)
{
    const AppDeclinationAndroid asset;
    EXPECT_TRUE(asset.LocalizationUseFallbackLang);
    EXPECT_EQ(asset.LocalizationFallbackLang, engine::SystemLanguage::English);
    EXPECT_TRUE(asset.ShowFooterOnAdModuleReady);
    EXPECT_TRUE(asset.RequestAmazonFooter);
    EXPECT_FALSE(asset.EnableAsynchronousInitialization || asset.VipEnabled || asset.SharingEnabled ||
                 asset.RequestAmazonInterstitial || asset.IsRewardedVideoEnabled || asset.LocalizationOnlyEnglish);
    EXPECT_TRUE(asset.NotificationMessagesStr().empty());
    // The list has a fixed number of slots per platform, and an unset icon is an empty optional,
    // so indexes stay stable whichever icons are present.
    EXPECT_EQ(asset.GetIcons().size(), 6u);
    EXPECT_EQ(AppDeclinationIOS().GetIcons().size(), 9u);
    EXPECT_FALSE(asset.GetIcons()[0].has_value());
}

TEST(AppDeclination, WrongFieldTypesKeepTheirDefaults)
{
    AppDeclinationAndroid asset;
    // Each field is judged by itself: a number for a string, a string for a bool and 99 for a
    // language are passed over without an exception, and CompanyName and Icon96 are still read.
    asset.Read(nlohmann::json::parse(R"({"AppName": 12, "VipEnabled": "yes", "LocalizationFallbackLang": 99,
                                          "CompanyName": "Studio", "Icon96": {"Guid": "abc"}})"));
    EXPECT_EQ(asset.AppName, "");
    EXPECT_FALSE(asset.VipEnabled);
    EXPECT_EQ(asset.LocalizationFallbackLang, engine::SystemLanguage::English);
    EXPECT_EQ(asset.CompanyName, "Studio");
    // Icon96 lands in slot 2 of the Android list, so the slot order matters to callers.
    ASSERT_TRUE(asset.GetIcons()[2].has_value());
    EXPECT_EQ(asset.GetIcons()[2]->Guid, "abc");
}

TEST_F(AppDeclinationTest, TheShippedAssetsAreCompleteAndTheManagerReadsThem)
{
    auto& object = engine::GameObject::Create("AppDeclinationManager");
    object.AddComponent<AppDeclinationManager>();
    const AppDeclinationManager* manager = AppDeclinationManager::Instance();
    ASSERT_NE(manager, nullptr);
    const korvet::AppDeclination& config = manager->GetDeclinationForCurrentPlatform();
    EXPECT_FALSE(config.AppName.empty());
    EXPECT_NE(config.ContactUsEmail.find('@'), std::string::npos);
    // rfind from position 0 can match only at the very start, so a result of 0 means the link
    // begins with the https scheme.
    EXPECT_EQ(config.UserAgreementLink.rfind("https://", 0), 0u);
    EXPECT_EQ(config.PrivacyAndPolicyLink.rfind("https://", 0), 0u);
    EXPECT_FALSE(config.AppsFlyerTracker.empty());
    EXPECT_EQ(config.NotificationTitle.LocalizationId, "NotificationTitle");
    EXPECT_EQ(config.NotificationMessagesStr().size(), 8u);   // without localization: the keys
    EXPECT_EQ(config.NotificationMessagesStr()[0], "NotificationMessages0");
    EXPECT_FALSE(manager->Android->AndroidBannerAdUnit.empty());
    EXPECT_FALSE(manager->IOS->AppleId.empty());
    EXPECT_FALSE(manager->IOS->IPadRewardedAdUnit.empty());

    const auto korvetConfig = korvet::KorvetConfig::Load();
    ASSERT_TRUE(korvetConfig.has_value());
    EXPECT_FALSE(korvetConfig->CrossPromo.AndroidDatabase.empty());
    // An unknown name gives an empty optional, not an exception.
    EXPECT_FALSE(korvet::KorvetConfig::Load("NoSuchConfig").has_value());
}
