// The game in a real window against the floor a window can reach: a bare SDL2 program with
// the game's present path (bench/window/bare_present.cpp). Each case (the menu, and the
// heaviest shipped level of each mode) is played by the program in a 1280 x 720 window for a
// fixed number of frames, the bare program runs as many, interleaved round by round in the
// same run. A short and a long run of each are timed and subtracted, so start-up and loading
// cancel out: frames per second and CPU per frame come from the frames in between. Reported:
// the ratio of the game's frame rate to the bare program's and of its CPU per frame (min and
// median of the rounds), and its peak RSS over the bare program's.
//
// A fixture level with sixteen pools (the loader takes up to twenty) is played the same way.
//
// Needs a display; with DISPLAY unset it starts Xvfb (1920 x 1080) for itself. Pin it as the
// reference set-up does: `taskset -c 0-2 ./build/release/bench/bench_window`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ProgramRun.hpp"
#include "engine/core/Log.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/templates/LevelPieces.hpp"
#include "game/templates/LevelTemplates.hpp"

extern char** environ;

namespace {
using namespace velmora;
namespace fs = std::filesystem;

constexpr int kShortRun = 40;
constexpr int kLongRun = 240;
// The menu comes up after its splash and loading bar (about five seconds of the real clock, so
// up to 300 frames): its runs start past them, so what is timed is the start screen itself.
constexpr int kMenuShortRun = 400;
constexpr int kMenuLongRun = 600;
constexpr int kRounds = 5;

using Measured = velmora::bench::ProgramRun;

Measured Run(const char* program, const std::vector<std::string>& arguments) { return velmora::bench::RunProgram(program, arguments); }

// A display for the windows: the one we were given, or an Xvfb of our own for the run.
class Display {
public:
    Display() {
        if (const char* display = std::getenv("DISPLAY"); display && *display) return;
        const char* argv[] = {"Xvfb", ":57", "-screen", "0", "1920x1080x24", "-nolisten", "tcp", nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&xvfb_, "Xvfb", &quiet, nullptr, const_cast<char**>(argv), environ) != 0) xvfb_ = 0;
        posix_spawn_file_actions_destroy(&quiet);
        if (xvfb_ == 0) return;
        setenv("DISPLAY", ":57", 1);
        for (int i = 0; i < 50 && !fs::exists("/tmp/.X11-unix/X57"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ~Display() {
        if (xvfb_ == 0) return;
        ::kill(xvfb_, SIGTERM);
        ::waitpid(xvfb_, nullptr, 0);
    }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

private:
    pid_t xvfb_ = 0;
};

struct Series {
    std::vector<double> values;
    double Min() const { return values.empty() ? 0 : *std::min_element(values.begin(), values.end()); }
    double Median() const {
        if (values.empty()) return 0;
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t mid = sorted.size() / 2;
        return sorted.size() % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
    }
};

// The frames between a short and a long run: frames per second, CPU seconds per frame.
struct Rate {
    bool ok = false;
    double fps = 0;
    double cpuPerFrame = 0;
    double peakMiB = 0;
};

Rate Measure(const char* program, std::vector<std::string> arguments, bool framesAsFlag, int shortFrames, int longFrames) {
    const auto run = [&](int frames) {
        std::vector<std::string> args = arguments;
        if (framesAsFlag) args.push_back("--frames");
        args.push_back(std::to_string(frames));
        return Run(program, args);
    };
    const Measured shortRun = run(shortFrames);
    const Measured longRun = run(longFrames);
    Rate rate;
    rate.ok = shortRun.ok && longRun.ok && longRun.seconds > shortRun.seconds;
    if (!rate.ok) return rate;
    rate.fps = (longFrames - shortFrames) / (longRun.seconds - shortRun.seconds);
    rate.cpuPerFrame = std::max(0.0, longRun.cpuSeconds - shortRun.cpuSeconds) / (longFrames - shortFrames);
    rate.peakMiB = longRun.peakMiB;
    return rate;
}

// The mode's level with the most pools (the liquid look is the dearest thing to draw), then the
// most pieces.
int HeaviestLevelOf(PlayerData::MODE_GAME mode) {
    int heaviest = 0;
    std::size_t mostPools = 0, mostPieces = 0;
    for (int number = 1; fs::exists(LevelTemplates::FileOf(mode, number)); ++number) {
        const LevelLoadResult loaded = LevelLoader::LoadFile(LevelTemplates::FileOf(mode, number), LevelPieceTable());
        if (!loaded) continue;
        std::size_t pools = 0;
        for (const PieceDesc& marker : loaded.level->markers) pools += marker.marker == MarkerKind::Lava || marker.marker == MarkerKind::Water;
        const std::size_t pieces = loaded.level->terrain.size() + loaded.level->pins.size() + loaded.level->markers.size();
        if (heaviest == 0 || pools > mostPools || (pools == mostPools && pieces > mostPieces)) {
            heaviest = number;
            mostPools = pools;
            mostPieces = pieces;
        }
    }
    return heaviest;
}

void Compare(benchmark::State& state, const std::vector<std::string>& gameArguments, int shortFrames = kShortRun,
             int longFrames = kLongRun) {
    Series fpsRatio, cpuRatio, rssOver, gameFps, bareFps;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            const Rate game = Measure(VELMORA_PROGRAM, gameArguments, true, shortFrames, longFrames);
            const Rate bare = Measure(BARE_PROGRAM, {}, false, shortFrames, longFrames);
            if (!game.ok) return state.SkipWithError("the game's window run failed (is there a display?)");
            if (!bare.ok) return state.SkipWithError("the bare SDL2 program failed (is there a display?)");
            fpsRatio.values.push_back(game.fps / bare.fps);
            cpuRatio.values.push_back(bare.cpuPerFrame > 0 ? game.cpuPerFrame / bare.cpuPerFrame : 0);
            rssOver.values.push_back(game.peakMiB - bare.peakMiB);
            gameFps.values.push_back(game.fps);
            bareFps.values.push_back(bare.fps);
        }
    }
    state.counters["fps_ratio_min"] = fpsRatio.Min();
    state.counters["fps_ratio_med"] = fpsRatio.Median();
    state.counters["cpu_ratio_min"] = cpuRatio.Min();
    state.counters["cpu_ratio_med"] = cpuRatio.Median();
    state.counters["rss_over_bare_MiB"] = rssOver.Median();
    state.counters["game_fps_med"] = gameFps.Median();
    state.counters["bare_fps_med"] = bareFps.Median();
}

void BM_WindowMenu(benchmark::State& state) { Compare(state, {}, kMenuShortRun, kMenuLongRun); }
BENCHMARK(BM_WindowMenu)->Iterations(1)->Unit(benchmark::kSecond);

void BM_WindowHeaviestLevel(benchmark::State& state) {
    const auto mode = static_cast<PlayerData::MODE_GAME>(state.range(0));
    const int level = HeaviestLevelOf(mode);
    if (level == 0) return state.SkipWithError("no shipped level of this mode loads");
    const std::string folder = LevelTemplates::FileOf(mode, level).parent_path().filename().string();
    state.SetLabel(folder + "/" + std::to_string(level));
    Compare(state, {"--mode", folder, "--level", std::to_string(level)});
}
BENCHMARK(BM_WindowHeaviestLevel)
    ->ArgName("mode")
    ->Arg(static_cast<int>(PlayerData::MODE_GAME::SAVE_PEOPLE))
    ->Arg(static_cast<int>(PlayerData::MODE_GAME::GET_GOLD))
    ->Arg(static_cast<int>(PlayerData::MODE_GAME::KILL_ENEMY))
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Sixteen pools at rest, each in a cup of its own (bench/fixtures/sp_16_pools.json): the liquid
// look sixteen times a frame. Its floor is lower: at least 0.75 x the bare program's frame rate.
void BM_WindowSixteenPools(benchmark::State& state) {
    const fs::path file = fs::path(VELMORA_BENCH_FIXTURES) / "sp_16_pools.json";
    const LevelLoadResult loaded = LevelLoader::LoadFile(file, LevelPieceTable());
    if (!loaded) return state.SkipWithError("the sixteen-pool fixture does not load");
    std::size_t pools = 0;
    for (const PieceDesc& marker : loaded.level->markers) pools += marker.marker == MarkerKind::Lava || marker.marker == MarkerKind::Water;
    if (pools != 16) return state.SkipWithError("the fixture does not hold sixteen pools");
    state.SetLabel("16 pools (floor 0.75x)");
    Compare(state, {"--level-file", file.string()});
}
BENCHMARK(BM_WindowSixteenPools)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    Log::SetQuiet(true);
    const Display display;  // one for the whole run
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
