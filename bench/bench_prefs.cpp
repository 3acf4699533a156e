// Cost of the preference store on the paths the game hits: a committed write (every property
// assignment) and a read (every property access, often each frame).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/prefs/Prefs.hpp"

namespace {
namespace fs = std::filesystem;
using velmora::Prefs;

// A real file on disk, so the write pays for the commit as the game does.
class TempStore {
public:
    TempStore() : dir_(fs::temp_directory_path() / ("velmora-bench-prefs-" + std::to_string(getpid()))) {
        fs::remove_all(dir_);
        Prefs::Open(file());
    }
    fs::path file() const { return dir_ / "prefs.sqlite"; }
    ~TempStore() {
        Prefs::OpenInMemory();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

private:
    fs::path dir_;
};

void BM_PrefsCommittedIntWrite(benchmark::State& state) {
    TempStore store;
    int gold = 0;
    for (auto _ : state) Prefs::Instance().SetInt("Gold", ++gold);
}
BENCHMARK(BM_PrefsCommittedIntWrite)->Unit(benchmark::kMicrosecond)->Repetitions(9)->DisplayAggregatesOnly(true);

// The same write while another program holds the file's write lock: the write is queued (and
// retried at the next write) instead of waiting, so it costs about what a committed one does,
// never the lock's time. Compare with BM_PrefsCommittedIntWrite of the same run.
void BM_PrefsIntWriteWhileLocked(benchmark::State& state) {
    TempStore store;
    sqlite3* holder = nullptr;
    sqlite3_open(store.file().c_str(), &holder);
    if (sqlite3_exec(holder, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) != SQLITE_OK) state.SkipWithError("no lock");
    int gold = 0;
    for (auto _ : state) Prefs::Instance().SetInt("Gold", ++gold);
    state.counters["longest_lock_wait_us"] = static_cast<double>(Prefs::Instance().lockWaits().longest.count());
    sqlite3_exec(holder, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
}
BENCHMARK(BM_PrefsIntWriteWhileLocked)->Unit(benchmark::kMicrosecond)->Repetitions(9)->DisplayAggregatesOnly(true);

void BM_PrefsIntRead(benchmark::State& state) {
    TempStore store;
    for (int i = 0; i < 200; ++i) Prefs::Instance().SetInt("Stick_man" + std::to_string(i), i);
    Prefs::Instance().SetInt("Gold", 250);
    for (auto _ : state) benchmark::DoNotOptimize(Prefs::Instance().GetInt("Gold"));
}
BENCHMARK(BM_PrefsIntRead)->Repetitions(9)->DisplayAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
