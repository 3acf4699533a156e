// What the liquids cost: four pools of 50 particles (two of lava, two of water) spawned by the
// game's ParticleGenerator and settling in a level-sized box for 10 s of game time, run as
// whole engine frames with the particle template's every component. The same bodies, spawned
// at the same frames and spots, are then stepped in a bare b2World, which puts them to
// sleep by Box2D's own rule only; in the game they also sleep by the template's threshold
// (Rigidbody2D::SetSleepThreshold), and what that saves is part of the game's cost.
//   BM_LiquidFrames       the game's frames; counter sim_s_per_s (target: at least 150)
//   BM_LiquidBareBox2D    the bare stepping of the same bodies
//   BM_LiquidOverheadRatio both in turn; counter ratio = game / bare (target: at most 1.25)
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/core/Core.hpp"
#include "engine/physics/Physics.hpp"
#include "game/core/PlayerData.hpp"
#include "game/mechanics/ParticleGenerator.hpp"
#include "game/templates/LiquidTemplates.hpp"

namespace {

using namespace velmora;
using STATES = DynamicParticle::STATES;

constexpr double kFrame = 1.0 / 60.0;
constexpr float kStep = 0.02f;
constexpr int kFrames = 600;  // 10 s
constexpr float kRadius = 0.1f * kLiquidParticleScale;
constexpr float kMass = 100;
constexpr float kAngularDrag = 10;
constexpr float kWallFriction = PhysicsMaterial2D{}.friction;
constexpr Vector2 kForce{0, -1000};

struct WallSpec {
    Vector2 center;
    Vector2 size;
};
// The level's frame (110 x 62) and four shelves, each holding a pool between two posts.
constexpr WallSpec kWalls[] = {
    {{0, -31}, {112, 2}},    {{0, 31}, {112, 2}},      {{-55, 0}, {2, 64}},      {{55, 0}, {2, 64}},
    {{-36, -8}, {16, 1}},    {{-44.5f, -3}, {1, 10}},  {{-27.5f, -3}, {1, 10}},  {{-12, -8}, {16, 1}},
    {{-20.5f, -3}, {1, 10}}, {{-3.5f, -3}, {1, 10}},   {{12, -8}, {16, 1}},      {{3.5f, -3}, {1, 10}},
    {{20.5f, -3}, {1, 10}},  {{36, -8}, {16, 1}},      {{27.5f, -3}, {1, 10}},   {{44.5f, -3}, {1, 10}},
};
struct PoolSpec {
    Vector2 at;
    STATES state;
};
constexpr PoolSpec kPools[] = {{{-36, 2}, STATES::LAVA}, {{-12, 2}, STATES::WATER}, {{12, 2}, STATES::LAVA}, {{36, 2}, STATES::WATER}};

// Where and when each particle appeared, for the bare run to repeat.
struct SpawnRecord {
    int frame;
    Vector2 position;
    float angle;
    float gravityScale;
};

// Starts the four pools, as a level controller does at level start.
class BenchLevel : public Component {
public:
    Ref<ParticleGenerator> generator;
    std::vector<Ref<Transform>> markers;
    void Start() override {
        for (std::size_t i = 0; i < markers.size(); ++i) StartSequence(generator->InstaneLiqui(*markers[i], kPools[i].state));
    }
};

class GameScene {
public:
    explicit GameScene(unsigned seed) {
        Random::InitState(seed);
        PlayerData::ResetPlayState();
        RegisterLiquidTemplates();
        Scene& scene = engine_.scenes().GetActiveScene();
        GameObject& level = scene.CreateObject("Level");
        auto& generator = level.AddComponent<ParticleGenerator>();
        generator.particleForce = {kForce.x, kForce.y, 0};
        auto& starter = level.AddComponent<BenchLevel>();
        starter.generator = &generator;
        for (const WallSpec& w : kWalls) {
            GameObject& wall = scene.CreateObject("wall");
            wall.transform().SetPosition(Vector3(w.center));
            wall.AddComponent<BoxCollider2D>().SetSize(w.size);
        }
        for (const PoolSpec& p : kPools) {
            GameObject& marker = scene.CreateObject("pool");
            marker.transform().SetPosition(Vector3(p.at + Vector2{0.37f * static_cast<float>(seed), 0}));
            markers_.push_back(&marker.transform());
            starter.markers.emplace_back(&marker.transform());
        }
    }
    void Run() {
        for (int i = 0; i < kFrames; ++i) engine_.Step();
    }
    // Runs the frames and notes every particle as it appears.
    std::vector<SpawnRecord> Record() {
        std::vector<SpawnRecord> spawned;
        std::vector<int> seen(markers_.size(), 0);
        for (int frame = 0; frame < kFrames; ++frame) {
            engine_.Step();
            for (std::size_t m = 0; m < markers_.size(); ++m) {
                for (; seen[m] < markers_[m]->childCount(); ++seen[m]) {
                    const Transform& t = *markers_[m]->GetChild(seen[m]);
                    spawned.push_back({frame, t.position().xy(), t.eulerAngles().z,
                                       t.gameObject().GetComponent<Rigidbody2D>()->gravityScale()});
                }
            }
        }
        return spawned;
    }

private:
    Engine engine_;
    PhysicsSystem& physics_ = engine_.AddSystem<PhysicsSystem>();
    std::vector<Transform*> markers_;
};

// The same walls and bodies in a b2World of its own, spawned on the recorded frames and
// stepped on the engine's fixed 0.02 s out of 1/60 s frames.
class BareScene {
public:
    explicit BareScene(const std::vector<SpawnRecord>& spawns) : world_(b2Vec2(0, -9.81f)), spawns_(spawns) {
        b2BodyDef groundDef;
        b2Body* ground = world_.CreateBody(&groundDef);
        for (const WallSpec& w : kWalls) {
            b2PolygonShape box;
            box.SetAsBox(w.size.x / 2, w.size.y / 2, b2Vec2(w.center.x, w.center.y), 0);
            b2FixtureDef def;
            def.shape = &box;
            def.friction = kWallFriction;
            ground->CreateFixture(&def);
        }
    }
    void Run() {
        // The template's own material and drag.
        const auto particleTemplate = MakeDynamicParticlePrefab();
        const float friction = particleTemplate->GetComponent<CircleCollider2D>()->material().friction;
        const float drag = particleTemplate->GetComponent<Rigidbody2D>()->drag();
        const bool fixedRotation = particleTemplate->GetComponent<Rigidbody2D>()->freezeRotation();
        b2CircleShape circle;
        circle.m_radius = kRadius;
        b2FixtureDef particle;
        particle.shape = &circle;
        particle.friction = friction;
        particle.density = kMass / (std::numbers::pi_v<float> * kRadius * kRadius);
        std::size_t next = 0;
        double accumulator = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            accumulator += kFrame;
            while (accumulator + 1e-9 >= kStep) {
                accumulator -= kStep;
                world_.Step(kStep, 8, 3);
            }
            for (; next < spawns_.size() && spawns_[next].frame == frame; ++next) {
                const SpawnRecord& s = spawns_[next];
                b2BodyDef def;
                def.type = b2_dynamicBody;
                def.position.Set(s.position.x, s.position.y);
                def.angle = s.angle * Mathf::Deg2Rad;
                def.angularDamping = kAngularDrag;
                def.linearDamping = drag;
                def.gravityScale = s.gravityScale;
                def.fixedRotation = fixedRotation;
                b2Body* body = world_.CreateBody(&def);
                body->CreateFixture(&particle);
                body->ApplyForceToCenter(b2Vec2(kForce.x, kForce.y), true);
            }
        }
    }


private:
    b2World world_;
    const std::vector<SpawnRecord>& spawns_;
};

