// The editor on a 200-piece level: one edit with the live check after it, against the check
// alone on the same level (the baseline, run side by side), so the ratio shows what the editing
// itself adds and the absolute time shows the edit against its 5 ms budget. And a frame of the
// editor's scene on the offscreen renderer against a frame of the same level's gameplay scene
// (the baseline): the editor is to cost at most 1.2 times a frame of play.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Core.hpp"
#include "engine/core/Paths.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/services/PlatformServices.hpp"
#include "game/editor/EditorCommands.hpp"
#include "game/editor/EditorScene.hpp"
#include "game/editor/EditorSession.hpp"
#include "game/replay/LevelCheck.hpp"
#include "game/replay/ReplayRunner.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/templates/LevelTemplates.hpp"
#include "game/ui/LevelFlow.hpp"

namespace velmora {
namespace {

// A floor, a blocking pin, the hero and the goal, and 196 ledges above them, all placed
// through the commands as the editor's screen places them.
EditorCommands TwoHundredPieces() {
    EditorCommands commands;
    commands.Apply(Edit::SetArrows{3});
    const int floor = *commands.Apply(Edit::AddPiece{"wall", {0, -26.5f}}).piece;
    commands.Apply(Edit::ResizePiece{floor, {114, 9}});
    commands.Apply(Edit::AddPiece{"nail", {4, -21}});
    commands.Apply(Edit::ToggleNailFinal{"pin1"});
    commands.Apply(Edit::AddPiece{"hero", {-42, -16.5f}});
    commands.Apply(Edit::AddPiece{"goal", {40, -16.5f}});
    for (int i = 0; i < 196; ++i) {
        commands.Apply(Edit::AddPiece{"ledge", {-49.0f + static_cast<float>(i % 14) * 7, 2.0f + static_cast<float>(i / 14) * 2}});
    }
    return commands;
}

void BM_EditWithLiveCheck(benchmark::State& state) {
    EditorCommands commands = TwoHundredPieces();
    const int moved = commands.level().pieces.back().id;
    bool right = false;
    for (auto _ : state) {
        right = !right;
        benchmark::DoNotOptimize(commands.Apply(Edit::MovePiece{moved, {right ? 45.0f : 42.0f, 28}}));
    }
    state.counters["pieces"] = static_cast<double>(commands.level().pieces.size());
}
BENCHMARK(BM_EditWithLiveCheck)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);

void BM_LiveCheckAloneBaseline(benchmark::State& state) {
    const EditorCommands commands = TwoHundredPieces();
    const std::string text = commands.level().Text();
    for (auto _ : state) benchmark::DoNotOptimize(LevelCheck::RunText(text, "level.json"));
}
BENCHMARK(BM_LiveCheckAloneBaseline)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);

// ---- a frame on the offscreen renderer ----------------------------------------------------

constexpr int kWarmUpFrames = 60;

// An engine that draws every frame headless, as a window would, with the game's scenes.
std::unique_ptr<Engine> DrawingEngine() {
    auto engine = std::make_unique<Engine>(EngineOptions{});
    PlatformOptions platform;
    platform.headless = true;
    platform.skipUnseenFrames = false;
    if (!InstallPlatform(*engine, platform)) return nullptr;
    RegisterGameScenes(engine->scenes());
    RegisterEditorScene(engine->scenes());
    return engine;
}

std::filesystem::path WrittenLevel(const EditorCommands& commands) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "velmora-bench-editor-200.json";
    std::ofstream(file) << commands.level().Text();
    return file;
}

void BM_GameplayFrameBaseline(benchmark::State& state) {
    const EditorCommands commands = TwoHundredPieces();
    ReplayFile run;
    run.levelFile = WrittenLevel(commands);
    run.mode = commands.level().settings.mode;
    {
        std::unique_ptr<Engine> engine = DrawingEngine();
        if (!engine) return state.SkipWithError("no headless platform");
        ReplayRunner::StartUnattended(run);
        engine->scenes().LoadSceneNow(LevelFlow::GameplaySceneOf(run.mode));
        engine->RunFrames(kWarmUpFrames);
        for (auto _ : state) engine->Step();
        LevelTemplates::OverrideMode(run.mode, {});
    }
    PlatformServices::Clear();
}
BENCHMARK(BM_GameplayFrameBaseline)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);

void BM_EditorFrame(benchmark::State& state) {
    {
        std::unique_ptr<Engine> engine = DrawingEngine();
        if (!engine) return state.SkipWithError("no headless platform");
        Prefs::OpenInMemory();
        EditorSession::Get().Open(TwoHundredPieces().level());
        EditorSession::Get().selected = EditorSession::Get().commands().level().pieces.front().id;  // its handles drawn too
        engine->scenes().LoadSceneNow(LevelFlow::kEditorScene);
        engine->RunFrames(kWarmUpFrames);
        for (auto _ : state) engine->Step();
    }
    PlatformServices::Clear();
}
BENCHMARK(BM_EditorFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
