// The first frame of a level as its pin count grows: the shipped first level topped up to N
// pins in all (its own pin plus rows of sliding pins across the sky), played headless from a
// replay without inputs. The first frame is the level file read, the scene built and the level
// laid out; the costliest later frame (the first physics step) is shown beside it, and the
// benchmark's own time is the whole run, leaving the level included. The first frame's cost
// must grow linearly with N (target: 30 ms or less at 1,000 pins, the most a level file may
// hold); a search of the whole scene per pin would make it grow with N squared. Each case
// checks that the loader took all N pins and that the level really played: a refused file
// would time an empty run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/replay/ReplayRunner.hpp"
#include "game/templates/LevelTemplates.hpp"
#include "game/templates/LevelPieces.hpp"

namespace {

namespace fs = std::filesystem;

// The first level's file topped up with sliding pins to `pins` in all, written to a folder of
// its own.
fs::path LevelWithPins(int pins) {
    std::ifstream in(velmora::Paths::GameDataDir() / "levels" / "save_people" / "01.json");
    nlohmann::json level = nlohmann::json::parse(in);
    constexpr int kPerRow = 50;
    const int added = pins - static_cast<int>(level["pins"].size());
    for (int i = 0; i < added; ++i) {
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

// How many pins the loader takes from `file`; -1 when it refuses the file.
long PinsTheLoaderTakes(const fs::path& file, std::string& error) {
    const velmora::LevelLoadResult loaded = velmora::LevelLoader::LoadFile(file, velmora::LevelPieceTable());
    error = loaded.error;
    return loaded ? static_cast<long>(loaded.level->pins.size()) : -1;
}

void BM_FirstFrameWithPins(benchmark::State& state) {
    velmora::ReplayFile replay;
    replay.levelFile = LevelWithPins(static_cast<int>(state.range(0)));
    std::string error;
    const long pins = PinsTheLoaderTakes(replay.levelFile, error);
    if (pins != state.range(0)) {
        const std::string why = pins < 0 ? "the loader refused the level: " + error
                                         : "the level holds " + std::to_string(pins) + " pins, not " + std::to_string(state.range(0));
        state.SkipWithError(why.c_str());
        fs::remove_all(replay.levelFile.parent_path());
        return;
    }
    replay.level = replay.levelFile.stem().string();
    replay.expect = "none";
    replay.maxSeconds = 0.05f;
    double first = 0;
    double later = 0;  // the costliest frame after the first, summed over the rounds
    for (auto _ : state) {
        // Each round opens the level for the first time, as a player does: its file is read
        // again in the first frame rather than taken from the previous round.
        velmora::LevelTemplates::ForgetLoaded();
        const velmora::ReplayResult result = velmora::ReplayRunner::Play(replay);
        first += result.startFrameSeconds;
        later += result.worstFrameSeconds;
        // With no inputs and a 0.05 s limit the only ending of a level that played is the limit.
        if (result.outcome.reason != "timeout") {
            state.SkipWithError(("the level did not play (it ended with \"" + result.outcome.reason + "\")").c_str());
            break;
        }
    }
    state.counters["pins"] = static_cast<double>(pins);
    state.counters["first_frame_ms"] = first * 1000 / static_cast<double>(state.iterations());
    state.counters["later_frame_ms"] = later * 1000 / static_cast<double>(state.iterations());
    state.counters["per_pin_us"] = first * 1e6 / static_cast<double>(state.iterations()) / static_cast<double>(state.range(0));
    fs::remove_all(replay.levelFile.parent_path());
}
BENCHMARK(BM_FirstFrameWithPins)->Arg(1)->Arg(100)->Arg(1000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    velmora::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
