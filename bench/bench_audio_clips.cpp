// Start-up cost of making the stock sounds in code.
#include <benchmark/benchmark.h>

#include "engine/audio/ClipLibrary.hpp"

namespace {

void BM_BuildAllClips(benchmark::State& state) {
    for (auto _ : state) {
        // A new library per iteration keeps clips from an earlier pass out of the measurement;
        // making and destroying it is timed too.
        velmora::ClipLibrary library;
        library.BuildAll();
        benchmark::DoNotOptimize(library.builtCount());
    }
}
BENCHMARK(BM_BuildAllClips)->Unit(benchmark::kMillisecond);

void BM_MenuTheme(benchmark::State& state) {
    for (auto _ : state) {
        // BuildAll is not called here, so the time covers a single request to a new library.
        velmora::ClipLibrary library;
        benchmark::DoNotOptimize(library.Get("menu_theme"));
    }
}
BENCHMARK(BM_MenuTheme)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
