// Start-up as a player meets it: the built program run as a process, each run with fresh data
// and cache folders. Three runs in every round, side by side so they share the machine's
// mood: `--version` (the floor: loader and libraries, nothing of the game), `--headless
// --frames 1` (the first frame) and the solution replay of the heaviest level (the one whose
// replay peaks highest in memory, found in a first pass over every shipped solution).
// Targets: the first frame within 3 x the floor and 100 ms; the heaviest replay's peak RSS
// 40 MiB or less. Prints min and median of every figure, times also as ratios to the floor
// of the same round.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRun.hpp"
#include "engine/core/Paths.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

using Measured = velmora::bench::ProgramRun;

// Runs the program with `arguments`, with $XDG_DATA_HOME and $XDG_CACHE_HOME in a new folder.
Measured Run(const std::vector<std::string>& arguments) { return velmora::bench::RunProgram(VELMORA_PROGRAM, arguments); }

fs::path HeaviestReplay() {
    fs::path heaviest;
    double peak = 0;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(velmora::Paths::GameDataDir() / "levels", error)) {
        if (!entry.path().filename().string().ends_with(".solution.json")) continue;
        const Measured run = Run({"--replay", entry.path().string()});
        if (run.ok && run.peakMiB > peak) {
            peak = run.peakMiB;
            heaviest = entry.path();
        }
    }
    return heaviest;
}

struct Series {
    std::vector<double> values;
    void Add(double value) { values.push_back(value); }
    double Min() const { return values.empty() ? 0 : *std::min_element(values.begin(), values.end()); }
    double Max() const { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); }
    double Median() const {
        if (values.empty()) return 0;
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t mid = sorted.size() / 2;
        return sorted.size() % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
    }
};

void BM_Startup(benchmark::State& state) {
    const fs::path replay = HeaviestReplay();
    if (replay.empty()) {
        state.SkipWithError("no shipped solution replay ran");
        return;
    }
    Series floorMs, firstMs, replayMs, firstRatio, replayRatio, floorMiB, firstMiB, replayMiB;
    for (auto _ : state) {
        const Measured floor = Run({"--version"});
        const Measured first = Run({"--headless", "--frames", "1"});
        const Measured level = Run({"--replay", replay.string()});
        if (!floor.ok || !first.ok || !level.ok) {
            state.SkipWithError("a run of the program failed");
            return;
        }
        floorMs.Add(floor.seconds * 1000);
        firstMs.Add(first.seconds * 1000);
        replayMs.Add(level.seconds * 1000);
        firstRatio.Add(first.seconds / floor.seconds);
        replayRatio.Add(level.seconds / floor.seconds);
        floorMiB.Add(floor.peakMiB);
        firstMiB.Add(first.peakMiB);
        replayMiB.Add(level.peakMiB);
    }
    state.counters["first_frame_ratio_median"] = firstRatio.Median();
    state.counters["first_frame_ms_median"] = firstMs.Median();
    state.counters["replay_peak_MiB_max"] = replayMiB.Max();

    const std::string level = replay.parent_path().filename().string() + "/" + replay.filename().string();
    std::printf("\n%zu rounds; heaviest level: %s\n", firstMs.values.size(), level.c_str());
    std::printf("%-28s %9s %9s %11s %11s %10s\n", "run", "min ms", "median ms", "min ratio", "med. ratio", "peak MiB");
    const auto row = [](const char* name, const Series& ms, const Series* ratio, const Series& mib) {
        std::printf("%-28s %9.1f %9.1f %11.2f %11.2f %10.1f\n", name, ms.Min(), ms.Median(), ratio ? ratio->Min() : 1.0,
                    ratio ? ratio->Median() : 1.0, mib.Max());
    };
    row("--version (floor)", floorMs, nullptr, floorMiB);
    row("--headless --frames 1", firstMs, &firstRatio, firstMiB);
    row("--replay (heaviest level)", replayMs, &replayRatio, replayMiB);
    std::printf("targets: first frame <= 3 x floor (median %.2f) and <= 100 ms (median %.1f); heaviest replay <= 40 MiB (max %.1f)\n\n",
                firstRatio.Median(), firstMs.Median(), replayMiB.Max());
}
BENCHMARK(BM_Startup)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
