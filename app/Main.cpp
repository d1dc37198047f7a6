// The solitaire program: reads the command line and runs the frame loop. The window and renderer
// and the game's scenes plug in through program.Hooks() (see app/Program.h).
#include <algorithm>
#include <iostream>

#include <malloc.h>

#include "app/Presentation.h"
#include "app/Program.h"
#include "app/ProgramOptions.h"
#include "engine/core/Log.h"
#include "game/view/GameScene.h"
#include "game/view/screens/GameScenes.h"
#include "game/view/sharing/SharingManager.h"
#include "game/view/themes/EssentialResources.h"
#include "korvet/adsmodule/AdsModuleBinding.h"
#include "korvet/analytics/Analytics.h"
#include "korvet/analytics/AnalyticsModuleBindings.h"
#include "korvet/ads/AdsReporting.h"
#include "korvet/crosspromo/CrossPromo.h"
#include "korvet/crosspromo/DeviceApps.h"
#include "korvet/apprating/AppRatingModule.h"
#include "korvet/customevents/CustomEventModuleBindings.h"
#include "korvet/notifications/LocalNotifications.h"
#include "korvet/debugmenu/DebugMenuRemoteConfig.h"
#include "korvet/playerdata/bindings/PlayerDataModuleBindings.h"
#include "korvet/remoteconfig/RemoteConfigModuleBindings.h"
#include "korvet/remoteconfig/RemoteConfigSystem.h"
#include "korvet/statistics/Statistics.h"
#include "korvet/utilities/safearea/SafeAreaTool.h"
#include "sdk/notifications/MobileNotifications.h"

int main(int argc, char** argv)
{
    // Large blocks (decoded pictures, their resampled copies, decode buffers) get pages of their
    // own, given back when freed. By default glibc raises this threshold once such a block is
    // freed and keeps the later ones in its heap, whose pages then stay resident after use.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    const app::ParsedOptions parsed = app::ParseProgramOptions(app::ArgumentsOf(argc, argv));
    if (!parsed.Ok()) {
        std::cerr << "solitaire: " << parsed.error << "\nTry 'solitaire --help'.\n";
        return 2;
    }
    if (parsed.options.help) {
        std::cout << app::ProgramUsage("solitaire");
        return 0;
    }
    if (!parsed.options.safeAreaDevice.empty()) {
        const std::vector<std::string> devices = korvet::SafeAreaTool::DatabaseDeviceNames();
        if (std::find(devices.begin(), devices.end(), parsed.options.safeAreaDevice) == devices.end()) {
            std::cerr << "solitaire: unknown safe-area device '" << parsed.options.safeAreaDevice << "'; known devices:";
            for (const std::string& device : devices) std::cerr << ' ' << device;
            std::cerr << "\n";
            return 2;
        }
    }
    app::Program program(parsed.options);
    app::AttachPresentation(program);
    program.Hooks().startUp = [next = std::move(program.Hooks().startUp)](const app::ProgramOptions& options) {
        if (next && !next(options)) return false;
        korvet::DebugMenuRemoteConfig::SetDebugDevice(options.debugDevice);
        // The library's modules that replace their start-up stand-ins.
        korvet::RemoteConfigModuleBindings::Install();
        korvet::CustomEventModuleBindings::Install();
        korvet::PlayerDataModuleBindings::Install();
        korvet::AnalyticsModuleBindings::Install();
        // The ad units' reports reach the analytics catalogue.
        korvet::AdsReporting::SetAdAnalyticsSink([](korvet::AdvertType type, korvet::AdvertEvent event) {
            korvet::Analytics::SendAdAnalytics(static_cast<korvet::AdvertisementType>(type),
                                               static_cast<korvet::AdvertisementEvent>(event));
        });
        korvet::Statistics::InstallModuleBinding();
        korvet::LocalNotifications::InstallModuleBinding();
        korvet::AppRatingModule::InstallModuleBinding();
        solitaire::SharingManager::InstallModuleBinding();
        sdk::MobileNotifications::SetOpenedFromNotification(options.openedFromNotification);
        korvet::CrossPromo::InstallModuleBindings();
        korvet::DeviceAppsFactory::SetInstalledAppsOverride(options.installedApps);
        korvet::AdsModuleBinding::Install();
        korvet::RemoteConfigSystem::SetSourceOverride(options.remoteConfig);
        // Without its theme lists and card pictures the program would show a blank table.
        if (const std::vector<std::string> missing = solitaire::MissingEssentialResources(); !missing.empty()) {
            std::string message = "the game cannot be shown:";
            for (const std::string& line : missing) message += "\n  " + line;
            engine::Log::Error(message);
            std::cerr << "solitaire: " << message << "\n";
            return false;
        }
        // The game's scenes, with the table, HUD and popups built into the game scene.
        solitaire::GameScene::RegisterTemplates();
        const bool registered = solitaire::RegisterGameScenes([](engine::Scene& scene) { solitaire::GameScene::Build(scene); });
        if (registered && !options.safeAreaDevice.empty()) korvet::StartSafeAreaTool(options.safeAreaDevice);
        return registered;
    };
    return program.Run();
}
