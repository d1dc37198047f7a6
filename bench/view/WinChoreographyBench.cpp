// Frame time while the win choreography moves all 52 cards: the whole frame (update of objects,
// routines and tweens, then the off-screen SDL render) of the real program, from the last card
// reaching its foundation until the end-of-game popup opens. One program run per process, so the
// benchmark runs once and reports the frames' median and worst as counters.

#include "tests/e2e/PlaySession.h"

#include "game/logic/model/CardModel.h"
#include "game/logic/model/GameModel.h"
#include "game/logic/rules/StackUtility.h"
#include "game/view/popups/EndGamePopup.h"
#include "game/view/ui/UIManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

using namespace solitaire;
using namespace solitaire::e2e;

struct Timing {
    bool measuring = false;
    std::chrono::steady_clock::time_point last;
    std::vector<double> frames;   // seconds
};

void BM_WinChoreographyFrame(benchmark::State& state)
{
    const bool portrait = state.range(0) != 0;
    for (auto _ : state) {
        PlaySetup setup;
        setup.portrait = portrait;
        setup.savedGame = NearWinRecord();
        PlaySession play(portrait ? "bench_win_portrait" : "bench_win_landscape", std::move(setup));
        auto timing = std::make_shared<Timing>();
        play.frameHook = [timing] {
            const auto now = std::chrono::steady_clock::now();
            if (timing->measuring) timing->frames.push_back(std::chrono::duration<double>(now - timing->last).count());
            timing->last = now;
        };
        play.Settle();
        play.Tap([] {
            for (const CardModel& card : PlaySession::Game()->Cards()) {
                if (card.Suit == Suit::Hearts && card.Value == 6) return PlaySession::CardOnScreen(card.Id);
            }
            return engine::Vector2{};
        });
        play.Then("every card on its foundation", [timing] {
            int on = 0;
            for (StackType f : StackUtility::Fondations) on += PlaySession::Game()->GetStack(f).Count();
            timing->measuring = on == 52;
            return timing->measuring;
        }, 3000);
        play.Then("the end popup", [timing] {
            UIManager* ui = PlaySession::Screens();
            const bool open = ui && dynamic_cast<EndGamePopup*>(ui->TopPopup()) != nullptr;
            if (open) timing->measuring = false;
            return open;
        }, 3000);
        if (play.Run() != 0 || !play.Failure().empty() || timing->frames.empty()) {
            state.SkipWithError(("the won game did not play through: " + play.Failure()).c_str());
            return;
        }
        std::vector<double> frames = timing->frames;
        std::sort(frames.begin(), frames.end());
        state.counters["frames"] = static_cast<double>(frames.size());
        state.counters["median_ms"] = frames[frames.size() / 2] * 1000.0;
        state.counters["worst_ms"] = frames.back() * 1000.0;
    }
}

} // namespace

// Portrait and landscape each need a process of their own: pick one with --benchmark_filter.
BENCHMARK(BM_WinChoreographyFrame)->Arg(0)->Arg(1)->ArgName("portrait")->Iterations(1)->Unit(benchmark::kMillisecond);
