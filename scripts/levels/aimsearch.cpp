// Level tool: plays a level with fixed earlier shots and a grid of candidate last shots, each
// from a fresh start, and prints which pins each candidate moved and how the level ended; then
// the bands of aims that end as wanted, the widest one, and (with --out) a replay of its middle.
// The search itself is the game's (game/replay/AimSearch); this is its command line.
//
//   aimsearch LEVEL.json SETTLE "px,py,angle,len[@t];..." px,py a0:a1:da [l0:l1:dl] [options]
//   aimsearch LEVEL.json SETTLE --replay REPLAY.json [options]
//
// Options (data/levels/README.md, "Checking and solving a level"):
//   --expect E        the ending searched for (default win; e.g. lose:lava)
//   --seed N          the seed of every play (default 1)
//   --seeds N         play every candidate with the seeds 1 to N; a band only where every seed wins
//   --facings F       kill_enemy: drawn (by the seed, default), all (every combination of the
//                     monsters' facings; a band only where every one wins) or L/R per monster
//   --shot-time T     when the last shot's finger presses (default: 2 s after the shot before)
//   --replay FILE     play that replay's inputs once instead of a grid
//   --trace-hero      print the hero's place, speed and walk state twice a second
//   --trace-path      with it, the waypoints of his path
//   --out FILE        write a replay of the widest band's middle and play it back
//   --note TEXT, --max-seconds S   that replay's note and time limit
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Core.hpp"
#include "engine/core/Paths.hpp"
#include "engine/path/PathFollower.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/characters/Stickman.hpp"
#include "game/characters/StickmanFindPath.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/replay/AimSearch.hpp"
#include "game/replay/ReplayRunner.hpp"
#include "game/templates/LevelPieces.hpp"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: aimsearch LEVEL.json SETTLE \"px,py,angle,len[@t];...\" px,py a0:a1:da [l0:l1:dl] [options]\n"
    "       aimsearch LEVEL.json SETTLE --replay REPLAY.json [options]\n"
    "options: --expect win|lose:REASON  --seed N  --seeds N  --facings drawn|all|LR..  --shot-time T\n"
    "         --trace-hero  --trace-path  --out REPLAY.json  --note TEXT  --max-seconds S\n";

// A bad command line: the message names the argument.
struct BadArgument : std::runtime_error {
    using std::runtime_error::runtime_error;
};

float Number(const std::string& text, const std::string& what) {
    try {
        std::size_t used = 0;
        const float value = std::stof(text, &used);
        if (used == text.size() && std::isfinite(value)) return value;
    } catch (const std::exception&) {
    }
    throw BadArgument(what + ": expected a number, not \"" + text + "\"");
}

std::uint64_t Count(const std::string& text, const std::string& what) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9) {
        throw BadArgument(what + ": expected a whole number, not \"" + text + "\"");
    }
    return std::stoull(text);
}

std::vector<float> Range(const std::string& s, const std::string& what) {
    if (s.find(':') == std::string::npos) return {Number(s, what)};
    float a, b, d;
    if (std::sscanf(s.c_str(), "%f:%f:%f", &a, &b, &d) != 3 || !(d > 0) || b < a || (b - a) / d > 100000) {
        throw BadArgument(what + ": expected FROM:TO:STEP with a step above 0, not \"" + s + "\"");
    }
    std::vector<float> v;
    for (int i = 0; a + d * static_cast<float>(i) <= b + 1e-4f; ++i) v.push_back(a + d * static_cast<float>(i));
    return v;
}

std::vector<AimShot> ParseShots(const std::string& s) {
    std::vector<AimShot> shots;
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, ';')) {
        AimShot shot;
        if (std::sscanf(item.c_str(), "%f,%f,%f,%f@%f", &shot.press.x, &shot.press.y, &shot.angle, &shot.length, &shot.t) < 4) {
            throw BadArgument("SHOTS: expected \"px,py,angle,len[@t]\", not \"" + item + "\"");
        }
        shots.push_back(shot);
    }
    return shots;
}

// Takes "--name value" out of the arguments.
std::optional<std::string> TakeFlag(std::vector<std::string>& args, const char* name) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != name) continue;
        if (i + 1 >= args.size()) throw BadArgument(std::string(name) + ": needs a value");
        std::string value = args[i + 1];
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        return value;
    }
    return std::nullopt;
}

