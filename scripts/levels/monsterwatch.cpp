// Dev tool: plays a replay and prints every monster four times a second of play: its place,
// its real motion (a monster walks by moving its transform, so its body's velocity says
// nothing of it: the motion is the change of place since the last line, per second and per
// frame), its walking direction, its facing, alive, stopped.
// monsterwatch REPLAY [SEED] [--seed N] [--facings drawn|LR..]
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Core.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Platform.hpp"
#include "game/characters/Enemy.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/level/LevelOutcome.hpp"
#include "game/replay/AimSearch.hpp"
#include "game/replay/ReplayRunner.hpp"
#include "game/templates/LevelPieces.hpp"
#include "game/templates/LevelTemplates.hpp"

using namespace velmora;

namespace {

// Sets how often a line is printed and also divides the distance moved in the per-frame figure, so
// both follow a change here.
constexpr int kFramesPerLine = 15;

// Hooks into each engine step through `UpdateTweens`. The first step that finds a `LevelReport`
// only records places; later steps print on every 15th frame and record again, so each line is
// measured against the line before it.
class Watch final : public EngineSystem {
public:
    void UpdateTweens() override {
        ++frame_;
        LevelReport* report = LevelReport::Find();
        // Until the level has its report there is no level time to print, though `frame_` goes on
        // counting.
        if (!report) return;
        const float now = report->levelTime();
        const std::vector<Enemy*> monsters = Scene::FindObjectsOfType<Enemy>();
        if (!started_) {
            started_ = true;
            Remember(monsters, now);
            return;
        }
        if (frame_ % kFramesPerLine) return;
        const float dt = now - lastTime_;
        std::printf("t=%.2f", now);
        for (std::size_t i = 0; i < monsters.size(); ++i) {
            const Enemy* e = monsters[i];
            const Vector2 at = e->transform().position().xy();
            // Places are paired by index, which relies on the search returning the monsters in the
            // same order each time. An index beyond the last list shows no motion instead of a
            // jump from the origin.
            const Vector2 moved = i < lastPlaces_.size() ? at - lastPlaces_[i] : Vector2{};
            // If level time has not advanced since the last record, the speed prints as zero and
            // the division is avoided.
            const Vector2 velocity = dt > 0 ? moved * (1 / dt) : Vector2{};
            const float perFrame = moved.magnitude() / kFramesPerLine;
            // Facing is read from the sign of the x scale: positive prints L, zero or negative
            // prints R.
            std::printf(" | (%.1f,%.1f) moves (%.2f,%.2f)/s %.3f/frame dir=%.0f facing=%s alive=%d stop=%d", at.x, at.y, velocity.x, velocity.y,
                        perFrame, e->direct.x, e->transform().localScale().x > 0 ? "L" : "R", e->isAlive, e->isStopAtOnce);
        }
        std::printf("\n");
        Remember(monsters, now);
    }

private:
    // Places and time are replaced together, so the next distance and its `dt` span the same
    // interval.
    void Remember(const std::vector<Enemy*>& monsters, float now) {
        lastPlaces_.clear();
        for (const Enemy* e : monsters) lastPlaces_.push_back(e->transform().position().xy());
        lastTime_ = now;
    }

    int frame_ = 0;
    bool started_ = false;
    float lastTime_ = 0;
    std::vector<Vector2> lastPlaces_;
};

int MonstersOf(const ReplayFile& replay) {
    // A level file named in the replay wins; mode and number are used only when there is none.
    const auto file = replay.levelFile.empty() ? LevelTemplates::FileOf(replay.mode, replay.levelNumber) : replay.levelFile;
    const LevelLoadResult level = LevelLoader::LoadFile(file, LevelPieceTable());
    return level ? MonsterCount(*level.level) : 0;
}

// Digits only, since `std::stoull` would also accept a minus sign or trailing text. Eighteen
// digits stay below the 64-bit limit, so the conversion cannot throw for being out of range.
bool WholeNumber(const std::string& text) {
    return !text.empty() && text.size() <= 18 && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
    Log::SetQuiet(true);
    const char* usage = "usage: monsterwatch REPLAY [SEED] [--seed N] [--facings drawn|LR..]\n";
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string seedText, facingsText = "drawn";
    std::vector<std::string> positional;
    // Flags may stand before, between or after the positional arguments, and a repeated flag keeps
    // its last value. An unknown flag lands among the positionals.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--seed" || args[i] == "--facings") {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "monsterwatch: %s needs a value\n%s", args[i].c_str(), usage);
                return 2;
            }
            (args[i] == "--seed" ? seedText : facingsText) = args[i + 1];
            ++i;
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.empty() || positional.size() > 2) {
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    // A positional seed beats the flag: `r.json 5 --seed 7` plays seed 5.
    if (positional.size() == 2) seedText = positional[1];
    std::string error;
    auto replay = ReplayFile::Load(positional[0], error);
    if (!replay) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    // With no seed given, the one loaded with the replay stays in force.
    if (!seedText.empty()) {
        if (!WholeNumber(seedText)) {
            std::fprintf(stderr, "monsterwatch: the seed: expected a whole number, not \"%s\"\n", seedText.c_str());
            return 2;
        }
        replay->seed = std::stoull(seedText);
    }
    const auto facings = FacingChoice::Parse(facingsText, MonstersOf(*replay), error);
    // `All` parses well but stands for several plays, and this tool runs one engine once. The
    // message is therefore chosen by whether parsing failed or the choice was merely too wide.
    if (!facings || facings->kind == FacingChoice::Kind::All) {
        std::fprintf(stderr, "monsterwatch: %s\n", facings ? "--facings: one play at a time: drawn or one letter per monster" : error.c_str());
        return 2;
    }
    if (facings->kind == FacingChoice::Kind::Fixed) replay->facings = facings->facesRight;

    Engine engine;
    ReplayRunner::InstallUnattended(engine);
    // Added before the scene loads, so the watch is already in place for the first step.
    engine.AddSystem<Watch>();
    std::string scene = ReplayRunner::Prepare(engine, *replay);
    engine.scenes().LoadSceneNow(scene);
    // At most 1800 steps, 30 seconds of play at 60 steps a second, so a replay that never asks to
    // quit still ends.
    for (int i = 0; i < 60 * 30 && !engine.quitRequested(); ++i) engine.Step();
    return ReplayRunner::exitCode();
}
