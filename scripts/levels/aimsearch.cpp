// Dev tool: plays a level with fixed earlier shots and a grid of candidate last shots,
// reporting which pins each candidate moved and how the level ended.
// aimsearch LEVEL.json SETTLE "px,py,angle,len;..." px,py a0:a1:da l0:l1:dl
#include <cmath>
#include <map>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Core.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/prefs/Prefs.hpp"
#include "game/characters/Stickman.hpp"
#include "game/characters/StickmanFindPath.hpp"
#include "engine/path/PathFollower.hpp"
#include "engine/path/GridGraph.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include <cstdlib>
#include "game/level/LevelOutcome.hpp"
#include "game/level/SavePeopleMode.hpp"
#include "game/mechanics/Nail.hpp"
#include "game/mechanics/NailRotate.hpp"
#include "game/templates/LevelTemplates.hpp"
#include "game/characters/Enemy.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/templates/LevelPieces.hpp"
#include "game/ui/LevelFlow.hpp"
#include "game/replay/ReplayRunner.hpp"

using namespace velmora;

struct Shot { float px, py, angle, len, t = -1; };

std::vector<float> Range(const std::string& s) {
    float a, b, d;
    if (std::sscanf(s.c_str(), "%f:%f:%f", &a, &b, &d) == 3) {
        std::vector<float> v;
        for (float x = a; x <= b + 1e-4f; x += d) v.push_back(x);
        return v;
    }
    return {std::stof(s)};
}

std::vector<Shot> ParseShots(const std::string& s) {
    std::vector<Shot> shots;
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, ';')) {
        Shot shot;
        if (std::sscanf(item.c_str(), "%f,%f,%f,%f@%f", &shot.px, &shot.py, &shot.angle, &shot.len, &shot.t) >= 4) shots.push_back(shot);
    }
    return shots;
}

struct Timed { float t; PointerEvent::Type type; Vector2 p; };

// Pushes the inputs in the tween phase, as the replay driver does.
class ToolDriver final : public EngineSystem {
public:
    std::vector<Timed> inputs;
    std::size_t next = 0;
    void UpdateTweens() override {
        LevelReport* report = LevelReport::Find();
        if (!report) return;
        const float now = report->levelTime();
        while (next < inputs.size() && inputs[next].t <= now + 1e-4f) {
            PointerEvent e;
            e.type = inputs[next].type;
            e.position = inputs[next].p;
            Input::PushPointer(e);
            ++next;
        }
    }
};

std::vector<Timed> Schedule(const std::vector<Shot>& shots) {
    std::vector<Timed> out;
    float t = 0.5f;
    for (const Shot& s : shots) {
        if (s.t >= 0) t = s.t;
        const float rad = s.angle * Mathf::Deg2Rad;
        const Vector2 press{s.px, 1080 - s.py};
        const Vector2 q = press - Vector2{std::cos(rad), std::sin(rad)} * s.len;
        out.push_back({t, PointerEvent::Type::Down, press});
        for (int i = 1; i <= 3; ++i) out.push_back({t + 0.05f * i, PointerEvent::Type::Move, press + (q - press) * (i / 3.0f)});
        out.push_back({t + 0.3f, PointerEvent::Type::Up, q});
        t += 2.0f;
    }
    return out;
}

