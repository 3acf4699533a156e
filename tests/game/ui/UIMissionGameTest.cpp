/*
 * Drives the daily missions panel against the counters, claim marks and purse kept as static state
 * in PlayerData, and checks both what the panel shows and what it pays. A test puts mission ids
 * into the six slots or keeps the fixture's own, sets the counters, then opens the panel, since
 * opening is what turns them into labels, masks and progress texts. Claims go straight to the
 * click handlers with a slot number counted from 1, while the panel's slots and masks are indexed
 * from 0. The later tests follow the count of claimed missions to its reward, an outfit at
 * fifteen.
 */
#include "game/ui/UIMissionGame.hpp"

#include "RewardScreensFixture.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/UICoinBurst.hpp"
#include "game/ui/UIPopupComplete.hpp"

namespace velmora {
namespace {

using P = PlayerData;
using testing_ui::RewardScreensFixture;

class UIMissionGameTest : public RewardScreensFixture {};

TEST_F(UIMissionGameTest, ASlotShowsItsMissionsRowAndPaysItWhicheverSlotItIsIn) {
    // The ids are listed in slot order, so slot n shows ids[n - 1]. In the first row slot 4 takes
    // ids[3] = 0, the 20-arrow mission; the second row has the same mission in slot 1 and expects
    // the same label and pay.
    struct Row {
        std::vector<int> ids;
        int slot;
        const char* label;
        const char* amount;
        int coins;
        int diamonds;
    };
    for (const Row& row : {
             Row{{1, 2, 3, 0, 4, 5}, 4, "Shoot 20 arrows", "300", 300, 0},
             Row{{0, 1, 2, 3, 4, 5}, 1, "Shoot 20 arrows", "300", 300, 0},
             Row{{9, 1, 2, 3, 4, 5}, 1, "Shoot 60 arrows", "20", 0, 20},
             Row{{1, 2, 3, 4, 5, 8}, 6, "Complete 3 levels each mode", "20", 0, 20},
             Row{{1, 5, 3, 4, 0, 8}, 2, "Online for 300 seconds", "1000", 1000, 0},
         }) {
        SCOPED_TRACE(row.label);
        P::gold = 0;
        P::diamond = 0;
        // Claim marks belong to the slot, not to the mission. The second and third rows both claim
        // slot 1, so a mark left from the one would make the other pay nothing.
        for (int slot = 1; slot <= 6; ++slot) P::GetMission(slot) = 0;
        SetMissions(row.ids);
        // Set again for each row because a claim puts the counter of its mission back to 0.
        P::fire_20_arows = 20;
        P::fire_60_arows = 60;
        P::complete_3_level_get_gold = 3;
        P::time_online_300s = 300;
        UIMissionGame& panel = OpenMissions();
        const UIMissionGame::Slot& slot = panel.slots[static_cast<std::size_t>(row.slot - 1)];
        EXPECT_EQ(slot.label->text, row.label);
        EXPECT_EQ(slot.gold->text, row.amount);
        // The reward icon is told apart by its number of shapes: entry 0 of list_image_gold for
        // diamonds, entry 1 for coins.
        EXPECT_EQ(slot.coin->shapes.size(), panel.list_image_gold[row.diamonds > 0 ? 0 : 1].size());
        EXPECT_FALSE(panel.mask[static_cast<std::size_t>(row.slot - 1)]->activeSelf());

        panel.OnClickClaim(row.slot);
        EXPECT_EQ(P::gold, row.coins);
        EXPECT_EQ(P::diamond, row.diamonds);
        EXPECT_EQ(panel.gold->text, std::to_string(row.coins));
        EXPECT_EQ(panel.diamond->text, std::to_string(row.diamonds));
        EXPECT_EQ((row.diamonds > 0 ? panel.particleDiamond : panel.particleCoin)->isPlaying(), true);
        missions->gameObject().SetActive(false);
    }
}

TEST_F(UIMissionGameTest, AClaimPaysOnceHoweverOftenItIsPressed) {
    // 25 is past the 20 that slot 1 needs but short of 60, so the same arrows complete one mission
    // and leave the other open.
    P::fire_20_arows = 25;
    P::fire_60_arows = 25;
    UIMissionGame& panel = OpenMissions();
    ASSERT_TRUE(panel.slots[0].claim);
    panel.OnClickClaim(1);
    EXPECT_EQ(P::gold, 300);
    EXPECT_EQ(P::GetMission1, 1);
    EXPECT_EQ(P::mission_complete_daily, 1);
    EXPECT_EQ(panel.mission_complete->text, "Complete 1/15 missions");
    EXPECT_EQ(P::fire_20_arows, 0) << "the claim starts the mission's counter over";
    EXPECT_EQ(P::fire_60_arows, 25) << "the 60-arrow mission keeps its progress";
    EXPECT_TRUE(panel.mask[0]->activeSelf());
    EXPECT_TRUE(panel.slots[0].claimedStamp->activeSelf());
    EXPECT_EQ(panel.slots[0].progressText->text, "20/20") << "a claimed mission reads as done";

    // Even with the mask out of the way the slot pays nothing more today.
    panel.mask[0]->SetActive(false);
    panel.OnClickClaim(1);
    // With the counter full again, the claim mark alone keeps the slot shut after reopening.
    P::fire_20_arows = 20;
    Reopen(panel);
    EXPECT_TRUE(panel.mask[0]->activeSelf()) << "claimed today, whatever its counter says";
    panel.OnClickClaim(1);
    EXPECT_EQ(P::gold, 300);
    EXPECT_EQ(P::mission_complete_daily, 1);

    // An incomplete mission and slots outside 1 to 6 pay nothing.
    panel.OnClickClaim(2);
    panel.OnClickClaim(0);
    panel.OnClickClaim(7);
    EXPECT_EQ(P::gold, 300);
}

// The six in the name is the mission's id; it sits in slot 4 here. A slot counts once its counter
// is full or its claim mark is set. In "one complete, one claimed" the arrows stand at 0 with a
// mark and the monsters at 2 without one, which gives 2/2.
TEST_F(UIMissionGameTest, MissionSixCountsTheOtherSlotsCompleteOrClaimedToday) {
    // Slot 4 holds "Complete 2 missions"; slot 1 shoots 20 arrows, slot 3 kills 2 monsters.
    struct Case {
        const char* what;
        bool arrowsDone, arrowsClaimed, monstersDone, monstersClaimed;
        int have;
    };
    for (const Case& c : {
             Case{"nothing done", false, false, false, false, 0},
             Case{"one complete", true, false, false, false, 1},
             Case{"two complete", true, false, true, false, 2},
             Case{"one complete, one claimed", false, true, true, false, 2},
             Case{"both claimed", false, true, false, true, 2},
             Case{"one claimed only", false, true, false, false, 1},
         }) {
        SCOPED_TRACE(c.what);
        SetMissions({0, 1, 4, 6, 7, 9});
        for (int slot = 1; slot <= 6; ++slot) P::GetMission(slot) = 0;
        P::fire_20_arows = c.arrowsDone ? 20 : 0;
        P::kill_2_enemy = c.monstersDone ? 2 : 0;
        P::GetMission1 = c.arrowsClaimed ? 1 : 0;
        P::GetMission3 = c.monstersClaimed ? 1 : 0;
        UIMissionGame& panel = OpenMissions();
        EXPECT_EQ(panel.slots[3].claim, c.have >= 2);
        EXPECT_EQ(panel.mask[3]->activeSelf(), c.have < 2);
        EXPECT_EQ(panel.slots[3].progressText->text, std::to_string(c.have) + "/2");
        missions->gameObject().SetActive(false);
    }
}

// Claiming slot 1 empties its counter, so a count of full counters alone would drop from 2/2 to
// 1/2 and lock the mission the player had just earned. The claim mark takes the counter's place.
TEST_F(UIMissionGameTest, ClaimingOneOfTheTwoLeavesMissionSixAtTwoOfTwo) {
    SetMissions({0, 1, 4, 6, 7, 9});
    P::fire_20_arows = 20;
    P::kill_2_enemy = 2;
    UIMissionGame& panel = OpenMissions();
    panel.OnClickClaim(1);
    EXPECT_EQ(P::fire_20_arows, 0) << "the claim still starts the arrows' counter over";
    EXPECT_EQ(panel.slots[3].progressText->text, "2/2") << "shown at once, not only at the next opening";
    panel.OnClickClaim(3);
    Reopen(panel);
    EXPECT_TRUE(panel.slots[3].claim);
    EXPECT_FALSE(panel.mask[3]->activeSelf());
    panel.OnClickClaim(4);
    EXPECT_EQ(P::gold, 300 + 300 + 500);
}

TEST_F(UIMissionGameTest, OpeningAgainKeepsWhatASlotShows) {
    UIMissionGame& panel = OpenMissions();
    // A marker text no mission has: it survives reopening only if the label is left alone while
    // the slot's id stays the same.
    panel.slots[0].label->SetText("as it was");
    Reopen(panel);
    EXPECT_EQ(panel.slots[0].label->text, "as it was") << "nothing is set again for an unchanged id";
    EXPECT_EQ(panel.slots[0].progressText->text, "0/20");
}

TEST_F(UIMissionGameTest, FifteenClaimsTakeTheNextOutfitAndAVideoCountsOne) {
    StartServices();
    P::mission_complete_daily = 14;
    UIMissionGame& panel = OpenMissions();
    // The selection is one below the outfit's number: 16 stands for stick_man17, which is card 0
    // in the list.
    EXPECT_EQ(panel.stick_man_select, 16);
    EXPECT_TRUE(panel.list_stick_man_card[0]->activeSelf());
    panel.OnClickClaimMission();
    EXPECT_EQ(P::mission_complete_daily, 14) << "not yet";
    EXPECT_EQ(P::stick_man17, 0);

    panel.OnClickDoubleClaim();
    // The ad's outcome is read only after SettleAds, both for the video closed early and for the
    // one watched to its end.
    presenter->Close();  // closed early: nothing counted
    SettleAds();
    EXPECT_EQ(P::mission_complete_daily, 14);
    panel.OnClickDoubleClaim();
    presenter->Watch();
    SettleAds();
    EXPECT_EQ(P::mission_complete_daily, 15);
    EXPECT_EQ(panel.mission_complete->text, "Complete 15/15 missions");
    EXPECT_EQ(P::gold, 0) << "the video pays no coins";

    panel.OnClickClaimMission();
    EXPECT_EQ(P::stick_man17, 1);
    EXPECT_EQ(P::mission_complete_daily, 0);
    EXPECT_EQ(panel.mission_complete->text, "Complete 0/15 missions");
    EXPECT_TRUE(panel.list_stick_man_card[0]->activeSelf()) << "the card shows the outfit just granted";

    // Fifteen more within the same opening take the next outfit, not the same one again.
    P::mission_complete_daily = 15;
    // The card still shows outfit 17 at this point, so the claim has to look up the next unowned
    // outfit itself. Reopening then moves the selection to 18, which is stick_man19 on card 2.
    panel.OnClickClaimMission();
    EXPECT_EQ(P::stick_man18, 1);
    Reopen(panel);
    EXPECT_EQ(panel.stick_man_select, 18);
    EXPECT_TRUE(panel.list_stick_man_card[2]->activeSelf());
    EXPECT_FALSE(panel.list_stick_man_card[0]->activeSelf());
}

TEST_F(UIMissionGameTest, GetOutfitSaysWhatItDidOrWhatIsStillMissing) {
    struct Case {
        int claimed;      // missions counted today
        int ownedBefore;  // mission outfits owned already, from the first
        const char* toast;
    };
    for (const Case& c : {Case{0, 0, "Complete 15 more missions to get Pirate"},
                          Case{14, 1, "Complete 1 more mission to get Blaze"},
                          Case{15, 2, "Night Ninja is yours: wear it from the shop"},
                          Case{15, 4, "You own every mission outfit already"}}) {
        SCOPED_TRACE(c.toast);
        // Owns the first ownedBefore outfits from 17 on: with 2, outfits 17 and 18 are owned and
        // 19 is the next to be granted.
        for (int outfit = 17; outfit <= 20; ++outfit) P::stick_man(outfit) = outfit - 17 < c.ownedBefore ? 1 : 0;
        P::mission_complete_daily = c.claimed;
        UIMissionGame& panel = OpenMissions();
        panel.OnClickClaimMission();
        EXPECT_TRUE(toast->gameObject().activeSelf());
        EXPECT_EQ(toast->label->text, c.toast);
        // Seconds turned into frames at 60 a second, with a tenth of a second more to get past the
        // toast's end.
        engine->RunFrames(static_cast<int>((UIPopupComplete::kShownSeconds + 0.1f) * 60));
        EXPECT_FALSE(toast->gameObject().activeSelf());
        missions->gameObject().SetActive(false);
    }
}

TEST_F(UIMissionGameTest, WithEveryOutfitOwnedAFullCountIsSpentOnNothing) {
    for (int outfit = 17; outfit <= 20; ++outfit) P::stick_man(outfit) = 1;
    // One above the fifteen needed, which shows that the count goes back to 0 and does not carry
    // the extra one over.
    P::mission_complete_daily = 16;
    P::gold = 40;
    UIMissionGame& panel = OpenMissions();
    panel.OnClickClaimMission();
    EXPECT_EQ(P::mission_complete_daily, 0);
    // Outfits 1 to 16 must stay unowned: a full count does not fall back on an outfit from outside
    // the mission set.
    for (int outfit = 1; outfit <= 20; ++outfit) EXPECT_EQ(P::stick_man(outfit), outfit >= 17 ? 1 : 0);
    EXPECT_EQ(P::gold, 40);
}

TEST_F(UIMissionGameTest, BackShowsTheStartScreen) {
    // Hidden first, so that the start screen can only be visible afterwards through
    // BackToStartGame.
    start->SetActive(false);
    UIMissionGame& panel = OpenMissions();
    panel.BackToStartGame();
    EXPECT_TRUE(start->activeSelf());
    EXPECT_FALSE(panel.gameObject().activeSelf());
}

}  // namespace
}  // namespace velmora