bool TakeSwitch(std::vector<std::string>& args, const char* name) {
    const auto found = std::find(args.begin(), args.end(), name);
    if (found == args.end()) return false;
    args.erase(found);
    return true;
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

// The hero as he walks, twice a second of play: why he did not reach the goal.
std::function<void(float)> HeroTrace(bool withPath) {
    auto frame = std::make_shared<int>(0);
    return [frame, withPath](float now) {
        if ((*frame)++ % 30 != 0) return;
        Stickman* hero = Scene::FindObjectOfType<Stickman>();
        if (!hero) return;
        auto* f = hero->GetComponent<PathFollower>();
        auto* fp = hero->GetComponent<StickmanFindPath>();
        auto* rb = hero->GetComponent<Rigidbody2D>();
        std::printf("  t=%.2f pos=(%.2f,%.2f) v=(%.2f,%.2f) follow=%d path=%zu wp=%zu start=%d astar=%d map=%d grav=%.1f\n", now,
                    hero->transform().position().x, hero->transform().position().y, rb ? rb->velocity().x : 0.f, rb ? rb->velocity().y : 0.f,
                    f ? f->enabled() : -1, f ? f->path().size() : 0, f ? f->currentWaypoint() : 0, fp ? fp->isStartMoving : -1,
                    fp ? fp->isSetAstar : -1, fp ? fp->isMap : -1, rb ? rb->gravityScale() : 0.f);
        if (withPath && f && f->hasPath()) {
            std::printf("   ");
            for (const auto& w : f->path().waypoints) std::printf(" (%.1f,%.1f %s)", w.position.x, w.position.y, ToString(w.move));
            std::printf("\n");
        }
    };
}

void PrintPlay(const char* head, const PlayedShots& played, bool monsters) {
    std::printf("%s:%s%s", head, played.pinsMoved.empty() ? "" : " ", played.PinsText().c_str());
    if (monsters) std::printf(" | monsters alive %d", played.monstersAlive);
    if (!played.levelOpened) {
        std::printf(" | the level did not open\n");
    } else {
        std::printf(" | %s %s t=%.1f arrows=%d\n", played.outcome.kindName(), played.outcome.reason.c_str(), played.outcome.time, played.arrowsLeft);
    }
}

int Search(std::vector<std::string> args) {
    const std::string expect = TakeFlag(args, "--expect").value_or("win");
    const std::optional<std::string> out = TakeFlag(args, "--out");
    const std::optional<std::string> note = TakeFlag(args, "--note");
    const std::optional<std::string> maxSecondsText = TakeFlag(args, "--max-seconds");
    const std::optional<std::string> seedText = TakeFlag(args, "--seed");
    const std::optional<std::string> seedsText = TakeFlag(args, "--seeds");
    const std::string facingsText = TakeFlag(args, "--facings").value_or("drawn");
    const std::optional<std::string> shotTimeText = TakeFlag(args, "--shot-time");
    const std::optional<std::string> replayPath = TakeFlag(args, "--replay");
    const bool tracePath = TakeSwitch(args, "--trace-path");
    const bool traceHero = TakeSwitch(args, "--trace-hero") || tracePath;
    for (const std::string& arg : args) {
        if (arg.rfind("--", 0) == 0) throw BadArgument(arg + ": no such option");
    }
    if (args.size() < (replayPath ? 2u : 5u)) {
        std::cerr << kUsage;
        return 2;
    }
    if (seedText && seedsText) throw BadArgument("--seed and --seeds: give one of them");

    const fs::path level = args[0];
    const float settle = Number(args[1], "SETTLE");
    const LevelLoadResult parsed = LevelLoader::LoadFile(level, LevelPieceTable());
    if (!parsed) {
        std::cerr << parsed.error << "\n";
        return 2;
    }
    for (const std::string& warning : parsed.level->warnings) std::cerr << "warning: " << warning << "\n";
    const int monsters = MonsterCount(*parsed.level);
    const bool killEnemy = parsed.level->mode == PlayerData::MODE_GAME::KILL_ENEMY;

    std::vector<std::uint64_t> seeds{seedText ? Count(*seedText, "--seed") : 1};
    if (seedsText) {
        const std::uint64_t n = Count(*seedsText, "--seeds");
        if (n < 1) throw BadArgument("--seeds: at least 1");
        seeds.clear();
        for (std::uint64_t seed = 1; seed <= n; ++seed) seeds.push_back(seed);
    }
    std::string error;
    const std::optional<FacingChoice> facings = FacingChoice::Parse(facingsText, monsters, error);
    if (!facings) throw BadArgument(error);
    if (facings->kind != FacingChoice::Kind::Drawn && !killEnemy) throw BadArgument("--facings: only a kill_enemy level has monsters");

    AimSearch::Setup setup;
    setup.levelFile = level;
    setup.mode = parsed.level->mode;
    setup.settle = settle;
    setup.expect = expect;
    setup.variants = PlayVariants(seeds, *facings, monsters);
    if (traceHero) setup.watch = HeroTrace(tracePath);

    if (replayPath) {
        // One play of the recorded inputs per variant, for the traces and the pins it moved.
        const std::optional<ReplayFile> replay = ReplayFile::Load(*replayPath, error);
        if (!replay) {
            std::cerr << error << "\n";
            return 2;
        }
        bool allWanted = true;
        for (const PlayVariant& variant : setup.variants) {
            const PlayedShots played = PlayShots({level, setup.mode, variant, replay->inputs, settle, setup.watch});
            PrintPlay(variant.Name(monsters).c_str(), played, killEnemy);
            allWanted = allWanted && played.levelOpened && OutcomeMatches(played.outcome, expect);
        }
        return allWanted ? 0 : 1;
    }

    const std::vector<AimShot> prior = ParseShots(args[2]);
    float px = 0, py = 0;
    if (std::sscanf(args[3].c_str(), "%f,%f", &px, &py) != 2) throw BadArgument("PRESS: expected px,py, not \"" + args[3] + "\"");
    const std::vector<float> angles = Range(args[4], "ANGLES");
    const std::vector<float> lengths = args.size() > 5 ? Range(args[5], "LENGTHS") : std::vector<float>{220};
    const float shotTime = shotTimeText ? Number(*shotTimeText, "--shot-time") : -1;
    const auto shotsWith = [&](float angle, float length) {
        std::vector<AimShot> shots = prior;
        shots.push_back({{px, py}, angle, length, shotTime});
        return shots;
    };
    setup.inputsOf = [&](float angle, float length) { return ShotInputs(shotsWith(angle, length)); };
    setup.onCandidate = [&](const AimCandidate& c) {
        char aim[48];
        std::snprintf(aim, sizeof aim, "angle %6.1f len %5.0f", c.angle, c.length);
        std::string head = aim;
        if (setup.variants.size() > 1) {
            head += c.wanted ? " (every one of " + std::to_string(setup.variants.size()) + " plays)"
                             : " (misses with " + setup.variants[c.missedVariant].Name(monsters) + ")";
        }
        PrintPlay(head.c_str(), c.plays.back(), killEnemy);
        std::fflush(stdout);
    };
    const std::vector<AimCandidate> tried = AimSearch::Run(setup, angles, lengths);

    const std::vector<AimBand> bands = AimSearch::Bands(tried, angles, lengths);
    std::printf("\naims that end \"%s\"%s:%s\n", expect.c_str(),
                setup.variants.size() > 1 ? (" in every one of " + std::to_string(setup.variants.size()) + " plays").c_str() : "",
                bands.empty() ? " none" : "");
    for (const AimBand& band : bands) {
        std::printf("  len %5.0f: angle %6.1f..%6.1f  (%d aim%s, %.1f deg, %.0f px at the finger)\n", band.length, band.first, band.last,
                    band.aims, band.aims == 1 ? "" : "s", band.Degrees(), band.Pixels());
    }
    const AimBand* widest = AimSearch::Widest(bands);
    if (!widest) return 1;
    const float step = angles.size() > 1 ? angles[1] - angles[0] : 0;
    std::printf("widest: angle %.1f len %.0f, the middle of a band %.1f deg wide (%.0f px at the finger)\n", widest->Middle(), widest->length,
                widest->Degrees(), widest->Pixels());
    if (widest->Fragile()) {
        std::printf("FRAGILE: even the widest band is under %.0f px at the finger%s: a level fault to look at (move a pin, widen a gap)\n",
                    kFragileBandPixels, step > 0 ? " at this step" : "");
    }
    if (!out) return 0;

    std::optional<float> maxSeconds;
    if (maxSecondsText) maxSeconds = Number(*maxSecondsText, "--max-seconds");
    char found[160];
    std::snprintf(found, sizeof found, "aimsearch: the middle of a %.1f deg band (%.0f px at the finger)", widest->Degrees(), widest->Pixels());
    const std::vector<ReplayInput> inputs = ShotInputs(shotsWith(widest->Middle(), widest->length));
    if (!WriteReplay(*out, level, seeds.front(), note.value_or(found), inputs, expect, maxSeconds)) {
        std::printf("cannot write %s\n", out->c_str());
        return 1;
    }

    // The file, played as the tests and the program play it: with each seed and facing searched.
    const auto written = ReplayFile::Load(*out, error);
    if (!written) {
        std::printf("wrote %s, but it does not read back: %s\n", out->c_str(), error.c_str());
        return 1;
    }
    bool allMatch = true;
    for (const PlayVariant& variant : setup.variants) {
        ReplayFile run = *written;
        run.seed = variant.seed;
        run.facings = variant.facings;
        const ReplayResult played = ReplayRunner::Play(run);
        if (!played.matches || setup.variants.size() == 1) {
            std::printf("wrote %s: %s%s%s %s\n", out->c_str(), played.matches ? "plays as expected," : "MISSES when replayed",
                        setup.variants.size() > 1 ? " with " : "", setup.variants.size() > 1 ? variant.Name(monsters).c_str() : "",
                        played.ToJsonLine().c_str());
        }
        allMatch = allMatch && played.matches;
    }
    if (allMatch && setup.variants.size() > 1) {
        std::printf("wrote %s: plays as expected, in every one of %zu plays\n", out->c_str(), setup.variants.size());
    }
    return allMatch ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Log::SetQuiet(true);
    try {
        return Search(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const BadArgument& bad) {
        std::cerr << "aimsearch: " << bad.what() << "\n" << kUsage;
        return 2;
    }
}
