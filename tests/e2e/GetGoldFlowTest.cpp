// The treasure-chest mode as the program opens it: a shipped level won from its solution opens
// the chest, pays on the win screen and its Next button loads the mode's next level; a level
// lost by lava on the chest shows the burnt chest and its Retry plays the level again.
#include <gtest/gtest.h>

#include "engine/core/Paths.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/characters/Gold.hpp"
#include "game/scenes/GetGoldScene.hpp"
#include "e2e/GameplayFixture.hpp"

namespace velmora {
namespace {

class GetGoldFlowTest : public testing::GameplayTest {
protected:
    static ReplayFile GetGoldReplay(const char* name) {
        return Replay((Paths::GameDataDir() / "levels" / "get_gold" / name).string());
    }

    // Steps until the scene has been loaded again and its level has begun (at most `seconds`).
    bool StepUntilANewLevel(float seconds) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            engine->Step();
            const LevelReport* now = LevelReport::Find();
            if (now && !now->levelOutcome().ended() && now->levelTime() > 0 && now->levelTime() < 0.5f) return true;
        }
        return false;
    }
};

TEST_F(GetGoldFlowTest, AChestKnockedOffItsShelfIsOpenedAndNextLoadsTheNextChest) {
    const ReplayFile replay = GetGoldReplay("02.solution.json");
    ASSERT_EQ(replay.expect, "win");
    OpenLevel(replay);
    engine->Step();
    EXPECT_EQ(engine->scenes().GetActiveScene().name(), kGetGoldScene);
    EXPECT_EQ(LevelTitle(), "LEVEL 2");
    PlayUntilResultScreen(replay);

    UIWinGame& win = *Scene::FindObjectOfType<UIWinGame>(true);
    ASSERT_TRUE(win.gameObject().activeInHierarchy()) << "the win screen, not the lose screen";
    const Gold* chest = Scene::FindObjectOfType<Gold>();
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(chest->isOpened);
    EXPECT_FALSE(chest->burntAnimation->activeSelf());
    EXPECT_EQ(PlayerData::number_open_gold_in_life, 1);
    EXPECT_EQ(static_cast<int>(PlayerData::complete_3_level_get_gold), 1);
    StepSeconds(2.5f);
    MaybeSave("e2e_get_gold_win");
    EXPECT_EQ(PlayerData::gold, 250 + 150 + 250) << "within 40 s, the one arrow in the shelf";

    Tap(ButtonOf(win, "Next"));
    EXPECT_EQ(PlayerData::level_current_get_gold, 3);
    EXPECT_EQ(PlayerData::level_current_save_people, 1) << "the other modes' maps stay where they were";
    ASSERT_TRUE(StepUntilANewLevel(5));
    EXPECT_EQ(engine->scenes().GetActiveScene().name(), kGetGoldScene);
    EXPECT_EQ(LevelTitle(), "LEVEL 3");
}

TEST_F(GetGoldFlowTest, AChestBurntInLavaLosesAndRetryPlaysTheLevelAgain) {
    const ReplayFile lose = GetGoldReplay("03.lose.json");
    ASSERT_EQ(lose.expect, "lose:chest_burnt");
    OpenLevel(lose);
    PlayUntilResultScreen(lose);
    UILoseGame& screen = *Scene::FindObjectOfType<UILoseGame>(true);
    ASSERT_TRUE(screen.gameObject().activeInHierarchy()) << "the lose screen, not the win screen";
    const Gold* chest = Scene::FindObjectOfType<Gold>();
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(chest->burntAnimation->activeSelf()) << "the chest shows burnt";
    EXPECT_FALSE(chest->isOpened);
    EXPECT_EQ(LevelReport::Find()->levelOutcome().reason, "chest_burnt");
    StepSeconds(1.5f);
    MaybeSave("e2e_get_gold_lose");
    EXPECT_EQ(PlayerData::gold, 0);

    Tap(ButtonOf(screen, "Retry"));
    ASSERT_TRUE(StepUntilANewLevel(1)) << "Retry reloads at once";
    EXPECT_EQ(LevelTitle(), "LEVEL 3");
    const Gold* fresh = Scene::FindObjectOfType<Gold>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->burntAnimation->activeSelf()) << "a whole chest again";
    const ReplayFile solution = GetGoldReplay("03.solution.json");
    Random::InitState(solution.seed);
    PlayUntilResultScreen(solution);
    EXPECT_TRUE(Scene::FindObjectOfType<UIWinGame>(true)->gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace velmora
