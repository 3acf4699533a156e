// Each shipped level played from its solution, headless and without drawing: how many
// simulated seconds one wall second buys (target: 100 or more for the heaviest level) and
// what the costliest frame took (target: 2 ms or less).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "game/replay/ReplayRunner.hpp"

namespace {

namespace fs = std::filesystem;
using velmora::ReplayFile;
using velmora::ReplayResult;
using velmora::ReplayRunner;

void PlayLevel(benchmark::State& state, const ReplayFile& replay) {
    double simulated = 0, wall = 0, worst = 0, start = 0;
    bool matched = true;
    for (auto _ : state) {
        const ReplayResult result = ReplayRunner::Play(replay);
        simulated += result.simulatedSeconds;
        wall += result.wallSeconds;
        worst = std::max(worst, result.worstFrameSeconds);
        start = std::max(start, result.startFrameSeconds);
        matched = matched && result.matches;
    }
    state.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
    state.counters["worst_frame_ms"] = worst * 1000;
    state.counters["start_frame_ms"] = start * 1000;
    state.counters["sim_s"] = simulated / static_cast<double>(state.iterations());
    if (!matched) state.SkipWithError("the replay did not end as recorded");
}

std::vector<fs::path> Solutions() {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(velmora::Paths::GameDataDir() / "levels" / "save_people", error)) {
        if (entry.path().filename().string().ends_with(".solution.json")) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    velmora::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    for (const fs::path& file : Solutions()) {
        std::string error;
        const auto replay = ReplayFile::Load(file, error);
        if (!replay) {
            velmora::Log::SetQuiet(false);
            velmora::Log::Error(error);
            return 1;
        }
        benchmark::RegisterBenchmark(("Level/" + replay->level).c_str(),
                                     [replay = *replay](benchmark::State& state) { PlayLevel(state, replay); })
            ->Iterations(2)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
