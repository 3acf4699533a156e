// Cost of path finding on a level-sized graph (120 x 70 cells of 1 unit, the view of a
// level): a full rescan from a few dozen colliders, as a sliding pin asks for when its
// slide is over, and an A* query from one side of the level to the other, as the hero's
// follower makes at every repath.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "engine/core/Core.hpp"
#include "engine/path/GridGraph.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/Layers.hpp"
#include "engine/physics/PhysicsSystem.hpp"

namespace {
using namespace velmora;

constexpr int kMapLayer = 8;

// Terraced ground across the level: ledges to step and jump up, gaps, drops, shelves and
// pins overhead, and walls standing on the ground with room to jump them. No rise is higher
// than three cells, so the walker gets from one end to the other: the cross-level query has
// a path to find.
class BenchLevel {
public:
    BenchLevel() {
        engine_.AddSystem<PhysicsSystem>();
        Scene& scene = engine_.scenes().GetActiveScene();
        int boxes = 0;
        const auto box = [&](Vector2 center, Vector2 size, float angle = 0) {
            GameObject& object = scene.CreateObject("Box" + std::to_string(boxes++));
            object.SetLayer(kMapLayer);
            object.transform().SetPosition({center.x, center.y, 0});
            object.transform().SetEulerAngles({0, 0, angle});
            object.AddComponent<BoxCollider2D>().SetSize(size);
        };
        // Twelve terraces 10 wide, heights going up and down, with a gap every third one.
        const float heights[] = {-28, -27, -25, -25, -22, -30, -30, -27, -24, -24, -21, -29};
        for (int i = 0; i < 12; ++i) {
            const float left = -60 + i * 10.0f + (i % 3 == 2 ? 2.0f : 0.0f);
            const float right = -60 + (i + 1) * 10.0f;
            box({(left + right) / 2, (heights[i] - 36) / 2}, {right - left, heights[i] + 36});
        }
        // Shelves and pins overhead, out of the walkers' way but in the scan's.
        for (int i = 0; i < 10; ++i) box({-54 + i * 12.0f, 5 + (i % 4) * 4.0f}, {6, 1});
        for (int i = 0; i < 8; ++i) box({-50 + i * 14.0f, 24}, {1, 10}, i % 2 ? 30.0f : 0.0f);
        // Low walls on the terraces, two cells high: jumped over.
        for (int j = 1; j < 12; j += 2) box({-55 + j * 10.0f, heights[j] + 1}, {1, 2});
        // Frame of the level.
        box({-59.5f, 0}, {1, 70});
        box({59.5f, 0}, {1, 70});
        box({0, 34.5f}, {120, 1});

        GameObject& path = scene.CreateObject("Path");
        graph_ = &path.AddComponent<GridGraph>();
        graph_->center = {0, 0};
        graph_->cellSize = 1;
        graph_->width = 120;
        graph_->height = 70;
        graph_->obstacleMask = LayerBit(kMapLayer);
        graph_->scanOnStart = false;
        boxCount_ = boxes;
    }

    GridGraph& graph() { return *graph_; }
    int boxCount() const { return boxCount_; }

private:
    Engine engine_;
    GridGraph* graph_ = nullptr;
    int boxCount_ = 0;
};

void BM_ScanGraph120x70(benchmark::State& state) {
    BenchLevel level;
    for (auto _ : state) {
        level.graph().Scan();
        benchmark::DoNotOptimize(level.graph().grid().width());
    }
    state.counters["colliders"] = level.boxCount();
}
BENCHMARK(BM_ScanGraph120x70)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

void BM_FindPathAcrossTheLevel(benchmark::State& state) {
    BenchLevel level;
    level.graph().Scan();
    const Vector2 from{-56, -20};
    const Vector2 to{56, -20};
    Path path;
    for (auto _ : state) {
        path = level.graph().FindPath(from, to);
        benchmark::DoNotOptimize(path.waypoints.data());
    }
    const auto count = [&](bool (Waypoint::*flag)() const) {
        return static_cast<double>(std::count_if(path.waypoints.begin(), path.waypoints.end(),
                                                 [&](const Waypoint& w) { return (w.*flag)(); }));
    };
    state.counters["waypoints"] = static_cast<double>(path.size());
    state.counters["hops"] = count(&Waypoint::needsJump);
    state.counters["drops"] = count(&Waypoint::needsDrop);
    // The query is meant to cross the whole level, hopping the walls and dropping off ledges
    // on the way; a search that gives up early would be timed as a fast one.
    if (path.empty()) {
        state.SkipWithError("no path across the bench level");
    } else if (path.waypoints.back().position.x < to.x - 3) {
        state.SkipWithError("the path stops short of the far end of the bench level");
    } else if (state.counters["hops"] == 0 || state.counters["drops"] == 0) {
        state.SkipWithError("the path across the bench level neither hops nor drops");
    }
}
BENCHMARK(BM_FindPathAcrossTheLevel)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);

// The worst case: the goal is walled off, so the search visits every cell it can reach.
void BM_FindPathToAnUnreachableGoal(benchmark::State& state) {
    BenchLevel level;
    level.graph().Scan();
    const Vector2 from{-56, -20};
    const Vector2 to{-10, 30};  // on top of the overhead pins: no way up
    std::size_t waypoints = 0;
    for (auto _ : state) {
        waypoints = level.graph().FindPath(from, to).size();
        benchmark::DoNotOptimize(waypoints);
    }
    if (waypoints != 0) state.SkipWithError("the goal was meant to be out of reach");
}
BENCHMARK(BM_FindPathToAnUnreachableGoal)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
