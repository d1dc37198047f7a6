// The solitaire program: reads the command line and runs the frame loop. The window and renderer
// and the game's scenes plug in through program.Hooks() (see app/Program.h).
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
        return solitaire::RegisterGameScenes([](engine::Scene& scene) { solitaire::GameScene::Build(scene); });
    };
    return program.Run();
}
