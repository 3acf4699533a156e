// One aim update of a hero holding a three-arrow weapon, as a finger move makes it: the
// aim (side, upper-body bend and aim bones, three guide lines of five dots each, the string
// pulled to the hand), the skeleton posed for it, and the string drawn through its points.
// Target: at most 20 us per update.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/core/Core.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "game/characters/Stickman.hpp"
#include "game/characters/StickmanAnim.hpp"
#include "game/showcases/ShootingShowcase.hpp"
#include "game/templates/ShootingTemplates.hpp"
#include "game/shooting/Bow.hpp"

namespace {

using namespace velmora;

constexpr int kThreeArrowBow = 10;  // the elven bow of the catalogue

void BM_AimUpdateThreeArrows(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine;
    engine.AddSystem<PhysicsSystem>();
    const auto drawer = MakeGuideLineDrawerPrefab();
    Stickman* hero = SpawnArcher({0, 0, 0}, Player_Side::Left, 0, kThreeArrowBow, drawer.get());
    if (!hero || !hero->holdingWeapon || hero->holdingWeapon->numArrow != 3) {
        state.SkipWithError("no three-arrow hero");
        return;
    }
    Bow& bow = *hero->holdingWeapon;
    bow.aimRange = 5;
    SkeletonAnimation& skeleton = *hero->anima->skeletonAnimationArcher;
    for (int i = 0; i < 10; ++i) engine.Step();

    int frame = 0;
    for (auto _ : state) {
        // The finger sweeps through a range of angles and forces.
        const float angle = 0.6f * std::sin(static_cast<float>(frame) * 0.05f);
        const float force = 0.6f + 0.4f * std::sin(static_cast<float>(frame) * 0.031f);
        ++frame;
        hero->Aim({std::cos(angle), std::sin(angle), 0}, force);
        skeleton.Refresh();
        bow.Update();
        benchmark::DoNotOptimize(bow.bowString.get());
    }
    state.counters["dots"] = static_cast<double>(bow.aimRange * bow.numArrow);
}
BENCHMARK(BM_AimUpdateThreeArrows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
