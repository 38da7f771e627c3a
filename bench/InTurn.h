// Our drawing and SDL's drawing of the same pieces, timed in turn in every iteration of one run, so
// the machine's load falls on both alike. Reports the median of the per-iteration ratios
// (ourOverSdl) and each side's mean time (oursMs, sdlMs).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace benchsupport {

template <typename Ours, typename Sdl> void TimeInTurn(benchmark::State& state, Ours&& ours, Sdl&& sdl) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios;
    double oursMs = 0.0, sdlMs = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours();
        const auto t1 = Clock::now();
        sdl();
        const auto t2 = Clock::now();
        const double a = std::chrono::duration<double, std::milli>(t1 - t0).count();
        const double b = std::chrono::duration<double, std::milli>(t2 - t1).count();
        oursMs += a;
        sdlMs += b;
        ratios.push_back(a / b);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["ourOverSdl"] = ratios[ratios.size() / 2];
    state.counters["oursMs"] = benchmark::Counter(oursMs, benchmark::Counter::kAvgIterations);
    state.counters["sdlMs"] = benchmark::Counter(sdlMs, benchmark::Counter::kAvgIterations);
}

} // namespace benchsupport
