// Unattended runs (replays, the level tools, the benchmarks) start with the ad question
// answered, so the first-start card never takes the pointer from the level; a level from a
// file shows its own name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Core.hpp"
#include "engine/core/Paths.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/services/PlatformServices.hpp"
#include "engine/ui/Text.hpp"
#include "game/level/LevelCatalog.hpp"
#include "game/replay/ReplayRunner.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/services/QNAD.hpp"
#include "game/templates/LevelTemplates.hpp"
#include "game/ui/LevelFlow.hpp"
#include "game/ui/UIAdConsent.hpp"

namespace velmora {
namespace {

TEST(ReplayRunnerTest, AnUnattendedStartAnswersTheAdQuestionBeforeTheLevelOpens) {
    Log::SetQuiet(true);
    {
        Engine engine;
        ASSERT_TRUE(ReplayRunner::InstallUnattended(engine));

        Prefs::OpenInMemory();  // a first start: the question was never answered
        ASSERT_TRUE(UIAdConsent::ShouldAsk());
        ReplayFile run;
        run.levelFile = std::filesystem::path(VELMORA_TEST_DATA_DIR) / "levels" / "sp_one_gate.json";
        ReplayRunner::StartUnattended(run);
        EXPECT_FALSE(UIAdConsent::ShouldAsk());
        EXPECT_FALSE(QNAD::ConsentGranted()) << "an unattended run never agrees to personalised ads";

        engine.scenes().LoadSceneNow(std::string(LevelFlow::GameplaySceneOf(run.mode)));
        for (int i = 0; i < 10; ++i) engine.Step();
        EXPECT_NE(LevelReport::Find(), nullptr) << "the level is open";
        EXPECT_EQ(Scene::FindObjectOfType<UIAdConsent>(), nullptr) << "and no card covers it";
        // A level played from a file is titled by its name, not as the mode's level 1.
        std::string title;
        for (const Text* text : Scene::FindObjectsOfType<Text>()) {
            if (text->gameObject().name() == "LevelTitle") title = text->text;
        }
        EXPECT_EQ(title, "controller fixture: one gate close in front of the hero, one arrow");
        LevelTemplates::OverrideMode(run.mode, {});
    }
    PlatformServices::Clear();
}

// A designer may land level 17 before 15 and 16 are there: the campaign stops at the gap, but
// the replay that proves level 17 must still play it, not time out on an empty stage.
TEST(ReplayRunnerTest, AReplayPlaysAShippedLevelPastTheFirstMissingNumber) {
    Log::SetQuiet(true);
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("velmora_gap_" + std::to_string(::getpid()));
    const fs::path shippedData = Paths::GameDataDir();
    // The game's own data (the hero, the catalogue, the looks) beside a campaign of levels 1 and 17.
    const fs::path folder = data / "levels" / "save_people";
    fs::create_directories(folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(shippedData)) {
        if (entry.path().filename() != "levels") fs::create_symlink(entry.path(), data / entry.path().filename());
    }
    const fs::path fixture = fs::path(VELMORA_TEST_DATA_DIR) / "levels" / "sp_one_gate.json";
    for (const char* name : {"01.json", "17.json"}) fs::copy_file(fixture, folder / name, fs::copy_options::overwrite_existing);
    Paths::SetGameDataDir(data);
    ForgetLevelCounts();
    {
        ASSERT_EQ(LevelCount(PlayerData::MODE_GAME::SAVE_PEOPLE), 1) << "the campaign stops at the gap";
        std::string error;
        const std::optional<ReplayFile> replay = ReplayFile::Parse(
            R"({"version": 1, "level": "save_people/17", "seed": 1, "expect": "win",
                "inputs": [{"t": 0.5, "down": [960, 540]}, {"t": 0.55, "drag": [760, 540]}, {"t": 0.7, "up": true}]})",
            folder / "17.solution.json", error);
        ASSERT_TRUE(replay) << error;
        const ReplayResult result = ReplayRunner::Play(*replay);
        EXPECT_TRUE(result.matches) << result.ToJsonLine();
    }
    Paths::SetGameDataDir(shippedData);
    ForgetLevelCounts();
    LevelTemplates::ForgetLoaded();
    fs::remove_all(data);
}

}  // namespace
}  // namespace velmora
