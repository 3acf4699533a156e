// Cost of drawing a game frame on the headless software target (1920 x 1080, the slowest one
// we ship): the heaviest shipped level of each mode (the one with the most pools, then the
// most pieces), played from a fresh profile with nobody at the controls, and the main menu.
// Every frame is drawn (an unattended run usually skips the frames nobody sees). Each case
// checks that its scene is the one it names: the level's controller is up and the picture
// has renderers in it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Core.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/Render.hpp"
#include "game/level/LevelLoader.hpp"
#include "engine/services/PlatformServices.hpp"
#include "game/level/LevelOutcome.hpp"
#include "game/replay/ReplayRunner.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/templates/LevelPieces.hpp"
#include "game/templates/LevelTemplates.hpp"
#include "game/ui/LevelFlow.hpp"

namespace {
using namespace velmora;
namespace fs = std::filesystem;

constexpr int kWarmUpFrames = 60;  // the level laid out, the pools poured, the actors in place

struct Heaviest {
    int number = 0;
    std::size_t pools = 0;
    std::size_t pieces = 0;
};

// The mode's level with the most pools (the liquid look is the dearest thing to draw), then the
// most pieces.
Heaviest HeaviestLevelOf(PlayerData::MODE_GAME mode) {
    Heaviest heaviest;
    for (int number = 1;; ++number) {
        const fs::path file = LevelTemplates::FileOf(mode, number);
        if (!fs::exists(file)) break;
        const LevelLoadResult loaded = LevelLoader::LoadFile(file, LevelPieceTable());
        if (!loaded) continue;
        std::size_t pools = 0;
        for (const PieceDesc& marker : loaded.level->markers) {
            pools += marker.marker == MarkerKind::Lava || marker.marker == MarkerKind::Water;
        }
        const std::size_t pieces = loaded.level->terrain.size() + loaded.level->pins.size() + loaded.level->markers.size();
        if (pools > heaviest.pools || (pools == heaviest.pools && pieces > heaviest.pieces)) heaviest = {number, pools, pieces};
    }
    return heaviest;
}

// A headless engine that draws every frame, with the game's scenes registered.
bool InstallDrawingPlatform(Engine& engine) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    PlatformOptions platform;
    platform.headless = true;
    platform.skipUnseenFrames = false;
    if (!InstallPlatform(engine, platform)) return false;
    RegisterGameScenes(engine.scenes());
    return true;
}

std::size_t RenderersInScene() { return Scene::FindObjectsOfType<Renderer>().size(); }

void BM_LevelFrame(benchmark::State& state) {
    const auto mode = static_cast<PlayerData::MODE_GAME>(state.range(0));
    const Heaviest heaviest = HeaviestLevelOf(mode);
    if (heaviest.number == 0) return state.SkipWithError("no shipped level of this mode loads");
    {
        Engine engine;
        if (!InstallDrawingPlatform(engine)) return state.SkipWithError("the headless platform did not start");
        ReplayFile run;
        run.mode = mode;
        run.levelNumber = heaviest.number;
        run.expect = "none";
        ReplayRunner::StartUnattended(run);
        engine.scenes().LoadSceneNow(std::string(LevelFlow::GameplaySceneOf(mode)));
        engine.RunFrames(kWarmUpFrames);
        if (!LevelReport::Find()) return state.SkipWithError("the level's controller is not in the scene");
        const std::size_t renderers = RenderersInScene();
        if (renderers == 0) return state.SkipWithError("the level's scene draws nothing");
        for (auto _ : state) engine.Step();
        state.SetLabel(LevelTemplates::FileOf(mode, heaviest.number).parent_path().filename().string() + "/" +
                       std::to_string(heaviest.number));
        state.counters["pools"] = static_cast<double>(heaviest.pools);
        state.counters["pieces"] = static_cast<double>(heaviest.pieces);
        state.counters["renderers"] = static_cast<double>(renderers);
    }
    PlatformServices::Clear();
}
BENCHMARK(BM_LevelFrame)
    ->ArgName("mode")
    ->Arg(static_cast<int>(PlayerData::MODE_GAME::SAVE_PEOPLE))
    ->Arg(static_cast<int>(PlayerData::MODE_GAME::GET_GOLD))
    ->Arg(static_cast<int>(PlayerData::MODE_GAME::KILL_ENEMY))
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_MenuFrame(benchmark::State& state) {
    {
        Engine engine;
        if (!InstallDrawingPlatform(engine)) return state.SkipWithError("the headless platform did not start");
        ReplayFile run;  // the fresh profile with the ad question answered, so no card covers the menu
        ReplayRunner::StartUnattended(run);
        const std::optional<std::string> menu = FirstSceneOf(GameLaunch{});
        if (!menu) return state.SkipWithError("no first scene");
        engine.scenes().LoadSceneNow(*menu);
        engine.RunFrames(kWarmUpFrames);
        if (LevelReport::Find()) return state.SkipWithError("the first scene is a level, not the menu");
        const std::size_t renderers = RenderersInScene();
        if (renderers == 0) return state.SkipWithError("the menu draws nothing");
        for (auto _ : state) engine.Step();
        state.SetLabel(*menu);
        state.counters["renderers"] = static_cast<double>(renderers);
    }
    PlatformServices::Clear();
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