// Settling piles are chaotic: one pool may come to rest a second before or after its twin
// for no reason but rounding. The runs go through a few variants (the pools a little to the
// side, and the particles' random turns), each bare run repeating the game run of its variant;
// a dozen of them, so that no one lucky or unlucky pile weighs much.
constexpr unsigned kSeeds = 12;

const std::vector<SpawnRecord>& RecordedSpawns(unsigned seed) {
    static std::vector<SpawnRecord> spawns[kSeeds];
    std::vector<SpawnRecord>& recorded = spawns[seed % kSeeds];
    if (recorded.empty()) recorded = GameScene(seed % kSeeds).Record();
    return recorded;
}

template <typename SceneT, typename Make>
double TimeOneRun(benchmark::State& state, Make make) {
    state.PauseTiming();
    std::unique_ptr<SceneT> scene = make();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    scene->Run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
    return seconds;
}

void RecordAll() {
    for (unsigned seed = 0; seed < kSeeds; ++seed) RecordedSpawns(seed);
}

void BM_LiquidFrames(benchmark::State& state) {
    double seconds = 0;
    unsigned run = 0;
    for (auto _ : state) {
        ++run;
        seconds += TimeOneRun<GameScene>(state, [run] { return std::make_unique<GameScene>(run % kSeeds); });
    }
    const double simulated = kFrames * kFrame * static_cast<double>(state.iterations());
    state.counters["sim_s_per_s"] = seconds > 0 ? simulated / seconds : 0;
    RecordAll();
    state.counters["particles"] = static_cast<double>(RecordedSpawns(0).size());
}

void BM_LiquidBareBox2D(benchmark::State& state) {
    RecordAll();
    double seconds = 0;
    unsigned run = 0;
    for (auto _ : state) {
        ++run;
        seconds += TimeOneRun<BareScene>(state, [run] { return std::make_unique<BareScene>(RecordedSpawns(run)); });
    }
    const double simulated = kFrames * kFrame * static_cast<double>(state.iterations());
    state.counters["sim_s_per_s"] = seconds > 0 ? simulated / seconds : 0;
}

// Both in turn, so that the machine's mood weighs on them alike.
void BM_LiquidOverheadRatio(benchmark::State& state) {
    RecordAll();
    double gameSeconds = 0, bareSeconds = 0;
    unsigned run = 0;
    for (auto _ : state) {
        ++run;
        gameSeconds += TimeOneRun<GameScene>(state, [run] { return std::make_unique<GameScene>(run % kSeeds); });
        bareSeconds += TimeOneRun<BareScene>(state, [run] { return std::make_unique<BareScene>(RecordedSpawns(run)); });
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["game_ms"] = gameSeconds / runs * 1e3;
    state.counters["bare_ms"] = bareSeconds / runs * 1e3;
    state.counters["ratio"] = bareSeconds > 0 ? gameSeconds / bareSeconds : 0;
}

}  // namespace

// Every benchmark goes through each variant the same number of times.
BENCHMARK(BM_LiquidFrames)->Unit(benchmark::kMillisecond)->Iterations(2 * kSeeds);
BENCHMARK(BM_LiquidBareBox2D)->Unit(benchmark::kMillisecond)->Iterations(2 * kSeeds);
BENCHMARK(BM_LiquidOverheadRatio)->Unit(benchmark::kMillisecond)->Iterations(2 * kSeeds);

BENCHMARK_MAIN();
