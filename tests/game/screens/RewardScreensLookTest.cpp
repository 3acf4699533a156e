// The daily missions and achievements screens as the player sees them, drawn offscreen with one
// row complete and one claimed. Set VELMORA_UI_SCREENSHOT=folder to keep the frames as PNG files.
#include "HeadlessLook.hpp"
#include "game/screens/RewardScreens.hpp"

#include "game/ui/RewardScreensFixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Core.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Window.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/UI.hpp"
#include "game/core/GameData.hpp"
#include "game/core/PlayerData.hpp"
#include "game/screens/ResultScreens.hpp"
#include "game/ui/UIAchivement.hpp"
#include "game/ui/UIMissionGame.hpp"

namespace velmora {
namespace {

using P = PlayerData;

// Registered below as the builder of the "menu" scene. The toast has to be built before the two
// screens, because both are handed its address along with that of the Start element.
void BuildRewardsMenu(Scene& scene) {
    scene.CreateObject("GameData").AddComponent<GameData>();
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>();
    GameObject& root = UIFactory::CreateCanvas(scene, "UIRootGame").gameObject();
    GameObject& start = UIFactory::CreateElement(root, "Start", {100, 100}).gameObject();
    UIPopupComplete& toast = BuildToast(root);
    BuildMissionScreen(root, &start, &toast);
    BuildAchievementScreen(root, &start, &toast);
}

// Each test gets its own engine with in-memory prefs and a fixed set of missions, so the counters
// a test sets always meet the same rows.
class RewardScreensLookTest : public testing::Test {
protected:
    RewardScreensLookTest() {
        Prefs::OpenInMemory();
        PlayerData::ResetPlayState();
        testing_ui::StandOnADrawnDay();
        // Slots count from 1 and the array from 0, hence the minus one: slot 1 gets mission 0,
        // slot 3 gets mission 8 and slot 6 gets mission 6.
        for (int slot = 1; slot <= 6; ++slot) P::ID_Mission(slot) = std::array{0, 5, 8, 1, 9, 6}[slot - 1];
        render = &testing_ui::InstallHeadlessLook(engine);
        engine.scenes().Register("menu", 0, BuildRewardsMenu);
        engine.scenes().LoadSceneNow("menu");
        // One frame runs here so that the scene has been stepped before a test looks up its
        // screens.
        engine.Step();
    }
    ~RewardScreensLookTest() override {
        // The day and the player state are static and outlive this fixture's engine, so they are
        // cleared here to keep them from the next test.
        GameData::today = nullptr;
        PlayerData::ResetPlayState();
        Prefs::OpenInMemory();
    }

    Color At(Vector2 canvasPoint) const { return testing_ui::PixelAt(*render, canvasPoint); }
    void MaybeSave(const std::string& name) {
        testing_ui::MaybeSaveLook(*render, name);
    }

    Engine engine;
    RenderSystem* render = nullptr;
};

TEST_F(RewardScreensLookTest, MissionsWithOneCompleteAndOneClaimed) {
    P::gold = 2450;
    P::diamond = 35;
    P::fire_20_arows = 20;            // slot 1 is complete
    P::GetMission2 = 1;               // slot 2 was claimed today
    P::complete_3_level_get_gold = 2;  // slot 3 on its way
    P::complete_5_game = 3;
    P::fire_60_arows = 20;
    P::mission_complete_daily = 6;
    UIMissionGame& missions = *Scene::FindObjectOfType<UIMissionGame>(true);
    // The progress is written before the screen is switched on, so its first frame already has to
    // show it. The lookup passes true to find the screen while it is still inactive.
    missions.gameObject().SetActive(true);
    engine.Step(0.1);
    MaybeSave("missions");
    // The arrays count from 0 and the saved fields from 1: mask[0] belongs to slot 1, and slots[1]
    // is the one GetMission2 marks as claimed.
    EXPECT_FALSE(missions.mask[0]->activeSelf()) << "the complete mission can be claimed";
    EXPECT_TRUE(missions.slots[1].claimedStamp->activeSelf());

    // A row to claim, a claimed one and one on its way differ by their words and marks, not only
    // by their colours; two rows on their way (slots 3 and 4) look alike.
    const auto claimSpot = [&](int slot) {
        // Takes an index from 0. Comparing grey patterns leaves colour out, so two rows that
        // differ only in hue would count as alike.
        return testing_ui::GreyPattern(*render, testing_ui::CanvasRectOf(*missions.slots[static_cast<std::size_t>(slot)].claimButton));
    };
    EXPECT_LT(testing_ui::PatternDistance(claimSpot(2), claimSpot(3)), 0.05f);
    EXPECT_GT(testing_ui::PatternDistance(claimSpot(0), claimSpot(1)), 0.25f) << "claim and claimed";
    EXPECT_GT(testing_ui::PatternDistance(claimSpot(0), claimSpot(2)), 0.25f) << "claim and on its way";
    EXPECT_GT(testing_ui::PatternDistance(claimSpot(1), claimSpot(2)), 0.25f) << "claimed and on its way";

    missions.OnClickClaim(1);
    engine.Step(0.35);
    MaybeSave("missions_claim_flight");
    // OnClickClaim counts from 1, so this paid slot 1: 2450 + 300 = 2750, checked 0.35 seconds
    // after the click.
    EXPECT_EQ(P::gold, 2750);
}

TEST_F(RewardScreensLookTest, AchievementsWithOneReachedAndOneClaimed) {
    P::gold = 2450;
    P::diamond = 35;
    P::number_arrow_in_life = 20;     // row 1 reached
    P::number_save_princess_in_life = 1;
    P::number_fire_to_nail_in_life = 14;
    P::number_online_in_life = 190;
    P::number_win_five_game_in_life = 5;  // row 10 reached: claimed below
    UIAchivement& achievements = *Scene::FindObjectOfType<UIAchivement>(true);
    achievements.gameObject().SetActive(true);
    engine.Step(0.1);
    // Claim counts from 1 as well, so row 10 is rows[9] in the check below.
    achievements.Claim(10);
    engine.Step(0.3);
    MaybeSave("achievements_claim_flight");
    engine.Step(1.2);
    MaybeSave("achievements");
    EXPECT_FALSE(achievements.mask[0]->activeSelf());
    EXPECT_TRUE(achievements.rows[9].claimedStamp->activeSelf());
    // The claim of row 10 adds 10 diamonds: 35 + 10 = 45. Row 1 is reached but not claimed, so it
    // adds nothing.
    EXPECT_EQ(P::diamond, 45);
}

}  // namespace
}  // namespace velmora
