// Every shipped level played from its recorded inputs: its solution wins and its lose file
// ends in the loss it names. One test per replay file, found in data/levels/ at start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Paths.hpp"
#include "game/replay/ReplayRunner.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> ShippedReplays() {
    std::vector<fs::path> files;
    const fs::path root = Paths::GameDataDir() / "levels";
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(root, error)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".solution.json") || name.ends_with(".lose.json")) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class LevelReplayTest : public testing::TestWithParam<fs::path> {};

TEST_P(LevelReplayTest, EndsAsRecorded) {
    std::string error;
    const std::optional<ReplayFile> replay = ReplayFile::Load(GetParam(), error);
    ASSERT_TRUE(replay) << error;
    const ReplayResult result = ReplayRunner::Play(*replay);
    EXPECT_TRUE(result.matches) << GetParam().string() << " expects " << replay->expect << ", got " << result.ToJsonLine();
    // What the level moved for the missions and achievements, as the replay's line reports it.
    const nlohmann::json line = nlohmann::json::parse(result.ToJsonLine());
    const nlohmann::json& counters = line.at("counters");
    const auto moved = [&counters](const char* name) { return counters.value(name, 0); };
    const bool won = replay->expect.starts_with("win");
    for (const char* perWin : {"complete_5_game", "complete_15_level", "complete_3_level_save_people",
                               "number_win_five_game_in_life", "number_save_princess_in_life"}) {
        EXPECT_EQ(moved(perWin), won ? 1 : 0) << perWin;
    }
    for (const char* otherMode : {"complete_3_level_get_gold", "complete_3_level_kill_enemy", "number_open_gold_in_life"}) {
        EXPECT_EQ(moved(otherMode), 0) << otherMode;
    }
    // The standard outfit's bow looses one arrow per shot: each counts once towards the daily
    // arrow missions, as each shot does towards the achievement.
    EXPECT_GE(moved("fire_20_arows"), 1);
    EXPECT_EQ(moved("fire_20_arows"), moved("fire_60_arows"));
    EXPECT_EQ(moved("fire_20_arows"), moved("number_arrow_in_life"));
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelReplayTest, testing::ValuesIn(ShippedReplays()),
                         [](const testing::TestParamInfo<fs::path>& info) {
                             // "save_people/03.solution.json" -> "save_people_03_solution"
                             std::string name = info.param.parent_path().filename().string() + "_" + info.param.filename().string();
                             name = name.substr(0, name.size() - std::string(".json").size());
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

// Every level that ships has both replays beside it.
TEST(LevelReplayFilesTest, EveryLevelHasASolutionAndALoss) {
    const fs::path folder = Paths::GameDataDir() / "levels" / "save_people";
    int levels = 0;
    for (int n = 1; n < 100; ++n) {
        char stem[16];
        std::snprintf(stem, sizeof stem, "%02d", n);
        if (!fs::exists(folder / (std::string(stem) + ".json"))) break;
        ++levels;
        EXPECT_TRUE(fs::exists(folder / (std::string(stem) + ".solution.json"))) << stem;
        EXPECT_TRUE(fs::exists(folder / (std::string(stem) + ".lose.json"))) << stem;
    }
    EXPECT_GE(levels, 1);
}

}  // namespace
}  // namespace velmora
