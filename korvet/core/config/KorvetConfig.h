#pragma once

// The library's configuration asset "KorvetConfig": the cross-promotion catalogues per platform and
// the template of the fast-rewarded loading screen, handed to the ads and cross-promotion modules.

#include <optional>
#include <string>

namespace korvet {

struct KorvetConfig {
    static constexpr const char* AssetName = "KorvetConfig";

    struct CrossPromoConfig {
        std::string AndroidDatabase;   // resource name of the Android catalogue
        std::string IosDatabase;       // resource name of the iOS catalogue
        std::string StorePage;         // the app store's app-details page (query keys id and referrer)
    };
    struct TemplateConfig {
        std::string FastRewardedLoadingScreen;   // template (prefab) name
    };

    struct DebugMenuConfig {
        std::string TestersAddress;   // where the info page's "Email Token" mails the token
    };

    CrossPromoConfig CrossPromo;
    TemplateConfig Templates;
    DebugMenuConfig DebugMenu;

    // The asset, or none when it is missing or not a JSON object (fields of a wrong type stay empty).
    static std::optional<KorvetConfig> Load(const std::string& assetName = AssetName);
};

} // namespace korvet
