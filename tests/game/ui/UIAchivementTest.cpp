/*
 * Checks how the achievements panel pays rewards and moves its rows from tier to tier. Tests write
 * progress straight into the stored profile, then open or reopen the panel so that it takes the
 * new values in, and call its claim methods. A plain claim pays at once, while a doubled one waits
 * for a rewarded video, so those tests start the ad services first and settle them after the video
 * is watched or closed. Claim ids count from 1, but the panel's row and mask arrays count from 0.
 */
#include "game/ui/UIAchivement.hpp"

#include <functional>

#include "RewardScreensFixture.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/UICoinBurst.hpp"

namespace velmora {
namespace {

using P = PlayerData;
using testing_ui::RewardScreensFixture;

// Alpha of a bonus button that cannot be used, about 0.553; a usable one has alpha 1.
constexpr float kDim = 141.0f / 255;

class UIAchivementTest : public RewardScreensFixture {};

TEST_F(UIAchivementTest, AFreshProfileShowsEveryLadderAtItsFirstTier) {
    UIAchivement& panel = OpenAchievements();
    // Listed in row order, so entry 0 belongs to claim id 1. Both this list and the awards below
    // need an entry for each of the panel's kRows rows.
    const char* labels[] = {
        "Shoot 0/20 arrows",         "Watch rewarded video 0/3 times", "Online 0/5 minutes",
        "Save princess 0/2 times",   "Open 0/2 chests",                "Kill 0/2 monsters",
        "Die from lava 0/3 times",   "Shoot at lock 0/20 times",       "Make lava contact water 0/5 times",
        "Complete 0/5 level",
    };
    const char* awards[] = {"200", "500", "500", "300", "300", "300", "200", "200", "10", "10"};
    for (int i = 0; i < UIAchivement::kRows; ++i) {
        SCOPED_TRACE(i + 1);
        const UIAchivement::Row& row = panel.rows[static_cast<std::size_t>(i)];
        EXPECT_EQ(row.label->text, labels[i]);
        EXPECT_EQ(row.award->text, awards[i]);
        // An active mask means the row cannot be claimed, as expected with no progress at all.
        EXPECT_TRUE(panel.mask[static_cast<std::size_t>(i)]->activeSelf());
        EXPECT_NEAR(row.bonus->color.a, kDim, 1e-6f);
        EXPECT_FALSE(row.g);
    }
    EXPECT_EQ(panel.listArchivement->anchoredPosition(), (Vector2{0, -795}));
}

TEST_F(UIAchivementTest, AClaimPaysTheRewardAndClimbsOneTier) {
    // One ladder's step from its first tier to its second. The target and award are references to
    // the stored prefs, so after a claim they read the new values, to be compared with the plain
    // numbers beside them.
    struct Row {
        int id;
        std::function<void()> reach;  // progress at the first target
        std::function<bool()> progressIsZero;
        IntPref& target;
        int nextTarget;
        IntPref& award;
        int nextAward;
        bool diamonds;
        int paid;
    };
    for (const Row& row : {
             // Row 1 reads: at 20 arrows the claim pays 200 gold, then the target becomes 40 and
             // the award 400. Row 3 mixes units, with progress in seconds and targets in minutes,
             // so 300 reaches the first target of 5. Rows 9 and 10 pay diamonds.
             Row{1, [] { P::number_arrow_in_life = 20; }, [] { return P::number_arrow_in_life == 0; }, P::arrow_in_life, 40,
                 P::award_arrow_in_life, 400, false, 200},
             Row{2, [] { P::number_watch_video_in_life = 3; }, [] { return P::number_watch_video_in_life == 0; },
                 P::watch_video_in_life, 4, P::award_watch_video_in_life, 700, false, 500},
             Row{3, [] { P::number_online_in_life = 300; }, [] { return P::number_online_in_life == 0; }, P::online_in_life,
                 10, P::award_online_in_life, 1000, false, 500},
             Row{4, [] { P::number_save_princess_in_life = 2; }, [] { return P::number_save_princess_in_life == 0; },
                 P::save_princess_in_life, 4, P::award_save_princess_in_life, 500, false, 300},
             Row{5, [] { P::number_open_gold_in_life = 2; }, [] { return P::number_open_gold_in_life == 0; },
                 P::open_gold_in_life, 4, P::award_open_gold_in_life, 500, false, 300},
             Row{6, [] { P::number_kill_enemy_in_life = 2; }, [] { return P::number_kill_enemy_in_life == 0; },
                 P::kill_enemy_in_life, 4, P::award_kill_enemy_in_life, 500, false, 300},
             Row{7, [] { P::number_death_lava_in_life = 3; }, [] { return P::number_death_lava_in_life == 0; },
                 P::death_in_life, 4, P::award_death_in_life, 300, false, 200},
             Row{8, [] { P::number_fire_to_nail_in_life = 20; }, [] { return P::number_fire_to_nail_in_life == 0; },
                 P::fire_to_nail_in_life, 30, P::award_fire_to_nail_in_life, 300, false, 200},
             Row{9, [] { P::number_lava_to_water_in_life = 5; }, [] { return P::number_lava_to_water_in_life == 0; },
                 P::lava_to_water_in_life, 10, P::award_lava_to_water_in_life, 15, true, 10},
             Row{10, [] { P::number_win_five_game_in_life = 5; }, [] { return P::number_win_five_game_in_life == 0; },
                 P::win_five_game_in_life, 10, P::award_win_five_game_in_life, 15, true, 10},
         }) {
        SCOPED_TRACE(row.id);
        // A new store for each row puts every ladder back on its first tier and both purses at 0.
        // The panel is closed at this point, so opening it below reads the new store.
        Prefs::OpenInMemory();
        // Armed by hand so the check further down can tell which claim switches it off: row 3's
        // does, the others leave it true.
        P::isPopuptime = true;
        UIAchivement& panel = OpenAchievements();
        const auto index = static_cast<std::size_t>(row.id - 1);
        panel.Claim(row.id);
        EXPECT_EQ(P::gold + P::diamond, 0) << "below the target nothing is paid";

        row.reach();
        // Progress was changed behind the open panel's back; activating it again brings the mask
        // and the bonus up to date.
        Reopen(panel);
        EXPECT_FALSE(panel.mask[index]->activeSelf());
        EXPECT_NEAR(panel.rows[index].bonus->color.a, 1, 1e-6f);
        panel.Claim(row.id);
        EXPECT_EQ(row.diamonds ? P::diamond : P::gold, row.paid);
        // The other purse must stay empty, which catches a reward paid in the wrong currency.
        EXPECT_EQ(row.diamonds ? P::gold : P::diamond, 0);
        EXPECT_EQ((row.diamonds ? panel.diamond : panel.coin)->text, std::to_string(row.paid));
        EXPECT_TRUE((row.diamonds ? panel.diamondParticle : panel.coinParticle)->isPlaying());
        // Progress starts again from zero and is not carried over: after 20 of 20 arrows the row
        // stands at 0 of 40.
        EXPECT_TRUE(row.progressIsZero());
        EXPECT_EQ(row.target, row.nextTarget);
        EXPECT_EQ(row.award, row.nextAward);
        EXPECT_TRUE(panel.mask[index]->activeSelf());
        EXPECT_EQ(P::isPopuptime, row.id != 3) << "claiming the minutes re-arms the menu's pop-up";
        // With progress back at 0 the row is below its new target, so a second claim must change
        // nothing.
        panel.Claim(row.id);
        EXPECT_EQ(row.diamonds ? P::diamond : P::gold, row.paid) << "one claim per tier";
        // Closed so that the next row's OpenAchievements is a real activation and refreshes the
        // panel.
        achievements->gameObject().SetActive(false);
    }
}

TEST_F(UIAchivementTest, TheVideoBonusPaysTwiceTheRewardOncePerTier) {
    StartServices();
    P::number_arrow_in_life = 20;
    UIAchivement& panel = OpenAchievements();

    panel.ClaimDouble(1);
    presenter->Close();  // a video closed early pays nothing and leaves the bonus there
    // The outcome of the video reaches the game through the ad services, so they have to settle
    // before the purse is checked.
    SettleAds();
    EXPECT_EQ(P::gold, 0);
    EXPECT_TRUE(panel.rows[0].g);

    panel.ClaimDouble(1);
    presenter->Watch();
    SettleAds();
    EXPECT_EQ(P::gold, 400) << "twice the first tier's 200";
    // The bonus video also counts towards the row for watched videos.
    EXPECT_EQ(P::number_watch_video_in_life, 1);
    // The old target moves on to 40, the second tier's, while the tier's own 200 is still
    // unclaimed. This is how the bonus is marked as taken without touching the normal claim.
    EXPECT_EQ(P::arrow_in_life_old, 40);
    EXPECT_NEAR(panel.rows[0].bonus->color.a, kDim, 1e-6f);
    const int shown = presenter->presentedCount();
    panel.ClaimDouble(1);
    SettleAds();
    // Counting presented videos shows that the refused request did not even start one.
    EXPECT_EQ(presenter->presentedCount(), shown) << "taken for this tier";

    panel.Claim(1);
    // The normal reward is still paid after the bonus: 400 + 200.
    EXPECT_EQ(P::gold, 600);
    // The claim zeroed the progress, so it is set to the second tier's target of 40 before the
    // bonus can be offered again.
    P::number_arrow_in_life = 40;
    Reopen(panel);
    EXPECT_NEAR(panel.rows[0].bonus->color.a, 1, 1e-6f) << "the next tier offers its bonus";
    panel.ClaimDouble(1);
    presenter->Watch();
    SettleAds();
    EXPECT_EQ(P::gold, 600 + 800) << "twice the second tier's 400";
}

TEST_F(UIAchivementTest, TheVideoThatReachesItsTargetSaysSo) {
    StartServices();
    P::number_win_five_game_in_life = 5;
    // One short of the first target of 3, so the video watched for row 10's bonus is the one that
    // completes the video row and brings up the toast.
    P::number_watch_video_in_life = 2;
    UIAchivement& panel = OpenAchievements();
    panel.ClaimDouble(10);
    presenter->Watch();
    SettleAds();
    // Twice row 10's first reward of 10 diamonds.
    EXPECT_EQ(P::diamond, 20);
    EXPECT_EQ(P::number_watch_video_in_life, 3);
    EXPECT_EQ(toast->label->text, "Watch reward video 3 times");
}

TEST_F(UIAchivementTest, MinutesOnlineAreWholeMinutesOfTheSecondsCounted) {
    // 299.9 / 60 is just under 5 and is cut down to 4, not rounded up, so the row stays masked and
    // the claim pays nothing.
    P::number_online_in_life = 299.9f;
    UIAchivement& panel = OpenAchievements();
    EXPECT_EQ(panel.rows[2].label->text, "Online 4/5 minutes");
    EXPECT_TRUE(panel.mask[2]->activeSelf());
    panel.Claim(3);
    EXPECT_EQ(P::gold, 0);
    P::number_online_in_life = 300;
    Reopen(panel);
    EXPECT_EQ(panel.rows[2].label->text, "Online 5/5 minutes");
    panel.Claim(3);
    EXPECT_EQ(P::gold, 500);
}

TEST_F(UIAchivementTest, BackShowsTheStartScreen) {
    // Hidden first, so that finding it active afterwards proves the back button showed it.
    start->SetActive(false);
    UIAchivement& panel = OpenAchievements();
    panel.OnClickBack();
    EXPECT_TRUE(start->activeSelf());
    EXPECT_FALSE(panel.gameObject().activeSelf());
}

}  // namespace
}  // namespace velmora
