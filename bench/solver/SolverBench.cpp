// The solver on the same 1,000 seeded deals per draw mode (standard scoring, free recycling), one
// thread: the share of deals it decides, and the median, 99th-percentile and longest time per
// deal, as counters, both in wall time and in the thread's own CPU time (which a loaded machine
// inflates less). One iteration solves all 1,000 deals.
#include "game/logic/solver/CasualPlayer.h"
#include "game/logic/solver/DealListBuilder.h"
#include "game/logic/solver/KlondikeSolver.h"
#include "game/logic/solver/SeededDeal.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace {

using namespace solitaire;

constexpr int DealCount = 1000;
constexpr std::uint64_t NodeBudget = 900'000;

double ThreadCpuMillis()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

std::vector<SolverLayout> Deals()
{
    std::vector<SolverLayout> deals;
    for (int k = 1; k <= DealCount; ++k) {
        deals.push_back(*SolverLayout::FromDeal(SeededDealText(static_cast<std::uint64_t>(k))));
    }
    return deals;
}

void BM_KlondikeSolver_Solve(benchmark::State& state)
{
    const SolverRules rules = SolverRules::ForMode(state.range(0) == 3, false);
    const std::vector<SolverLayout> deals = Deals();
    KlondikeSolver solver(KlondikeSolver::Options{NodeBudget});
    std::vector<double> millis;
    std::vector<double> cpuMillis;
    int decided = 0;
    int won = 0;
    for (auto _ : state) {
        millis.clear();
        cpuMillis.clear();
        decided = 0;
        won = 0;
        for (const SolverLayout& deal : deals) {
            const auto started = std::chrono::steady_clock::now();
            const double cpuStarted = ThreadCpuMillis();
            const SolverResult result = solver.Solve(deal, rules);
            cpuMillis.push_back(ThreadCpuMillis() - cpuStarted);
            millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
            benchmark::DoNotOptimize(result.nodes);
            decided += result.status == SolverStatus::Winnable || result.status == SolverStatus::Unwinnable ? 1 : 0;
            won += result.status == SolverStatus::Winnable ? 1 : 0;
        }
    }
    std::sort(millis.begin(), millis.end());
    std::sort(cpuMillis.begin(), cpuMillis.end());
    state.counters["decided_pct"] = 100.0 * decided / DealCount;
    state.counters["won_pct"] = 100.0 * won / DealCount;
    state.counters["median_ms"] = millis[millis.size() / 2];
    state.counters["p99_ms"] = millis[millis.size() * 99 / 100];
    state.counters["max_ms"] = millis.back();
    state.counters["cpu_median_ms"] = cpuMillis[cpuMillis.size() / 2];
    state.counters["cpu_max_ms"] = cpuMillis.back();
    state.SetItemsProcessed(state.iterations() * DealCount);
}
BENCHMARK(BM_KlondikeSolver_Solve)->ArgName("draw")->Arg(1)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond);

// Rating one deal: 100 simulated players, as attentive as the lists' players under these rules.
void BM_CasualPlayer_CompletionRate(benchmark::State& state)
{
    const SolverRules rules = SolverRules::ForMode(state.range(0) == 3, false);
    const CasualPlayer player(CasualPlayer::Options{state.range(0) == 3 ? Attention::Normal3 : Attention::Normal1});
    std::uint64_t seed = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(player.CompletionRate(SeededDealText(seed++), rules));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CasualPlayer_CompletionRate)->ArgName("draw")->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace
