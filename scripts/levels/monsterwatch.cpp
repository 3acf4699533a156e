// Dev tool: plays a replay and prints every monster four times a second of play (place,
// velocity, walking direction, facing, alive, stopped).
// monsterwatch REPLAY [SEED]
#include <cstdio>
#include "engine/core/Core.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/platform/Platform.hpp"
#include "game/characters/Enemy.hpp"
#include "game/level/LevelOutcome.hpp"
#include "game/replay/ReplayRunner.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/ui/LevelFlow.hpp"
using namespace velmora;
// Prints from inside the engine's own step: main adds this system after InstallUnattended and
// before the scene loads, so it is in place from the first step. It keeps nothing but a call count
// and looks up the level report and the enemies afresh for each line.
class Watch final : public EngineSystem {
public:
    int frame = 0;
    void UpdateTweens() override {
        // Only calls 15, 30, 45 and so on get through, which at 60 steps a second is one line
        // every 0.25 s. Calls made before a level report exists are counted too.
        if (++frame % 15) return;
        LevelReport* r = LevelReport::Find();
        if (!r) return;
        std::printf("t=%.2f", r->levelTime());
        for (Enemy* e : Scene::FindObjectsOfType<Enemy>()) {
            auto* b = e->GetComponent<Rigidbody2D>();
            std::printf(" | (%.1f,%.1f) v=(%.2f,%.2f) dir=%.0f sx=%.0f alive=%d stop=%d", e->transform().position().x, e->transform().position().y,
                        b->velocity().x, b->velocity().y, e->direct.x, e->transform().localScale().x, e->isAlive, e->isStopAtOnce);
        }
        std::printf("\n");
    }
};
int main(int argc, char** argv) {
    Log::SetQuiet(true);
    std::string error;
    if (argc < 2) {
        std::fprintf(stderr, "usage: monsterwatch REPLAY [SEED]\n");
        return 2;
    }
    auto replay = ReplayFile::Load(argv[1], error);
    if (!replay) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    // Replaces the seed from the file, so it has to come before Prepare is given the replay.
    if (argc > 2) replay->seed = std::stoul(argv[2]);
    Engine engine;
    ReplayRunner::InstallUnattended(engine);
    engine.AddSystem<Watch>();
    std::string scene = ReplayRunner::Prepare(engine, *replay);
    engine.scenes().LoadSceneNow(scene);
    // At most 1800 steps, 30 s at 60 a second; a quit request ends it sooner.
    for (int i = 0; i < 60 * 30 && !engine.quitRequested(); ++i) engine.Step();
}
