// Frame time while the win choreography moves all 52 cards: the whole frame (update of objects,
// routines and tweens, then the off-screen SDL render) of the real program, from the last card
// reaching its foundation until the end-of-game popup opens. One program run per process, so the
// benchmark runs once and reports the frames' median, 90th percentile and worst as counters.

#include "bench/support/FrameTimes.h"
#include "tests/e2e/PlaySession.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace solitaire;
using namespace solitaire::e2e;

void BM_WinChoreographyFrame(benchmark::State& state)
{
    const bool portrait = state.range(0) != 0;
    for (auto _ : state) {
        PlaySetup setup;
        setup.portrait = portrait;
        setup.savedGame = NearWinRecord();
        PlaySession play(portrait ? "bench_win_portrait" : "bench_win_landscape", std::move(setup));
        auto timing = std::make_shared<bench::FrameTimes>();
        play.frameHook = [timing] { timing->Tick(); };
        play.Settle();
        play.PlayTheWin([timing](bool moving) { timing->measuring = moving; });
        if (play.Run() != 0 || !play.Failure().empty() || timing->frames.empty()) {
            state.SkipWithError(("the won game did not play through: " + play.Failure()).c_str());
            return;
        }
        timing->Report(state);
    }
}

} // namespace

// Portrait and landscape each need a process of their own: pick one with --benchmark_filter.
BENCHMARK(BM_WinChoreographyFrame)->Arg(0)->Arg(1)->ArgName("portrait")->Iterations(1)->Unit(benchmark::kMillisecond);
