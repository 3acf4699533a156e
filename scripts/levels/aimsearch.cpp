// Level tool: plays a level with fixed earlier shots and a grid of candidate last shots,
// reporting which pins each candidate moved and how the level ended; then the bands of aims
// that end as wanted, the widest one, and (with --out) a replay of the middle of that band.
//
//   aimsearch LEVEL.json SETTLE "px,py,angle,len[@t];..." px,py a0:a1:da [l0:l1:dl]
//             [--expect win|lose:REASON] [--out REPLAY.json] [--note TEXT] [--max-seconds S]
//
// SETTLE: seconds the level runs after the last release. A shot is a press at canvas pixel
// (px, py) (1920 x 1080, y down) and a drag of `len` pixels; `angle` is the way the arrow
// goes (0 towards +x, 90 straight up). Shots come 2 s apart from 0.5 s on, or at `@t`.
// Environment: SEED (default 1), SHOT_T (the time of the last shot), REPLAY (play that
// file's inputs instead), DEBUG_HERO, DEBUG_PATH (print the hero's state as he walks).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Core.hpp"
#include "engine/core/Paths.hpp"
#include "engine/path/GridGraph.hpp"
#include "engine/path/PathFollower.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/services/PlatformServices.hpp"
#include "game/characters/Enemy.hpp"
#include "game/characters/Stickman.hpp"
#include "game/characters/StickmanFindPath.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/level/LevelOutcome.hpp"
#include "game/mechanics/Nail.hpp"
#include "game/mechanics/NailRotate.hpp"
#include "game/replay/ReplayRunner.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/templates/LevelPieces.hpp"
#include "game/ui/LevelFlow.hpp"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

constexpr float kCanvasHeight = 1080;
// A band narrower than this at the finger needs a steadier hand than a player has.
constexpr float kFragileBandPixels = 10;

struct Shot { float px, py, angle, len, t = -1; };

