// What our physics layer costs on top of Box2D: 200 liquid-sized circles (radius 0.1) fall
// and pile up in a box for 6 s of game time, stepped once by the engine's PhysicsSystem with
// Rigidbody2D / CircleCollider2D components (and a component that hears every contact), and
// once by a bare b2World holding the same bodies. BM_PhysicsOverheadRatio runs both in the
// same process, alternating, and reports engine time / bare time (target: at most 1.15).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/core/Core.hpp"
#include "engine/physics/Physics.hpp"

namespace {

using namespace velmora;

constexpr int kCircles = 200;
constexpr int kColumns = 20;
constexpr float kRadius = 0.1f;
constexpr float kStep = 0.02f;
constexpr int kSteps = 300;  // 6 s: the fall, the pile-up and the settling
constexpr float kFriction = 0.4f;
constexpr float kAngularDrag = 0.05f;

struct WallSpec {
    Vector2 center;
    Vector2 size;
};
constexpr WallSpec kWalls[] = {{{0, -0.25f}, {7, 0.5f}}, {{-3.25f, 4}, {0.5f, 8.5f}}, {{3.25f, 4}, {0.5f, 8.5f}}};

Vector2 StartOf(int i) {
    const int row = i / kColumns, column = i % kColumns;
    return {-2.4f + 0.25f * static_cast<float>(column) + (row % 2 ? 0.1f : 0.0f), 2.0f + 0.25f * static_cast<float>(row)};
}

// Stands in for the liquid particle's own component: it listens to its contacts.
struct ContactCounter : Component {
    int* total = nullptr;
    void OnCollisionEnter(const Collision&) override { ++*total; }
};

class EngineScene {
public:
    EngineScene() {
        Scene& scene = engine_.scenes().GetActiveScene();
        for (const WallSpec& w : kWalls) {
            GameObject& wall = scene.CreateObject("wall");
            wall.transform().SetPosition(Vector3(w.center));
            wall.AddComponent<BoxCollider2D>().SetSize(w.size);
        }
        GameObject& pool = scene.CreateObject("pool");
        for (int i = 0; i < kCircles; ++i) {
            GameObject& particle = pool.CreateChild("particle");
            particle.transform().SetPosition(Vector3(StartOf(i)));
            auto& body = particle.AddComponent<Rigidbody2D>();
            body.SetAngularDrag(kAngularDrag);
            particle.AddComponent<CircleCollider2D>().SetRadius(kRadius);
            particle.AddComponent<ContactCounter>().total = &contacts_;
        }
        physics_.PhysicsStep(kStep);  // the first step also builds the world; left out of the timing
        physics_.AfterPhysicsStep();
    }
    void Run() {
        for (int i = 1; i < kSteps; ++i) {
            physics_.PhysicsStep(kStep);
            physics_.AfterPhysicsStep();
        }
    }
    // Whole frames of the engine (FixedUpdate, the step, dispatch, Update, LateUpdate...).
    void RunFrames() {
        for (int i = 1; i < kSteps; ++i) engine_.Step(kStep);
    }
    int contacts() const { return contacts_; }

private:
    Engine engine_;
    PhysicsSystem& physics_ = engine_.AddSystem<PhysicsSystem>();
    int contacts_ = 0;
};

class BareScene {
public:
    BareScene() : world_(b2Vec2(0, -9.81f)) {
        b2BodyDef groundDef;
        b2Body* ground = world_.CreateBody(&groundDef);
        for (const WallSpec& w : kWalls) {
            b2PolygonShape box;
            box.SetAsBox(w.size.x / 2, w.size.y / 2, b2Vec2(w.center.x, w.center.y), 0);
            b2FixtureDef def;
            def.shape = &box;
            def.friction = kFriction;
            ground->CreateFixture(&def);
        }
        b2CircleShape circle;
        circle.m_radius = kRadius;
        b2FixtureDef particle;
        particle.shape = &circle;
        particle.friction = kFriction;
        particle.density = 1.0f / (std::numbers::pi_v<float> * kRadius * kRadius);  // 1 kg, as a Rigidbody2D
        for (int i = 0; i < kCircles; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            const Vector2 start = StartOf(i);
            def.position.Set(start.x, start.y);
            def.angularDamping = kAngularDrag;
            world_.CreateBody(&def)->CreateFixture(&particle);
        }
        world_.Step(kStep, 8, 3);
    }
    void Run() {
        for (int i = 1; i < kSteps; ++i) world_.Step(kStep, 8, 3);
    }

private:
    b2World world_;
};

template <typename SceneT, typename RunT>
double TimeOneRun(benchmark::State& state, RunT run) {
    state.PauseTiming();
    auto scene = std::make_unique<SceneT>();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    run(*scene);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
    return seconds;
}

void BM_BareBox2D(benchmark::State& state) {
    for (auto _ : state) TimeOneRun<BareScene>(state, [](BareScene& s) { s.Run(); });
    state.counters["steps"] = benchmark::Counter(kSteps - 1, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_EnginePhysicsStep(benchmark::State& state) {
    for (auto _ : state) TimeOneRun<EngineScene>(state, [](EngineScene& s) { s.Run(); });
    state.counters["steps"] = benchmark::Counter(kSteps - 1, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_EngineWholeFrames(benchmark::State& state) {
    for (auto _ : state) TimeOneRun<EngineScene>(state, [](EngineScene& s) { s.RunFrames(); });
    state.counters["steps"] = benchmark::Counter(kSteps - 1, benchmark::Counter::kIsIterationInvariantRate);
}

// Both in turn, so that the machine's mood weighs on them alike.
void BM_PhysicsOverheadRatio(benchmark::State& state) {
    double engineSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        engineSeconds += TimeOneRun<EngineScene>(state, [](EngineScene& s) { s.Run(); });
        bareSeconds += TimeOneRun<BareScene>(state, [](BareScene& s) { s.Run(); });
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engineSeconds / runs * 1e3;
    state.counters["bare_ms"] = bareSeconds / runs * 1e3;
    state.counters["ratio"] = bareSeconds > 0 ? engineSeconds / bareSeconds : 0;
}

// What a path-finding rescan costs: one OverlapBox per cell of a 120 x 70 grid of unit cells
// over a level of 40 walls with the piled particles lying about.
void BM_GridScanWithOverlapBox(benchmark::State& state) {
    EngineScene scene;
    scene.Run();
    const int mapLayer = LayerMask::NameToLayer("Map");
    Scene& active = Engine::Instance().scenes().GetActiveScene();
    for (int i = 0; i < 40; ++i) {
        GameObject& wall = active.CreateObject("ledge");
        wall.SetLayer(mapLayer);
        wall.transform().SetPosition({-55.0f + 2.7f * static_cast<float>(i), -30.0f + 1.5f * static_cast<float>(i % 20), 0});
        wall.transform().SetEulerAngles({0, 0, (i % 3) * 15.0f});
        wall.AddComponent<BoxCollider2D>().SetSize({6, 1});
    }
    const int mask = LayerMask::GetMask({"Map", "Wall"});
    int blocked = 0;
    for (auto _ : state) {
        blocked = 0;
        for (int y = 0; y < 70; ++y) {
            for (int x = 0; x < 120; ++x) {
                const Vector2 centre{-60.0f + static_cast<float>(x) + 0.5f, -35.0f + static_cast<float>(y) + 0.5f};
                if (Physics2D::OverlapBox(centre, {1, 1}, 0, mask)) ++blocked;
            }
        }
        benchmark::DoNotOptimize(blocked);
    }
    state.counters["blocked_cells"] = blocked;
    state.counters["cells"] = benchmark::Counter(120 * 70, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_GridScanWithOverlapBox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBox2D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnginePhysicsStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineWholeFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsOverheadRatio)->Unit(benchmark::kMillisecond)->MinTime(3.0);

BENCHMARK_MAIN();
