// The editor on a 200-piece level: one edit with the live check after it, against the check
// alone on the same level (the baseline, run side by side), so the ratio shows what the editing
// itself adds and the absolute time shows the edit against its 5 ms budget.
#include <benchmark/benchmark.h>

#include "game/editor/EditorCommands.hpp"
#include "game/replay/LevelCheck.hpp"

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

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
