/*
 * Checks what the win screen pays, shows and leads to, by driving the real screen in an opened
 * level. The tests share one order: set the static PlayerData fields, activate the screen, then
 * read its labels and the purse, because activation is what pays the win and fills in the texts.
 * Two parameterized suites cover the level bonuses and the ways a reward video can end. The
 * remaining tests cover the video achievement, a repeated showing, the way back to the menu and
 * the end of a full campaign.
 */
#include "game/ui/UIWinGame.hpp"

#include "ResultScreensFixture.hpp"
#include "engine/tween/TweenScale.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/UICoinBurst.hpp"
#include "game/ui/LevelFlow.hpp"
#include "game/level/LevelCatalog.hpp"
#include "engine/core/Paths.hpp"
#include <unistd.h>
#include <cstdio>
#include <filesystem>

namespace velmora {
namespace {
using testing_ui::ResultScreensFixture;

// One mix of bonuses with the texts and sum it must give. The base 250 is always paid, a pin on
// every arrow adds 250 and finishing within 40 seconds adds 150, so both bonuses give 250 + 250 +
// 150 = 650.
struct WinCase {
    const char* name;
    bool allArrowsOnPins;
    bool within40s;
    const char* pinsLabel;
    const char* quickLabel;
    int total;
};

class UIWinGamePayTest : public ResultScreensFixture, public testing::WithParamInterface<WinCase> {};

TEST_P(UIWinGamePayTest, PaysTheLevelsCoinsOnceWhenShown) {
    const WinCase& c = GetParam();
    OpenLevel();
    // Starting from a purse that isn't empty tells adding from overwriting: with both bonuses the
    // gold must end at 100 + 650 = 750. These fields have to be set before SetActive, which reads
    // them.
    PlayerData::gold = 100;
    PlayerData::diamond = 7;
    PlayerData::all_arrow_to_nail = c.allArrowsOnPins;
    PlayerData::complete_level_40s = c.within40s;

    UIWinGame& win = Win();
    win.gameObject().SetActive(true);
    // Everything is shown at once, with no counting up.
    EXPECT_EQ(win.coin_win_level->text, "+250");
    EXPECT_EQ(win.coin_full_nail->text, c.pinsLabel);
    EXPECT_EQ(win.coin_40s->text, c.quickLabel);
    EXPECT_EQ(win.coin_plus->text, "+" + std::to_string(c.total));
    EXPECT_EQ(win.gold_plus, c.total);
    EXPECT_EQ(PlayerData::gold, 100 + c.total);
    EXPECT_EQ(win.gold->text, std::to_string(100 + c.total));
    EXPECT_EQ(win.diamond->text, "7");
    EXPECT_FALSE(win.goldParticle->isPlaying());
    EXPECT_EQ(win.tween_scale_next->transform().localScale().x, 0) << "the next button pops in later";

    engine->RunFrames(36);  // 0.6 s
    EXPECT_TRUE(win.goldParticle->isPlaying());
    // By now 156 frames, about 2.6 s, have passed, enough for the scale tweens to end at 1 and for
    // a second payment to show up.
    engine->RunFrames(120);
    EXPECT_EQ(PlayerData::gold, 100 + c.total) << "paid once, whatever happens after";
    EXPECT_NEAR(win.tween_scale_next->transform().localScale().x, 1, 1e-4);
    EXPECT_NEAR(win.tween_coin->transform().localScale().x, 1, 1e-4);
}

// The generator takes each test's name from the case. GoogleTest needs these names unique within
// the suite and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Bonuses, UIWinGamePayTest,
    testing::Values(WinCase{"NoBonus", false, false, "+0", "+0", 250},
                    WinCase{"EveryArrowOnAPin", true, false, "+250", "+0", 500},
                    WinCase{"Within40Seconds", false, true, "+0", "+150", 400},
                    WinCase{"BothBonuses", true, true, "+250", "+150", 650}),
    [](const testing::TestParamInfo<WinCase>& info) { return std::string(info.param.name); });

// WatchedToTheEnd and ClosedEarly are played out through the presenter. NoneLoaded is set up
// beforehand by a fill rate of 0, so nothing is ever presented.
enum class VideoEnd { WatchedToTheEnd, ClosedEarly, NoneLoaded };

struct DoubleCase {
    const char* name;
    VideoEnd end;
    int goldAfter;  // from a 250-coin win
    int videosCounted;
    const char* totalAfter;  // what the screen says the win paid
    const char* offerAfter;  // the double button's label
};

class UIWinGameDoubleTest : public ResultScreensFixture, public testing::WithParamInterface<DoubleCase> {};

// Doubling adds twice the win on top of what was already paid: 250 + 2 * 250 = 750, hence "+750"
// as the total and "+500 paid" on the button. A video closed early or not loaded leaves 250 and
// the old label, yet the offer is still spent.
TEST_P(UIWinGameDoubleTest, DoublingPaysTwiceTheWinOnlyForAVideoWatchedToTheEnd) {
    const DoubleCase& c = GetParam();
    StartServices(AdSettings{.fillRate = c.end == VideoEnd::NoneLoaded ? 0.0 : 1.0});
    OpenLevel();
    UIWinGame& win = Win();
    win.gameObject().SetActive(true);
    // The expected amounts all build on this 250, so the test stops here if the plain win wasn't
    // paid.
    ASSERT_EQ(PlayerData::gold, 250);

    win.OnClickDouble();
    // The second click comes while the first request is still open and must not present another
    // video.
    win.OnClickDouble();
    EXPECT_TRUE(win.isGetDoubleGold) << "the offer is used up by asking, video or not";
    EXPECT_FALSE(win.doubleButton->interactable);
    EXPECT_EQ(presenter->presentedCount(), c.end == VideoEnd::NoneLoaded ? 0 : 1);
    if (c.end == VideoEnd::WatchedToTheEnd) presenter->Watch();
    if (c.end == VideoEnd::ClosedEarly) presenter->Close();
    SettleAds();
    engine->RunFrames(30);

    // Asking again once the first request has settled must change nothing either, neither the gold
    // nor the number of videos.
    win.OnClickDouble();
    SettleAds();
    EXPECT_EQ(presenter->presentedCount(), c.end == VideoEnd::NoneLoaded ? 0 : 1) << "at most one video per showing";
    EXPECT_EQ(PlayerData::gold, c.goldAfter);
    EXPECT_EQ(win.gold->text, std::to_string(c.goldAfter));
    EXPECT_EQ(win.coin_plus->text, c.totalAfter) << "the total reads what was paid";
    EXPECT_EQ(win.doubleLabel->text, c.offerAfter);
    EXPECT_EQ(PlayerData::number_watch_video_in_life, c.videosCounted);
    EXPECT_EQ(PlayerData::watch_video_in_life, 3) << "the achievement's target stays";
}

INSTANTIATE_TEST_SUITE_P(Videos, UIWinGameDoubleTest,
                         testing::Values(DoubleCase{"WatchedToTheEnd", VideoEnd::WatchedToTheEnd, 750, 1, "+750", "+500 paid"},
                                         DoubleCase{"ClosedEarly", VideoEnd::ClosedEarly, 250, 0, "+250", "x2 Coins"},
                                         DoubleCase{"NoneLoaded", VideoEnd::NoneLoaded, 250, 0, "+250", "x2 Coins"}),
                         [](const testing::TestParamInfo<DoubleCase>& info) { return std::string(info.param.name); });

class UIWinGameTest : public ResultScreensFixture {};

TEST_F(UIWinGameTest, TheVideoThatReachesTheAchievementTargetSaysSo) {
    StartServices();
    OpenLevel();
    // One short of the target of 3, so a single watched video reaches it and brings up the toast.
    PlayerData::number_watch_video_in_life = 2;
    UIWinGame& win = Win();
    win.gameObject().SetActive(true);
    win.OnClickDouble();
    presenter->Watch();
    SettleAds();
    EXPECT_EQ(PlayerData::number_watch_video_in_life, 3);
    EXPECT_TRUE(Toast().gameObject().activeSelf());
    EXPECT_EQ(Toast().label->text, "Watch reward video 3 times");
}

// The used-up offer belongs to one showing: activating the screen again clears the flag and
// re-enables the button. No services are started here, since asking alone spends the offer.
TEST_F(UIWinGameTest, EveryShowingOffersTheDoublingAgain) {
    OpenLevel();
    UIWinGame& win = Win();
    win.gameObject().SetActive(true);
    win.OnClickDouble();
    win.SetNonActive();
    EXPECT_FALSE(win.gameObject().activeSelf());
    win.gameObject().SetActive(true);
    EXPECT_FALSE(win.isGetDoubleGold);
    EXPECT_TRUE(win.doubleButton->interactable);
}

TEST_F(UIWinGameTest, BackGoesToTheMenuAtTheEndOfTheFrame) {
    OpenLevel();
    Win().gameObject().SetActive(true);
    Win().OnClickBack();
    // The scene changes only when the frame ends, so one step is needed before the active scene
    // can be read.
    engine->Step();
    EXPECT_EQ(ActiveScene(), "menu");
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// The test data folder's save_people campaign made full: forty layouts.
class FullCampaignTest : public testing_ui::ResultScreensFixture {
protected:
    // Fills the levels above kLevels with copies of 01.json, named with two digits to match it.
    // The copying comes after the base SetUp, and copy_file throws if a target already exists. The
    // level counts are forgotten last, so that the added files are counted.
    void SetUp() override {
        ResultScreensFixture::SetUp();
        const std::filesystem::path levels = Paths::GameDataDir() / "levels" / "save_people";
        for (int level = kLevels + 1; level <= kCampaignLevels; ++level) {
            char name[16];
            std::snprintf(name, sizeof name, "%02d.json", level);
            std::filesystem::copy_file(levels / "01.json", levels / name);
        }
        ForgetLevelCounts();
    }
};

TEST_F(FullCampaignTest, TheLastLevelsWinSaysTheCampaignIsDoneAndLeadsToTheMap) {
    struct Case {
        int level;
        const char* title;
        const char* next;
    };
    // Level 39 still has a successor and keeps the usual title with "Next"; level 40 is the last,
    // so the title changes and the button reads "Map".
    for (const Case& c : {Case{39, UIWinGame::kLevelTitle, "Next"}, Case{40, UIWinGame::kCampaignTitle, "Map"}}) {
        OpenLevel(c.level);
        UIWinGame& win = Win();
        win.gameObject().SetActive(true);
        EXPECT_EQ(win.title->text, c.title) << "level " << c.level;
        EXPECT_EQ(win.nextLabel->text, c.next) << "level " << c.level;
        if (c.level == kCampaignLevels) {
            // Advancing from level 40 yields the menu scene instead of a level 41.
            EXPECT_EQ(LevelFlow::AdvanceToNextLevel(), std::string(LevelFlow::kMenuScene)) << "after the last level, back";
        }
        win.gameObject().SetActive(false);
    }
}

}  // namespace
}  // namespace velmora
