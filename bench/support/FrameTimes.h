#pragma once

// Whole-frame times of a program run in-process: Tick() from the session's frame hook records the
// time since the previous frame while `measuring` is on; Report() gives their count, median, 90th
// percentile and worst as the benchmark's counters (milliseconds).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace solitaire::bench {

struct FrameTimes {
    bool measuring = false;
    std::chrono::steady_clock::time_point last;
    std::vector<double> frames;   // seconds

    void Tick()
    {
        const auto now = std::chrono::steady_clock::now();
        if (measuring) frames.push_back(std::chrono::duration<double>(now - last).count());
        last = now;
    }

    void Report(benchmark::State& state) const
    {
        std::vector<double> sorted = frames;
        std::sort(sorted.begin(), sorted.end());
        state.counters["frames"] = static_cast<double>(sorted.size());
        state.counters["median_ms"] = sorted[sorted.size() / 2] * 1000.0;
        state.counters["p90_ms"] = sorted[sorted.size() * 9 / 10] * 1000.0;
        state.counters["worst_ms"] = sorted.back() * 1000.0;
    }
};

} // namespace solitaire::bench
