#pragma once

// Holds the Android and the iOS app configuration. It lives on an object of the first scene; the
// assets are set by the scene (SetAssets) or, when the scene leaves them out, read from the JSON
// assets "AppDeclinationAndroid" and "AppDeclinationIOS" as the manager starts.

#include "korvet/core/config/AppDeclination.h"
#include "korvet/core/modules/SceneSingleton.h"

#include <memory>
#include <string>

namespace korvet {

class AppDeclinationManager : public SceneSingleton<AppDeclinationManager> {
public:
    static constexpr const char* AndroidAssetName = "AppDeclinationAndroid";
    static constexpr const char* IosAssetName = "AppDeclinationIOS";

    std::string CompanyName = "Default";
    std::unique_ptr<AppDeclinationAndroid> Android;
    std::unique_ptr<AppDeclinationIOS> IOS;

    // The configuration read as the declination on every platform: the Android asset.
    AppDeclination& GetDeclinationForCurrentPlatform() const { return *Android; }

    void SetAssets(std::unique_ptr<AppDeclinationAndroid> android, std::unique_ptr<AppDeclinationIOS> ios);

    // The instance's Android asset, or null without a manager.
    static const AppDeclination* CurrentDeclination();
    // A configuration read from a JSON asset; defaults when the asset is missing or malformed (logged).
    static std::unique_ptr<AppDeclinationAndroid> LoadAndroid(const std::string& assetName = AndroidAssetName);
    static std::unique_ptr<AppDeclinationIOS> LoadIos(const std::string& assetName = IosAssetName);

protected:
    void OnSingletonReady() override;
};

} // namespace korvet