int main(int argc, char** argv) {
    if (argc < 6) { std::cerr << "usage\n"; return 2; }
    const std::string level = argv[1];
    const float settle = std::stof(argv[2]);
    const std::vector<Shot> prior = ParseShots(argv[3]);
    float px, py;
    std::sscanf(argv[4], "%f,%f", &px, &py);
    const auto angles = Range(argv[5]);
    const auto lens = argc > 6 ? Range(argv[6]) : std::vector<float>{220};

    Log::SetQuiet(true);
    Engine engine;
    PlatformOptions platform;
    platform.headless = true;
    platform.skipUnseenFrames = true;
    InstallPlatform(engine, platform);
    ToolDriver& driver = engine.AddSystem<ToolDriver>();
    RegisterGameScenes(engine.scenes());
    // The level file says which mode, and so which scene, it plays in.
    const LevelLoadResult parsed = LevelLoader::LoadFile(level, LevelPieceTable());
    if (!parsed) {
        std::cerr << parsed.error << "\n";
        return 2;
    }
    const PlayerData::MODE_GAME mode = parsed.level->mode;
    const std::string sceneName(LevelFlow::GameplaySceneOf(mode));

    for (float angle : angles) {
        for (float len : lens) {
            // As a replay starts: the ad question answered, so no card takes the pointer.
            ReplayFile start;
            start.levelFile = level;
            start.mode = mode;
            start.seed = std::getenv("SEED") ? std::stoul(std::getenv("SEED")) : 1;
            ReplayRunner::StartUnattended(start);
            std::vector<Shot> shots = prior;
            shots.push_back({px, py, angle, len, std::getenv("SHOT_T") ? std::stof(std::getenv("SHOT_T")) : -1.0f});
            auto inputs = Schedule(shots);
            if (const char* path = std::getenv("REPLAY")) {
                std::string error;
                auto replay = ReplayFile::Load(path, error);
                inputs.clear();
                Vector2 last;
                for (const auto& in : replay->inputs) {
                    if (in.kind != ReplayInput::Kind::Up) last = {in.point.x, 1080 - in.point.y};
                    inputs.push_back({in.t, in.kind == ReplayInput::Kind::Down ? PointerEvent::Type::Down : in.kind == ReplayInput::Kind::Drag ? PointerEvent::Type::Move : PointerEvent::Type::Up, last});
                }
            }
            engine.scenes().LoadSceneNow(sceneName);
            driver.inputs = inputs;
            driver.next = 0;
            float end = 0.5f + 2.0f * (shots.size() - 1) + 0.3f + settle;
            if (!inputs.empty()) end = inputs.back().t + settle;
            LevelReport* report = nullptr;
            std::map<std::string, int> hits;
            for (int frame = 0; frame < 60 * 200; ++frame) {
                engine.Step();
                if (!report) {
                    report = LevelReport::Find();
                    if (report) {
                        hits.clear();
                        for (Nail* n : Scene::FindObjectsOfType<Nail>(true)) {
                            const std::string name = n->gameObject().name();
                            n->OnReadyFindPath.Subscribe([name, &hits] { hits[name]++; });
                        }
                    }
                }
                if (!report) continue;
                const float now = report->levelTime();

                if (std::getenv("DEBUG_HERO") && frame % 30 == 0) {
                    if (Stickman* hero = Scene::FindObjectOfType<Stickman>()) {
                        auto* f = hero->GetComponent<PathFollower>();
                        auto* fp = hero->GetComponent<StickmanFindPath>();
                        auto* rb = hero->GetComponent<Rigidbody2D>();
                        std::printf("t=%.2f pos=(%.2f,%.2f) v=(%.2f,%.2f) follow=%d path=%zu wp=%zu start=%d astar=%d map=%d grav=%.1f\n", now,
                            hero->transform().position().x, hero->transform().position().y, rb ? rb->velocity().x : 0.f, rb ? rb->velocity().y : 0.f,
                            f ? f->enabled() : -1, f ? f->path().size() : 0, f ? f->currentWaypoint() : 0, fp ? fp->isStartMoving : -1, fp ? fp->isSetAstar : -1, fp ? fp->isMap : -1, rb ? rb->gravityScale() : 0.f);
                        if (f && std::getenv("DEBUG_PATH") && f->hasPath()) {
                            for (const auto& w : f->path().waypoints) std::printf("  (%.1f,%.1f %s)", w.position.x, w.position.y, ToString(w.move));
                            std::printf("\n");
                        }
                    }
                }
                if (now >= end) break;
                if (report->levelOutcome().ended() && now >= report->levelOutcome().time + 0.1f && driver.next >= inputs.size()) break;
            }
            std::printf("angle %6.1f len %5.0f:", angle, len);
            for (const auto& [name, count] : hits) {
                if (count == 1) std::printf(" %s", name.c_str()); else std::printf(" %s*%d", name.c_str(), count);
            }
            for (NailRotate* n : Scene::FindObjectsOfType<NailRotate>(true)) {
                if (n->isRotated || n->isRotating || n->state != Nail::State::StartToTarget) std::printf(" %s", n->gameObject().name().c_str());
            }
            int monsters = 0;
            for (Enemy* monster : Scene::FindObjectsOfType<Enemy>()) monsters += monster->GetAlive() ? 1 : 0;
            if (mode == PlayerData::MODE_GAME::KILL_ENEMY) std::printf(" | monsters alive %d", monsters);
            if (report) {
                const auto& o = report->levelOutcome();
                std::printf(" | %s %s t=%.1f arrows=%d", o.kindName(), o.reason.c_str(), o.time, report->arrowsLeft());
            }
            std::printf("\n");
            std::fflush(stdout);
        }
    }
    return 0;
}
