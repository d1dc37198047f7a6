// The solitaire program: reads the command line and runs the frame loop. The window and renderer
// and the game's scenes plug in through program.Hooks() (see app/Program.h).
#include <algorithm>
#include <iostream>

#include "app/Presentation.h"
#include "app/Program.h"
#include "app/ProgramOptions.h"
#include "game/view/GameScene.h"
#include "game/view/screens/GameScenes.h"
#include "korvet/customevents/CustomEventModuleBindings.h"
#include "korvet/debugmenu/DebugMenuRemoteConfig.h"
#include "korvet/remoteconfig/RemoteConfigModuleBindings.h"
#include "korvet/remoteconfig/RemoteConfigSystem.h"
#include "korvet/utilities/safearea/SafeAreaTool.h"

int main(int argc, char** argv)
{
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
        korvet::RemoteConfigSystem::SetSourceOverride(options.remoteConfig);
        // The game's scenes, with the table, HUD and popups built into the game scene.
        solitaire::GameScene::RegisterTemplates();
        const bool registered = solitaire::RegisterGameScenes([](engine::Scene& scene) { solitaire::GameScene::Build(scene); });
        if (registered && !options.safeAreaDevice.empty()) korvet::StartSafeAreaTool(options.safeAreaDevice);
        return registered;
    };
    return program.Run();
}
