// Unattended runs (replays, the level tools, the benchmarks) start with the ad question
// answered, so the first-start card never takes the pointer from the level; a level from a
// file shows its own name.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Core.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/services/PlatformServices.hpp"
#include "engine/ui/Text.hpp"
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

}  // namespace
}  // namespace velmora
