#pragma once

// A figure beside its floor, both measured in the same run and in turns: every iteration
// times the figure's work and the floor's, each on its own clock, the floor after the figure
// and before it in alternate iterations, so that a change of the shared machine's load falls
// on both alike. The benchmark's time is the figure's (manual
// time: register it with ->UseManualTime()); "floor_ms" is the floor's time per
// iteration, "x_floor" the figure's over the floor's, and the label names the floor.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace FloorRatio {

// `untimed` runs after each pair, off both clocks (freeing what the two made, for example).
template<typename Figure, typename Floor, typename Untimed>
void measure(benchmark::State &state, const std::string &floorName, Figure &&figure, Floor &&floor,
             Untimed &&untimed)
{
    using Clock = std::chrono::steady_clock;
    double figureSeconds = 0.0;
    double floorSeconds = 0.0;
    bool floorFirst = false;
    for (auto _ : state) {
        // Every other iteration the floor goes first, so that neither always runs on the
        // caches and the machine state that the other leaves.
        const Clock::time_point start = Clock::now();
        if (floorFirst)
            floor();
        const Clock::time_point afterFloorFirst = Clock::now();
        figure();
        const Clock::time_point afterFigure = Clock::now();
        if (!floorFirst)
            floor();
        const Clock::time_point end = Clock::now();
        const double figureTime
            = std::chrono::duration<double>(afterFigure - afterFloorFirst).count();
        figureSeconds += figureTime;
        floorSeconds
            += std::chrono::duration<double>((afterFloorFirst - start) + (end - afterFigure))
                   .count();
        floorFirst = !floorFirst;
        state.SetIterationTime(figureTime);
        untimed();
    }
    const double iterations = double(state.iterations());
    if (iterations > 0.0 && floorSeconds > 0.0) {
        state.counters["floor_ms"] = floorSeconds / iterations * 1e3;
        state.counters["x_floor"] = figureSeconds / floorSeconds;
    }
    state.SetLabel("floor: " + floorName);
}

template<typename Figure, typename Floor>
void measure(benchmark::State &state, const std::string &floorName, Figure &&figure, Floor &&floor)
{
    measure(state, floorName, figure, floor, [] {});
}

} // namespace FloorRatio
