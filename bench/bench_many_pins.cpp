// The first frame of a level as its pin count grows: the shipped first level with N more
// pins laid out in rows across the sky, played headless from a replay without inputs. The
// cost must grow linearly with N (target: 30 ms or less at 1,000 pins); a search of the
// whole scene per pin would make it grow with N squared.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "game/replay/ReplayRunner.hpp"

namespace {

namespace fs = std::filesystem;

// The first level's file with `pins` extra sliding pins, written to a folder of its own.
fs::path LevelWithPins(int pins) {
    std::ifstream in(velmora::Paths::GameDataDir() / "levels" / "save_people" / "01.json");
    nlohmann::json level = nlohmann::json::parse(in);
    constexpr int kPerRow = 50;
    for (int i = 0; i < pins; ++i) {
        const double x = -49 + 2.0 * (i % kPerRow);
        const double y = 12 + 0.8 * (i / kPerRow);
        level["pins"].push_back({{"piece", "nail"}, {"start", {x, y}}, {"target", {x, y + 40}}, {"size", {1.5, 0.4}}});
    }
    const fs::path folder = fs::temp_directory_path() / ("velmora-bench-pins-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / ("pins_" + std::to_string(pins) + ".json");
    std::ofstream(file) << level.dump();
    return file;
}

void BM_FirstFrameWithPins(benchmark::State& state) {
    velmora::ReplayFile replay;
    replay.levelFile = LevelWithPins(static_cast<int>(state.range(0)));
    replay.level = replay.levelFile.stem().string();
    replay.expect = "none";
    replay.maxSeconds = 0.05f;
    double first = 0;
    for (auto _ : state) {
        const velmora::ReplayResult result = velmora::ReplayRunner::Play(replay);
        first += result.startFrameSeconds;
        if (result.level.empty()) state.SkipWithError("the level did not load");
    }
    state.counters["first_frame_ms"] = first * 1000 / static_cast<double>(state.iterations());
    state.counters["per_pin_us"] = state.range(0) > 0 ? first * 1e6 / static_cast<double>(state.iterations()) / static_cast<double>(state.range(0)) : 0;
    fs::remove_all(replay.levelFile.parent_path());
}
BENCHMARK(BM_FirstFrameWithPins)->Arg(0)->Arg(100)->Arg(1000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    velmora::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
