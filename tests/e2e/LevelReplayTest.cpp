// Every shipped level played from its recorded inputs: its solution wins and its lose file
// ends in the loss it names. One test per replay file, found in data/levels/ at start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Paths.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/replay/AimSearch.hpp"
#include "game/replay/ReplayRunner.hpp"
#include "game/templates/LevelPieces.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// One replay played with one seed. The monsters of a kill-enemy level face a way drawn at
// random, so its solutions are played with the seeds 1 to 8, and once with each combination
// of its monsters' facings set (a solution must win whichever way they start); every other
// replay with its own seed.
struct ShippedReplay {
    fs::path file;
    std::uint64_t seed = 0;  // 0: the file's own
    std::optional<std::uint32_t> facings;  // bit i set: the i-th monster faces right
    int monsters = 0;
};

constexpr std::uint64_t kKillEnemySeeds = 8;

void PrintTo(const ShippedReplay& replay, std::ostream* out) {
    *out << replay.file.filename().string();
    if (replay.seed != 0) *out << " seed " << replay.seed;
    if (replay.facings) *out << " facing " << FacingLetters(*replay.facings, replay.monsters);
}

int MonstersOf(const fs::path& solution) {
    const std::string name = solution.filename().string();
    const fs::path level = solution.parent_path() / (name.substr(0, name.find('.')) + ".json");
    const LevelLoadResult loaded = LevelLoader::LoadFile(level, LevelPieceTable());
    return loaded ? MonsterCount(*loaded.level) : 0;
}

std::vector<ShippedReplay> ShippedReplays() {
    std::vector<fs::path> files;
    const fs::path root = Paths::GameDataDir() / "levels";
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(root, error)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".solution.json") || name.ends_with(".lose.json")) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<ShippedReplay> replays;
    for (const fs::path& file : files) {
        const bool everyFacing = file.parent_path().filename() == "kill_enemy" && file.filename().string().ends_with(".solution.json");
        if (!everyFacing) {
            replays.push_back({file, 0, std::nullopt, 0});
            continue;
        }
        for (std::uint64_t seed = 1; seed <= kKillEnemySeeds; ++seed) replays.push_back({file, seed, std::nullopt, 0});
        const int monsters = MonstersOf(file);
        for (const PlayVariant& facing : PlayVariants({0}, FacingChoice{FacingChoice::Kind::All, 0}, monsters)) {
            replays.push_back({file, 0, facing.facings, monsters});
        }
    }
    return replays;
}

// The counters a win of each mode moves once, and those it leaves alone.
struct ModeCounters {
    std::string folder;
    std::vector<const char*> perWin;
};

const std::vector<ModeCounters>& WinCounters() {
    static const std::vector<ModeCounters> modes{
        {"save_people", {"complete_3_level_save_people", "number_save_princess_in_life"}},
        {"get_gold", {"complete_3_level_get_gold", "number_open_gold_in_life"}},
        {"kill_enemy", {"complete_3_level_kill_enemy"}},
    };
    return modes;
}

class LevelReplayTest : public testing::TestWithParam<ShippedReplay> {};

TEST_P(LevelReplayTest, EndsAsRecorded) {
    const fs::path& file = GetParam().file;
    std::string error;
    std::optional<ReplayFile> replay = ReplayFile::Load(file, error);
    ASSERT_TRUE(replay) << error;
    if (GetParam().seed != 0) replay->seed = GetParam().seed;
    replay->facings = GetParam().facings;
    const ReplayResult result = ReplayRunner::Play(*replay);
    const std::string facing = replay->facings ? ", facing " + FacingLetters(*replay->facings, GetParam().monsters) : "";
    EXPECT_TRUE(result.matches) << file.string() << " (seed " << replay->seed << facing << ") expects " << replay->expect << ", got "
                                << result.ToJsonLine();
    // What the level moved for the missions and achievements, as the replay's line reports it.
    const nlohmann::json line = nlohmann::json::parse(result.ToJsonLine());
    const nlohmann::json& counters = line.at("counters");
    const auto moved = [&counters](const char* name) { return counters.value(name, 0); };
    const bool won = replay->expect.starts_with("win");
    for (const char* perWin : {"complete_5_game", "complete_15_level", "number_win_five_game_in_life"}) {
        EXPECT_EQ(moved(perWin), won ? 1 : 0) << perWin;
    }
    const std::string folder = file.parent_path().filename().string();
    for (const ModeCounters& mode : WinCounters()) {
        for (const char* perWin : mode.perWin) {
            EXPECT_EQ(moved(perWin), won && mode.folder == folder ? 1 : 0) << perWin;
        }
    }
    // Every monster that dies counts once for the daily mission and once for the achievement.
    EXPECT_EQ(moved("kill_2_enemy"), moved("number_kill_enemy_in_life"));
    if (won && folder == "kill_enemy") {
        EXPECT_GE(moved("kill_2_enemy"), 1);
    }
    // The standard outfit's bow looses one arrow per shot: each counts once towards the daily
    // arrow missions, as each shot does towards the achievement.
    EXPECT_GE(moved("fire_20_arows"), 1);
    EXPECT_EQ(moved("fire_20_arows"), moved("fire_60_arows"));
    EXPECT_EQ(moved("fire_20_arows"), moved("number_arrow_in_life"));
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelReplayTest, testing::ValuesIn(ShippedReplays()),
                         [](const testing::TestParamInfo<ShippedReplay>& info) {
                             // "save_people/03.solution.json" -> "save_people_03_solution", "_seed2" for a seed of its own
                             const fs::path& file = info.param.file;
                             std::string name = file.parent_path().filename().string() + "_" + file.filename().string();
                             name = name.substr(0, name.size() - std::string(".json").size());
                             if (info.param.seed != 0) name += "_seed" + std::to_string(info.param.seed);
                             if (info.param.facings) name += "_facing" + FacingLetters(*info.param.facings, info.param.monsters);
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

// Every level that ships has both replays beside it.
TEST(LevelReplayFilesTest, EveryLevelHasASolutionAndALoss) {
    for (const char* mode : {"save_people", "get_gold", "kill_enemy"}) {
        const fs::path folder = Paths::GameDataDir() / "levels" / mode;
        int levels = 0;
        for (int n = 1; n < 100; ++n) {
            char stem[16];
            std::snprintf(stem, sizeof stem, "%02d", n);
            if (!fs::exists(folder / (std::string(stem) + ".json"))) break;
            ++levels;
            EXPECT_TRUE(fs::exists(folder / (std::string(stem) + ".solution.json"))) << mode << "/" << stem;
            EXPECT_TRUE(fs::exists(folder / (std::string(stem) + ".lose.json"))) << mode << "/" << stem;
        }
        EXPECT_GE(levels, 1) << mode;
    }
}

}  // namespace
}  // namespace velmora
