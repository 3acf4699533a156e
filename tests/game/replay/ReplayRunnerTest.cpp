// Unattended runs (replays, the level tools, the benchmarks) start with the ad question
// answered, so the first-start card never takes the pointer from the level; a level from a
// file shows its own name; a shipped level past a gap in its campaign still plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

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

// Level 03 is there but 02 is not (its page is still being made): the map stops at 01, and a
// replay of save_people/03 plays level 03 all the same.
TEST(ReplayRunnerTest, AReplayOfALevelPastAGapInTheCampaignPlaysThatLevel) {
    namespace fs = std::filesystem;
    Log::SetQuiet(true);
    // A folder of this run's own: suites of several checkouts may run side by side.
    const fs::path data = fs::path(::testing::TempDir()) / ("velmora_replay_past_gap_" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data / "levels" / "save_people");
    const fs::path fixture = fs::path(VELMORA_TEST_DATA_DIR) / "levels" / "sp_one_gate.json";
    fs::copy_file(fixture, data / "levels" / "save_people" / "01.json");
    nlohmann::json third = nlohmann::json::parse(std::ifstream(fixture));
    third["name"] = "the level past the gap";
    std::ofstream(data / "levels" / "save_people" / "03.json") << third.dump();
    const fs::path savedData = Paths::GameDataDir();
    Paths::SetGameDataDir(data);
    ForgetLevelCounts();
    {
        Engine engine;
        ASSERT_TRUE(ReplayRunner::InstallUnattended(engine));
        std::string error;
        const std::optional<ReplayFile> run = ReplayFile::Parse(
            R"({"version": 1, "level": "save_people/03", "inputs": [], "expect": "none"})", data / "03.solution.json", error);
        ASSERT_TRUE(run) << error;
        ASSERT_EQ(LevelCount(run->mode), 1);
        ReplayRunner::StartUnattended(*run);
        engine.scenes().LoadSceneNow(std::string(LevelFlow::GameplaySceneOf(run->mode)));
        for (int i = 0; i < 10; ++i) engine.Step();
        EXPECT_NE(LevelReport::Find(), nullptr) << "the level is open";
        std::string title;
        for (const Text* text : Scene::FindObjectsOfType<Text>()) {
            if (text->gameObject().name() == "LevelTitle") title = text->text;
        }
        EXPECT_EQ(title, "the level past the gap");
        LevelTemplates::OverrideMode(run->mode, {});
    }
    PlatformServices::Clear();
    Paths::SetGameDataDir(savedData);
    ForgetLevelCounts();
    fs::remove_all(data);
}

}  // namespace
}  // namespace velmora
