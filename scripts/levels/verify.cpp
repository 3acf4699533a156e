// Dev tool: plays replay files in-process (as the end-to-end tests do) and prints their lines.
// verify [--seeds N] [--facings drawn|all|LR..] FILE...
//   --seeds N     each file is played with the seeds 1 to N in turn
//   --facings F   kill_enemy: the monsters' facings drawn by the seed (default), every
//                 combination of them (all), or one letter L or R per monster in marker order
// Exit 0 when every play ends as its file expects, 1 when one does not, 2 for a bad argument.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/replay/AimSearch.hpp"
#include "game/replay/ReplayRunner.hpp"
#include "game/templates/LevelPieces.hpp"
#include "game/templates/LevelTemplates.hpp"

using namespace velmora;

namespace {

// The monsters of the replay's level (0 when it cannot be read: the play says why).
int MonstersOf(const ReplayFile& replay) {
    const auto file = replay.levelFile.empty() ? LevelTemplates::FileOf(replay.mode, replay.levelNumber) : replay.levelFile;
    const LevelLoadResult level = LevelLoader::LoadFile(file, LevelPieceTable());
    return level ? MonsterCount(*level.level) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    Log::SetQuiet(true);
    int seeds = 0;
    std::string facingsText = "drawn";
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const bool valued = std::strcmp(argv[i], "--seeds") == 0 || std::strcmp(argv[i], "--facings") == 0;
        if (valued && i + 1 >= argc) {
            std::cerr << "verify: " << argv[i] << " needs a value\n";
            return 2;
        }
        if (std::strcmp(argv[i], "--seeds") == 0) {
            const std::string n = argv[++i];
            if (n.empty() || n.size() > 6 || n.find_first_not_of("0123456789") != std::string::npos) {
                std::cerr << "verify: --seeds: expected a whole number, not \"" << n << "\"\n";
                return 2;
            }
            seeds = std::stoi(n);
        } else if (std::strcmp(argv[i], "--facings") == 0) {
            facingsText = argv[++i];
        } else {
            files.emplace_back(argv[i]);
        }
    }
    if (files.empty()) {
        std::cerr << "usage: verify [--seeds N] [--facings drawn|all|LR..] FILE...\n";
        return 2;
    }
    bool allMatch = true;
    for (const std::string& path : files) {
        std::string error;
        auto replay = ReplayFile::Load(path, error);
        if (!replay) {
            std::cout << error << "\n";
            allMatch = false;
            continue;
        }
        const int monsters = MonstersOf(*replay);
        const auto facings = FacingChoice::Parse(facingsText, monsters, error);
        if (!facings) {
            std::cout << path << ": " << error << "\n";
            allMatch = false;
            continue;
        }
        std::vector<std::uint64_t> seedList;
        for (int seed = 1; seed <= seeds; ++seed) seedList.push_back(static_cast<std::uint64_t>(seed));
        if (seedList.empty()) seedList.push_back(replay->seed);
        const std::vector<PlayVariant> variants = PlayVariants(seedList, *facings, monsters);
        for (const PlayVariant& variant : variants) {
            ReplayFile run = *replay;
            run.seed = variant.seed;
            run.facings = variant.facings;
            const ReplayResult r = ReplayRunner::Play(run);
            const bool named = seeds > 0 || variant.facings;
            std::cout << (r.matches ? "ok   " : "MISS ") << path << (named ? " " + variant.Name(monsters) : std::string()) << " "
                      << r.ToJsonLine().substr(0, 90) << "\n";
            allMatch = allMatch && r.matches;
        }
    }
    return allMatch ? 0 : 1;
}
