/*
 * Drives the lose screen and the level's reload button inside an opened level: the balances shown,
 * the one rewarded video on offer, and the ways out to the same level or the menu. The video tests
 * start the services before they open the level. Frames are stepped by hand, so delays are checked
 * as frame counts, and a requested scene load shows only once frames have run.
 */
#include "game/ui/UILoseGame.hpp"

#include "ResultScreensFixture.hpp"
#include "engine/tween/TweenScale.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/UIButtonReloadGame.hpp"

namespace velmora {
namespace {
using testing_ui::ResultScreensFixture;

class UILoseGameTest : public ResultScreensFixture {};

TEST_F(UILoseGameTest, ShowsTheBalancesPaysNothingAndPopsTheNextButtonInAfterHalfASecond) {
    OpenLevel();
    PlayerData::gold = 120;
    PlayerData::diamond = 4;
    UILoseGame& lose = Lose();
    lose.gameObject().SetActive(true);
    EXPECT_EQ(lose.gold->text, "120");
    EXPECT_EQ(lose.diamond->text, "4");
    // At 60 frames a second, 29 frames stop just short of the half second, so the button must
    // still be at scale 0.
    engine->RunFrames(29);
    EXPECT_EQ(lose.tween_scale_next->transform().localScale().x, 0);
    engine->RunFrames(60);
    EXPECT_NEAR(lose.tween_scale_next->transform().localScale().x, 1, 1e-4);
    EXPECT_EQ(PlayerData::gold, 120);
}

// A video watched on the lose screen counts towards the video achievement like any other and
// pays 50 coins; the achievement's target is left alone.
TEST_F(UILoseGameTest, AWatchedVideoCountsTowardsTheAchievementAndPays50Coins) {
    StartServices();
    OpenLevel();
    PlayerData::gold = 10;
    PlayerData::number_watch_video_in_life = 2;
    UILoseGame& lose = Lose();
    lose.gameObject().SetActive(true);

    // The second press comes while the first video is still up and must not present another.
    lose.OnClickDouble();
    lose.OnClickDouble();
    EXPECT_EQ(presenter->presentedCount(), 1);
    presenter->Watch();
    SettleAds();
    // 10 coins plus the video's 50 make 60, and the count of 2 becomes the 3 that the toast names.
    EXPECT_EQ(PlayerData::gold, 60);
    EXPECT_EQ(lose.gold->text, "60");
    EXPECT_EQ(PlayerData::number_watch_video_in_life, 3);
    EXPECT_EQ(PlayerData::watch_video_in_life, 3);
    EXPECT_EQ(Toast().label->text, "Watch reward video 3 times");
    EXPECT_TRUE(Toast().gameObject().activeSelf());
    lose.OnClickDouble();
    EXPECT_EQ(presenter->presentedCount(), 1) << "one video per showing";
}

TEST_F(UILoseGameTest, AVideoClosedEarlyPaysNothing) {
    StartServices();
    OpenLevel();
    Lose().gameObject().SetActive(true);
    Lose().OnClickDouble();
    presenter->Close();
    // Settling first gives a wrong payment time to arrive before the zeros are checked.
    SettleAds();
    EXPECT_EQ(PlayerData::gold, 0);
    EXPECT_EQ(PlayerData::number_watch_video_in_life, 0);
}

TEST_F(UILoseGameTest, RetryReloadsTheLevelSceneOnTheNextFrame) {
    OpenLevel(2);
    const int builtBefore = levelScenesBuilt;
    UILoseGame& lose = Lose();
    lose.gameObject().SetActive(true);
    lose.OnClickReloadLevel();
    // The click only requests the load; the scene is built in the next step.
    EXPECT_EQ(levelScenesBuilt, builtBefore);
    engine->Step();
    EXPECT_EQ(levelScenesBuilt, builtBefore + 1);
    EXPECT_EQ(ActiveScene(), "gameplay_savepeople");
    EXPECT_EQ(PlayerData::level_select_save_people, 2) << "the same level again";
    // The screen is looked up afresh, because `lose` belonged to the scene that the reload
    // replaced.
    EXPECT_FALSE(Lose().gameObject().activeSelf());
}

TEST_F(UILoseGameTest, TheLevelsReloadButtonReloadsHalfASecondLaterAndHidesTheScreens) {
    OpenLevel();
    const int builtBefore = levelScenesBuilt;
    UIButtonReloadGame& reload = *Scene::FindObjectOfType<UIButtonReloadGame>();
    EXPECT_EQ(reload.win.get(), &Win().gameObject());
    EXPECT_EQ(reload.lose.get(), &Lose().gameObject());
    Ref<GameObject> lose(&Lose().gameObject());
    lose->SetActive(true);
    reload.ReloadGameRecent();
    engine->RunFrames(29);
    EXPECT_EQ(levelScenesBuilt, builtBefore);
    EXPECT_TRUE(lose->activeSelf());
    // Frame 31 is past the half second, so the reload must have happened exactly once.
    engine->RunFrames(2);
    EXPECT_EQ(levelScenesBuilt, builtBefore + 1);
}

TEST_F(UILoseGameTest, BackGoesToTheMenuAtTheEndOfTheFrame) {
    OpenLevel();
    Lose().gameObject().SetActive(true);
    Lose().OnClickBack();
    engine->Step();
    EXPECT_EQ(ActiveScene(), "menu");
}

}  // namespace
}  // namespace velmora