std::vector<float> Range(const std::string& s) {
    float a, b, d;
    if (std::sscanf(s.c_str(), "%f:%f:%f", &a, &b, &d) == 3 && d > 0) {
        std::vector<float> v;
        for (int i = 0; a + d * static_cast<float>(i) <= b + 1e-4f; ++i) v.push_back(a + d * static_cast<float>(i));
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

float Round(float v, float step) { return std::round(v / step) * step; }

// The inputs of the shots, as a replay file holds them (and as mkreplay.py writes them): a
// press, three drags 0.05 s apart and the release 0.3 s after the press.
std::vector<ReplayInput> Schedule(const std::vector<Shot>& shots) {
    std::vector<ReplayInput> out;
    float t = 0.5f;
    for (const Shot& s : shots) {
        if (s.t >= 0) t = s.t;
        const float rad = s.angle * Mathf::Deg2Rad;
        const Vector2 press{std::round(s.px), std::round(s.py)};
        const Vector2 finger{s.px - std::cos(rad) * s.len, s.py + std::sin(rad) * s.len};
        out.push_back({Round(t, 0.01f), ReplayInput::Kind::Down, press});
        for (int i = 1; i <= 3; ++i) {
            const Vector2 at = Vector2{s.px, s.py} + (finger - Vector2{s.px, s.py}) * (static_cast<float>(i) / 3);
            out.push_back({Round(t + 0.05f * static_cast<float>(i), 0.01f), ReplayInput::Kind::Drag, {Round(at.x, 0.1f), Round(at.y, 0.1f)}});
        }
        out.push_back({Round(t + 0.3f, 0.01f), ReplayInput::Kind::Up, {}});
        t += 2.0f;
    }
    return out;
}

// Pushes the inputs in the tween phase, as the replay driver does.
class ToolDriver final : public EngineSystem {
public:
    std::vector<ReplayInput> inputs;
    std::size_t next = 0;
    Vector2 pointer{};
    void UpdateTweens() override {
        LevelReport* report = LevelReport::Find();
        if (!report) return;
        const float now = report->levelTime();
        while (next < inputs.size() && inputs[next].t <= now + 1e-4f) {
            const ReplayInput& in = inputs[next++];
            PointerEvent e;
            if (in.kind != ReplayInput::Kind::Up) pointer = {in.point.x, kCanvasHeight - in.point.y};
            e.position = pointer;
            e.type = in.kind == ReplayInput::Kind::Down ? PointerEvent::Type::Down
                     : in.kind == ReplayInput::Kind::Drag ? PointerEvent::Type::Move
                                                          : PointerEvent::Type::Up;
            Input::PushPointer(e);
        }
    }
};

struct Tried {
    float angle, len;
    LevelOutcome outcome;
    bool wanted;
};

struct Band {
    float len = 0;
    float first = 0, last = 0;
    int aims = 0;
    float Degrees() const { return last - first; }
    // How far the finger may stray across the band, at the end of a drag of `len` pixels.
    float Pixels() const { return len * Degrees() * Mathf::Deg2Rad; }
    float Middle() const { return (first + last) / 2; }
};

// Runs of neighbouring angles (at one drag length) that all end as wanted.
std::vector<Band> Bands(const std::vector<Tried>& tried, const std::vector<float>& angles, const std::vector<float>& lens) {
    std::vector<Band> bands;
    for (float len : lens) {
        std::optional<Band> open;
        for (float angle : angles) {
            const auto found = std::find_if(tried.begin(), tried.end(), [&](const Tried& t) { return t.angle == angle && t.len == len; });
            if (found != tried.end() && found->wanted) {
                if (!open) open = Band{len, angle, angle, 0};
                open->last = angle;
                ++open->aims;
            } else if (open) {
                bands.push_back(*open);
                open.reset();
            }
        }
        if (open) bands.push_back(*open);
    }
    return bands;
}

// "save_people/03" for a shipped level, so the replay names it as the shipped replays do.
std::optional<std::string> ShippedName(const fs::path& level) {
    std::error_code error;
    const fs::path levels = fs::weakly_canonical(Paths::GameDataDir() / "levels", error);
    const fs::path file = fs::weakly_canonical(level, error);
    if (file.parent_path().parent_path() != levels) return std::nullopt;
    return file.parent_path().filename().string() + "/" + file.stem().string();
}

bool WriteReplay(const fs::path& out, const fs::path& level, std::uint64_t seed, const std::string& note,
                 const std::vector<ReplayInput>& inputs, const std::string& expect, std::optional<float> maxSeconds) {
    using nlohmann::json;
    std::ofstream file(out);
    if (!file) return false;
    file << "{\n  \"version\": 1,\n";
    if (const auto shipped = ShippedName(level)) {
        file << "  \"level\": " << json(*shipped).dump() << ",\n";
    } else {
        // Relative to the replay's own folder, as the replay player reads it.
        std::error_code error;
        const fs::path relative = fs::relative(fs::absolute(level), fs::absolute(out).parent_path(), error);
        file << "  \"level_file\": " << json((relative.empty() ? fs::absolute(level) : relative).generic_string()).dump() << ",\n";
    }
    file << "  \"seed\": " << seed << ",\n  \"note\": " << json(note).dump() << ",\n  \"inputs\": [\n";
    const auto tenths = [](float v) { return std::round(static_cast<double>(v) * 10) / 10; };
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        nlohmann::ordered_json entry;
        entry["t"] = std::round(static_cast<double>(inputs[i].t) * 100) / 100;
        if (inputs[i].kind == ReplayInput::Kind::Up) {
            entry["up"] = true;
        } else {
            entry[inputs[i].kind == ReplayInput::Kind::Down ? "down" : "drag"] = {tenths(inputs[i].point.x), tenths(inputs[i].point.y)};
        }
        file << "    " << entry.dump() << (i + 1 < inputs.size() ? ",\n" : "\n");
    }
    file << "  ],\n  \"expect\": " << json(expect).dump();
    if (maxSeconds) file << ",\n  \"max_seconds\": " << *maxSeconds;
    file << "\n}\n";
    return static_cast<bool>(file);
}

// Takes "--name value" out of the arguments.
std::optional<std::string> TakeFlag(std::vector<std::string>& args, const char* name) {
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == name) {
            std::string value = args[i + 1];
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string expect = TakeFlag(args, "--expect").value_or("win");
    const std::optional<std::string> out = TakeFlag(args, "--out");
    const std::optional<std::string> note = TakeFlag(args, "--note");
    const std::optional<std::string> maxSecondsText = TakeFlag(args, "--max-seconds");
    if (args.size() < 5) {
        std::cerr << "usage: aimsearch LEVEL.json SETTLE \"px,py,angle,len[@t];...\" px,py a0:a1:da [l0:l1:dl]"
                     " [--expect win|lose:REASON] [--out REPLAY.json] [--note TEXT] [--max-seconds S]\n";
        return 2;
    }
    const fs::path level = args[0];
    const float settle = std::stof(args[1]);
    const std::vector<Shot> prior = ParseShots(args[2]);
    float px = 0, py = 0;
    std::sscanf(args[3].c_str(), "%f,%f", &px, &py);
    const auto angles = Range(args[4]);
    const auto lens = args.size() > 5 ? Range(args[5]) : std::vector<float>{220};
    const std::uint64_t seed = std::getenv("SEED") ? std::stoull(std::getenv("SEED")) : 1;

    Log::SetQuiet(true);
    const LevelLoadResult parsed = LevelLoader::LoadFile(level, LevelPieceTable());
    if (!parsed) {
        std::cerr << parsed.error << "\n";
        return 2;
    }
    for (const std::string& warning : parsed.level->warnings) std::cerr << "warning: " << warning << "\n";
    // The level file says which mode, and so which scene, it plays in.
    const PlayerData::MODE_GAME mode = parsed.level->mode;
    const std::string sceneName(LevelFlow::GameplaySceneOf(mode));

    std::vector<Tried> tried;
    {  // one engine for the whole search; the written replay is played in an engine of its own
        Engine engine;
        ReplayRunner::InstallUnattended(engine);
        ToolDriver& driver = engine.AddSystem<ToolDriver>();
        for (float angle : angles) {
            for (float len : lens) {
                // As a replay starts: the ad question answered, so no card takes the pointer.
                ReplayFile start;
                start.levelFile = level;
                start.mode = mode;
                start.seed = seed;
                ReplayRunner::StartUnattended(start);
                std::vector<Shot> shots = prior;
                shots.push_back({px, py, angle, len, std::getenv("SHOT_T") ? std::stof(std::getenv("SHOT_T")) : -1.0f});
                std::vector<ReplayInput> inputs = Schedule(shots);
                if (const char* path = std::getenv("REPLAY")) {
                    std::string error;
                    auto replay = ReplayFile::Load(path, error);
                    if (!replay) {
                        std::cerr << error << "\n";
                        return 2;
                    }
                    inputs = replay->inputs;
                }
                engine.scenes().LoadSceneNow(sceneName);
                driver.inputs = inputs;
                driver.next = 0;
                const float end = (inputs.empty() ? 0.5f : inputs.back().t) + settle;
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
                LevelOutcome outcome;
                if (report) {
                    outcome = report->levelOutcome();
                    std::printf(" | %s %s t=%.1f arrows=%d", outcome.kindName(), outcome.reason.c_str(), outcome.time, report->arrowsLeft());
                }
                std::printf("\n");
                std::fflush(stdout);
                tried.push_back({angle, len, outcome, report && OutcomeMatches(outcome, expect)});
            }
        }
    }
    PlatformServices::Clear();
    Input::Clear();

    // The bands, the widest of them and what its middle gives.
    const std::vector<Band> bands = Bands(tried, angles, lens);
    std::printf("\naims that end \"%s\":%s\n", expect.c_str(), bands.empty() ? " none" : "");
    const Band* widest = nullptr;
    for (const Band& band : bands) {
        std::printf("  len %5.0f: angle %6.1f..%6.1f  (%d aim%s, %.1f deg, %.0f px at the finger)\n", band.len, band.first, band.last,
                    band.aims, band.aims == 1 ? "" : "s", band.Degrees(), band.Pixels());
        if (!widest || band.Degrees() > widest->Degrees() || (band.Degrees() == widest->Degrees() && band.aims > widest->aims)) widest = &band;
    }
    if (!widest) return 1;
    const float step = angles.size() > 1 ? angles[1] - angles[0] : 0;
    std::printf("widest: angle %.1f len %.0f, the middle of a band %.1f deg wide (%.0f px at the finger)\n", widest->Middle(), widest->len,
                widest->Degrees(), widest->Pixels());
    if (widest->Pixels() < kFragileBandPixels) {
        std::printf("FRAGILE: even the widest band is under %.0f px at the finger%s: a level fault to look at (move a pin, widen a gap)\n",
                    kFragileBandPixels, step > 0 ? " at this step" : "");
    }
    if (!out) return 0;

    std::vector<Shot> shots = prior;
    shots.push_back({px, py, widest->Middle(), widest->len, std::getenv("SHOT_T") ? std::stof(std::getenv("SHOT_T")) : -1.0f});
    std::optional<float> maxSeconds;
    if (maxSecondsText) maxSeconds = std::stof(*maxSecondsText);
    char found[160];
    std::snprintf(found, sizeof found, "aimsearch: the middle of a %.1f deg band (%.0f px at the finger)", widest->Degrees(), widest->Pixels());
    if (!WriteReplay(*out, level, seed, note.value_or(found), Schedule(shots), expect, maxSeconds)) {
        std::printf("cannot write %s\n", out->c_str());
        return 1;
    }

    // The file, played as the tests and the program play it.
    std::string error;
    const auto written = ReplayFile::Load(*out, error);
    if (!written) {
        std::printf("wrote %s, but it does not read back: %s\n", out->c_str(), error.c_str());
        return 1;
    }
    const ReplayResult played = ReplayRunner::Play(*written);
    std::printf("wrote %s: %s %s\n", out->c_str(), played.matches ? "plays as expected," : "MISSES when replayed:", played.ToJsonLine().c_str());
    return played.matches ? 0 : 1;
}
