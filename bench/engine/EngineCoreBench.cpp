// Cost of the engine's per-frame work: a frame over many components, event raising, handles.
#include <benchmark/benchmark.h>

#include "engine/core/Event.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/testing/FramePump.h"

namespace {

// Gives every object two kinds of per-frame work: a virtual Update and a coroutine to resume.
class Ticker : public engine::Component {
public:
    void Start() override { StartRoutine(Tick()); }
    void Update() override { ++updates; }
    int updates = 0;

private:
    // Never finishes, so there is a routine to resume for as long as the component lives.
    engine::Routine Tick()
    {
        while (true) co_await engine::NextFrame{};
    }
};

void BM_FrameLoop_RunFrame(benchmark::State& state)
{
    // Resetting before and after keeps one size's objects out of the next measurement.
    engine::testing::ResetEngine();
    engine::Log::SetConsoleEnabled(false);
    for (int i = 0; i < state.range(0); ++i) engine::GameObject::Create("ticker").AddComponent<Ticker>();
    engine::testing::FramePump pump;
    // An untimed first frame keeps one-time start-up work out of the measurement.
    pump.Run(1);
    for (auto _ : state) pump.Run(1);
    // Counts component frames: 64 components over 1000 iterations make 64000 items, so rates
    // compare across sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    engine::testing::ResetEngine();
}
BENCHMARK(BM_FrameLoop_RunFrame)->Range(8, 4096);

void BM_Event_Invoke(benchmark::State& state)
{
    engine::Event<int> event;
    int sum = 0;
    // The listeners do almost nothing, so the time is mostly that of the dispatch.
    for (int i = 0; i < state.range(0); ++i) event.Add([&sum](int v) { sum += v; });
    for (auto _ : state) {
        event.Invoke(1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Event_Invoke)->Range(1, 256);

void BM_Handle_Get(benchmark::State& state)
{
    engine::testing::ResetEngine();
    std::vector<engine::Handle<engine::GameObject>> handles;
    for (int i = 0; i < state.range(0); ++i) handles.emplace_back(&engine::GameObject::Create("object"));
    for (auto _ : state) {
        // Without DoNotOptimize the compiler could drop lookups whose result is unused.
        for (const auto& h : handles) benchmark::DoNotOptimize(h.Get());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    engine::testing::ResetEngine();
}
BENCHMARK(BM_Handle_Get)->Range(64, 4096);

} // namespace
