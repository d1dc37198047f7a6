// Frame cost of the real game scene in the software renderer, off-screen at 1280 x 800 (landscape)
// and 450 x 900 (portrait): the dealt table with its 52 card textures and the HUD, the same with the
// settings popup open, and the win choreography. The table and the popup are still, so each of
// their frames is drawn on purpose (the output invalidated first), as a change would draw it. A
// frame is the whole of it: update of objects, routines and tweens, then the render.
//
// The program's singletons live for the process, so each case runs in a process of its own: run
// without --benchmark_filter and the program runs itself once per case.

#include "bench/support/FrameTimes.h"
#include "tests/e2e/PlaySession.h"

#include "engine/render/Graphics.h"
#include "game/logic/flow/PopupType.h"
#include "game/view/ui/UIManager.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace solitaire;
using namespace solitaire::e2e;

enum class Scene { Table = 0, Popup = 1, Win = 2 };

struct Timing : bench::FrameTimes {
    bool forceDraw = false;
};

constexpr int StillFrames = 240;

void BM_GameSceneFrame(benchmark::State& state)
{
    const auto scene = static_cast<Scene>(state.range(0));
    const bool portrait = state.range(1) != 0;
    for (auto _ : state) {
        PlaySetup setup;
        setup.portrait = portrait;
        if (scene == Scene::Win) setup.savedGame = NearWinRecord();
        PlaySession play(std::string("bench_scene_") + std::to_string(state.range(0)) + (portrait ? "_portrait" : "_landscape"),
                         std::move(setup));
        auto timing = std::make_shared<Timing>();
        play.frameHook = [timing] {
            timing->Tick();
            if (timing->forceDraw) engine::Graphics::Instance().Invalidate();
        };
        play.Settle();
        if (scene == Scene::Popup) {
            play.Then("open the settings", [] {
                UIManager* ui = PlaySession::Screens();
                return ui != nullptr && ui->OpenPopup(PopupType::SETTINGS, true) != nullptr;
            });
            play.Settle();
        }
        if (scene == Scene::Win) {
            play.PlayTheWin([timing](bool moving) { timing->measuring = moving; });
        } else {
            play.Then("draw still frames", [timing] {
                timing->measuring = true;
                timing->forceDraw = true;
                return true;
            });
            play.Frames(StillFrames);
            play.Then("stop", [timing] {
                timing->measuring = false;
                return true;
            });
        }
        if (play.Run() != 0 || !play.Failure().empty() || timing->frames.empty()) {
            state.SkipWithError(("the scene did not play through: " + play.Failure()).c_str());
            return;
        }
        timing->Report(state);
    }
}

// Runs this program once per case, each in a process of its own.
int RunEachCase(int argc, char** argv)
{
    int failed = 0;
    for (int scene = 0; scene < 3; ++scene) {
        for (int portrait = 0; portrait < 2; ++portrait) {
            std::vector<std::string> args{argv[0], "--benchmark_filter=BM_GameSceneFrame/scene:" + std::to_string(scene) +
                                                       "/portrait:" + std::to_string(portrait) + "/"};
            for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
            std::vector<char*> raw;
            for (std::string& a : args) raw.push_back(a.data());
            raw.push_back(nullptr);
            const pid_t child = fork();
            if (child == 0) {
                execv(raw[0], raw.data());
                _exit(127);
            }
            int status = 0;
            waitpid(child, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}

} // namespace

// scene: 0 the dealt table, 1 the settings popup over it, 2 the win choreography.
BENCHMARK(BM_GameSceneFrame)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"scene", "portrait"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    bool filtered = false;
    for (int i = 1; i < argc; ++i) filtered = filtered || std::strncmp(argv[i], "--benchmark_filter", 18) == 0 ||
                                             std::strncmp(argv[i], "--benchmark_list_tests", 22) == 0;
    if (!filtered) return RunEachCase(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
