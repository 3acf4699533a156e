// Each shipped level played from its solution, and each stress fixture of bench/fixtures/,
// headless and without drawing: how many simulated seconds one wall second buys (target: 100
// or more for the heaviest level) and what the costliest frame took (target: 2 ms or less). Beside it, bare Box2D stepping the
// same bodies for the same simulated time: the level's bodies as they stand once its pools
// have been poured (walls, pins, the hero's body, the goal, every liquid particle), copied
// into a b2World of their own. `ratio` is the game's wall time over the bare world's, run
// side by side, so the machine's mood weighs on both alike.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/services/PlatformServices.hpp"
#include "game/replay/ReplayRunner.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/ui/LevelFlow.hpp"

namespace {

namespace fs = std::filesystem;
using namespace velmora;

constexpr float kStep = 0.02f;          // the engine's fixed physics step
constexpr int kSettleFrames = 150;      // 2.5 s at 60 frames: the pools are poured and resting
constexpr float kDegToRad = 0.017453292f;

// ---- the level's bodies, copied -----------------------------------------------------------

struct FixtureCopy {
    bool circle = false;
    b2Vec2 center;      // in the body's frame
    b2Vec2 halfSize;    // box
    float angle = 0;    // box, in the body's frame
    float radius = 0;   // circle
    bool sensor = false;
    float friction = 0.4f;
    float restitution = 0;
};

struct BodyCopy {
    b2BodyType type = b2_staticBody;
    b2Vec2 position;
    float angle = 0;
    b2Vec2 velocity;
    float mass = 1;
    float gravityScale = 1;
    float drag = 0, angularDrag = 0;
    bool fixedRotation = false;
    std::vector<FixtureCopy> fixtures;
};

b2Vec2 Rotate(b2Vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// The bodies of the level playing in `engine` now: one per Rigidbody2D, and one static body
// for the colliders that have none.
std::vector<BodyCopy> CopyBodies() {
    std::map<const Rigidbody2D*, BodyCopy> byBody;
    BodyCopy statics;
    for (Collider2D* collider : Scene::FindObjectsOfType<Collider2D>()) {
        if (!collider->enabled()) continue;
        const Rigidbody2D* rb = collider->attachedRigidbody();
        BodyCopy* body = &statics;
        if (rb) {
            auto [found, added] = byBody.try_emplace(rb);
            body = &found->second;
            if (added) {
                body->type = rb->bodyType() == RigidbodyType2D::Dynamic    ? b2_dynamicBody
                             : rb->bodyType() == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                           : b2_staticBody;
                body->position = {rb->position().x, rb->position().y};
                body->angle = rb->rotation() * kDegToRad;
                body->velocity = {rb->velocity().x, rb->velocity().y};
                body->mass = rb->mass();
                body->gravityScale = rb->gravityScale();
                body->drag = rb->drag();
                body->angularDrag = rb->angularDrag();
                body->fixedRotation = rb->freezeRotation();
            }
        }
        const Transform& t = collider->transform();
        const Vector3 scale = t.lossyScale();
        const Vector3 world = t.TransformPoint({collider->offset().x, collider->offset().y, 0});
        const b2Vec2 local = Rotate(b2Vec2(world.x, world.y) - body->position, -body->angle);
        FixtureCopy fixture;
        fixture.center = local;
        fixture.sensor = collider->isTrigger();
        fixture.friction = collider->material().friction;
        fixture.restitution = collider->material().bounciness;
        if (const auto* box = dynamic_cast<const BoxCollider2D*>(collider)) {
            fixture.halfSize = {std::abs(box->size().x * scale.x) / 2, std::abs(box->size().y * scale.y) / 2};
            fixture.angle = t.eulerAngles().z * kDegToRad - body->angle;
        } else if (const auto* round = dynamic_cast<const CircleCollider2D*>(collider)) {
            fixture.circle = true;
            fixture.radius = round->worldRadius();
        } else {
            continue;
        }
        body->fixtures.push_back(fixture);
    }
    std::vector<BodyCopy> bodies{statics};
    for (auto& [rb, body] : byBody) bodies.push_back(std::move(body));
    return bodies;
}

// Opens the replay's level, lets it settle without inputs and copies its bodies.
std::vector<BodyCopy> LevelBodies(const ReplayFile& replay) {
    std::vector<BodyCopy> bodies;
    {
        EngineOptions options;
        options.headless = true;
        options.seed = replay.seed;
        Engine engine(options);
        if (!ReplayRunner::InstallUnattended(engine)) return bodies;
        ReplayRunner::StartUnattended(replay);
        engine.scenes().LoadSceneNow(std::string(LevelFlow::GameplaySceneOf(replay.mode)));
        engine.RunFrames(kSettleFrames);
        bodies = CopyBodies();
    }
    PlatformServices::Clear();
    Input::Clear();
    return bodies;
}

class BareWorld {
public:
    explicit BareWorld(const std::vector<BodyCopy>& bodies) : world_(b2Vec2(0, -9.81f)) {
        for (const BodyCopy& copy : bodies) {
            b2BodyDef def;
            def.type = copy.type;
            def.position = copy.position;
            def.angle = copy.angle;
            def.linearVelocity = copy.velocity;
            def.gravityScale = copy.gravityScale;
            def.linearDamping = copy.drag;
            def.angularDamping = copy.angularDrag;
            def.fixedRotation = copy.fixedRotation;
            b2Body* body = world_.CreateBody(&def);
            float area = 0;
            for (const FixtureCopy& f : copy.fixtures) {
                area += f.circle ? b2_pi * f.radius * f.radius : 4 * f.halfSize.x * f.halfSize.y;
            }
            for (const FixtureCopy& f : copy.fixtures) {
                b2PolygonShape box;
                b2CircleShape circle;
                b2FixtureDef fixture;
                if (f.circle) {
                    circle.m_radius = f.radius;
                    circle.m_p = f.center;
                    fixture.shape = &circle;
                } else {
                    box.SetAsBox(std::max(f.halfSize.x, 0.005f), std::max(f.halfSize.y, 0.005f), f.center, f.angle);
                    fixture.shape = &box;
                }
                fixture.isSensor = f.sensor;
                fixture.friction = f.friction;
                fixture.restitution = f.restitution;
                fixture.density = copy.type == b2_dynamicBody && area > 0 ? copy.mass / area : 0;
                body->CreateFixture(&fixture);
            }
        }
    }
    void Step(int steps) {
        for (int i = 0; i < steps; ++i) world_.Step(kStep, 8, 3);
    }
    int bodyCount() const { return world_.GetBodyCount(); }

private:
    b2World world_;
};

// ---- the benchmark ------------------------------------------------------------------------

void PlayLevel(benchmark::State& state, const ReplayFile& replay, const std::vector<BodyCopy>& bodies) {
    double simulated = 0, wall = 0, bareWall = 0, worst = 0, start = 0;
    bool matched = true;
    int bareBodies = 0;
    for (auto _ : state) {
        const ReplayResult result = ReplayRunner::Play(replay);
        simulated += result.simulatedSeconds;
        wall += result.wallSeconds;
        worst = std::max(worst, result.worstFrameSeconds);
        start = std::max(start, result.startFrameSeconds);
        matched = matched && result.matches;

        state.PauseTiming();
        BareWorld bare(bodies);
        bareBodies = bare.bodyCount();
        state.ResumeTiming();
        const auto bareStart = std::chrono::steady_clock::now();
        bare.Step(static_cast<int>(std::lround(result.simulatedSeconds / kStep)));
        bareWall += std::chrono::duration<double>(std::chrono::steady_clock::now() - bareStart).count();
    }
    state.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
    state.counters["bare_sim_s_per_wall_s"] = bareWall > 0 ? simulated / bareWall : 0;
    state.counters["ratio"] = bareWall > 0 ? wall / bareWall : 0;
    state.counters["worst_frame_ms"] = worst * 1000;
    state.counters["start_frame_ms"] = start * 1000;
    state.counters["sim_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["bodies"] = bareBodies;
    if (!matched) state.SkipWithError("the replay did not end as recorded");
}

// Every shipped solution, then the stress fixtures (e.g. ten monsters walking into ten bombs
// at once), which name their level file.
std::vector<fs::path> Solutions() {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(Paths::GameDataDir() / "levels", error)) {
        if (entry.path().filename().string().ends_with(".solution.json")) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<fs::path> stress;
    for (const auto& entry : fs::directory_iterator(VELMORA_BENCH_FIXTURES, error)) {
        if (entry.path().filename().string().ends_with(".replay.json")) stress.push_back(entry.path());
    }
    std::sort(stress.begin(), stress.end());
    files.insert(files.end(), stress.begin(), stress.end());
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    for (const fs::path& file : Solutions()) {
        std::string error;
        const auto replay = ReplayFile::Load(file, error);
        if (!replay) {
            Log::SetQuiet(false);
            Log::Error(error);
            return 1;
        }
        const bool shipped = replay->levelFile.empty();
        benchmark::RegisterBenchmark(((shipped ? "Level/" : "Stress/") + replay->level).c_str(),
                                     [replay = *replay, bodies = LevelBodies(*replay)](benchmark::State& state) {
                                         PlayLevel(state, replay, bodies);
                                     })
            ->Iterations(2)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
