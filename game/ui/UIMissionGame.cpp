/*
 * Fills the mission panel from the profile whenever it is enabled, and pays its claims. A slot's
 * mission id picks a table row for the picture, label and reward, while GameData judges most
 * missions complete. A claim pays coins or diamonds, marks the slot and adds one to the daily
 * tally, and a full tally is exchanged for the next outfit not owned. The loading steps must run
 * before a claim, which relies on the claim flag and reward they leave in the slot.
 */
#include "game/ui/UIMissionGame.hpp"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameData.hpp"
#include "game/core/PlayerData.hpp"
#include "game/services/QNBridge.hpp"
#include "game/ui/UICoinBurst.hpp"
#include "game/ui/UIPopupComplete.hpp"
#include "game/ui/UISounds.hpp"

namespace velmora {

namespace {

using M = PlayerData::MISSION_GAME;

// Where the list stands when the panel opens: its top.
constexpr Vector2 kListTop{-5, -541};
constexpr int kDiamondIcon = 0;
constexpr int kCoinIcon = 1;
// The mission-reward outfits, in the order they are granted.
constexpr int kFirstRewardOutfit = 16;
constexpr int kRewardOutfits = 4;

// The amount is only the text on the row; what a claim pays is coins or diamonds, so change them
// together. The icon also decides which of the two is paid.
struct MissionRow {
    int picture;  // into list_image_mission
    int icon;     // into list_image_gold
    const char* amount;
    int coins;
    int diamonds;
    const char* label;
};

// By mission id. The labels of 2 and 8 are the game's own, whatever their tests ask.
constexpr MissionRow kMissionRows[] = {
    {0, kCoinIcon, "300", 300, 0, "Shoot 20 arrows"},
    {6, kCoinIcon, "500", 500, 0, "Complete 5 levels"},
    {3, kCoinIcon, "700", 700, 0, "Pass 3 levels in mode"},
    {5, kCoinIcon, "300", 300, 0, "Play 3 modes"},
    {1, kCoinIcon, "300", 300, 0, "Kill 2 monsters"},
    {2, kCoinIcon, "1000", 1000, 0, "Online for 300 seconds"},
    {4, kCoinIcon, "500", 500, 0, "Complete 2 missions"},
    {6, kDiamondIcon, "20", 0, 20, "Complete 15 levels"},
    {3, kDiamondIcon, "20", 0, 20, "Complete 3 levels each mode"},
    {0, kDiamondIcon, "20", 0, 20, "Shoot 60 arrows"},
};
// Taken from the table, so SelectMissionImage's range check follows when a row is added. Rows are
// found by position: a mission's id is its index.
constexpr int kMissionCount = static_cast<int>(std::size(kMissionRows));

// Without a GameData instance no mission counts as complete, so nothing can be claimed.
bool Check(int idMission) {
    const GameData* hub = GameData::instance.get();
    return hub && hub->CheckMissionInGame(idMission);
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Outfits count from 0 but their ownership entries from 1: outfit 16 is kept under 17. The
// reference lets the caller grant the outfit by writing to it.
IntPref& RewardOutfitOwned(int outfitId) { return PlayerData::stick_man(outfitId + 1); }

// The first mission-reward outfit not owned yet, or none.
int NextRewardOutfit() {
    // Tries outfits 16 to 19 in order, so with 16 and 17 owned the answer is 18.
    for (int outfit = kFirstRewardOutfit; outfit < kFirstRewardOutfit + kRewardOutfits; ++outfit) {
        if (RewardOutfitOwned(outfit) == 0) return outfit;
    }
    return -1;
}

}  // namespace

// ---- opening ---------------------------------------------------------------------------

void UIMissionGame::OnEnable() {
    LoadMaskMission();
    LoadMissionOnDay();
    MissionCompleteInGame();
    CoinDiamond();
    SelectStickman();
}

void UIMissionGame::LoadMaskMission() {
    for (int slot = 1; slot <= kSlots; ++slot) {
        Slot& row = slots[slot - 1];
        const bool claimed = PlayerData::GetMission(slot) >= 1;
        if (!claimed) row.claim = IsComplete(slot);
        // The mask covers a slot that is claimed or not yet complete; only one waiting to be
        // claimed is left bare. The stamp tells the two masked cases apart.
        SetShown(mask[slot - 1], claimed || !row.claim);
        SetShown(row.claimedStamp, claimed);
    }
}

void UIMissionGame::LoadMissionOnDay() {
    if (rect_list_mission) rect_list_mission->SetAnchoredPosition(kListTop);
    for (int slot = 1; slot <= kSlots; ++slot) {
        SelectMissionImage(PlayerData::ID_Mission(slot), slots[slot - 1]);
        ShowProgress(slot);
    }
}

void UIMissionGame::SelectMissionImage(int idMission, Slot& slot) {
    // A slot that already holds this mission is left alone, and so is one whose id has no row in
    // the table, which keeps the reward it had.
    if (slot.id == idMission || idMission < 0 || idMission >= kMissionCount) return;
    slot.id = idMission;
    const MissionRow& row = kMissionRows[idMission];
    if (slot.mission && row.picture < static_cast<int>(list_image_mission.size())) {
        slot.mission->shapes = list_image_mission[row.picture];
    }
    if (slot.coin && row.icon < static_cast<int>(list_image_gold.size())) {
        slot.coin->shapes = list_image_gold[row.icon];
    }
    if (slot.gold) slot.gold->SetText(row.amount);
    slot.g = row.coins;
    slot.d = row.diamonds;
    // OnClickClaim pays by this flag, so a diamond row needs its reward in diamonds: its coins are
    // not looked at.
    slot.getDiamond = row.icon == kDiamondIcon;
    if (slot.label) slot.label->SetText(row.label);
}

void UIMissionGame::MissionCompleteInGame() {
    const int have = PlayerData::mission_complete_daily;
    const int need = PlayerData::number_mission_stickman_complete;
    if (mission_complete) {
        mission_complete->SetText("Complete " + std::to_string(have) + "/" + std::to_string(need) + " missions");
    }
    // The cast keeps the division from dropping the fraction: 1 of 4 fills a quarter. Claims go on
    // adding after the target is met, so the clamp holds the bar at full.
    if (mission_complete_bar) mission_complete_bar->fillAmount = std::clamp(static_cast<float>(have) / need, 0.0f, 1.0f);
}

void UIMissionGame::CoinDiamond() {
    if (gold) gold->SetText(std::to_string(PlayerData::gold));
    if (diamond) diamond->SetText(std::to_string(PlayerData::diamond));
}

void UIMissionGame::SelectStickman() {
    const int outfit = NextRewardOutfit();
    if (outfit < 0) return;  // all four owned: the cards stay as they are
    // Card 0 stands for outfit 16, so outfit 18 shows card 2 and hides the other three.
    for (int card = 0; card < kRewardOutfits; ++card) SetShown(list_stick_man_card[card], card == outfit - kFirstRewardOutfit);
    stick_man_select = outfit;
}

// ---- buttons ---------------------------------------------------------------------------

void UIMissionGame::OnClickClaim(int id) {
    if (id < 1 || id > kSlots) return;
    Slot& slot = slots[id - 1];
    // Claimed today already: the mask is not all that stands between a slot and a second payment.
    if (!slot.claim || PlayerData::GetMission(id) >= 1) return;

    if (slot.getDiamond) {
        PlayerData::diamond += slot.d;
        if (particleDiamond) {
            // One burst serves all the slots, so it is aimed at the button just pressed before
            // each play.
            particleDiamond->flyFrom = slot.claimButton;
            particleDiamond->Play();
        }
        CoinDiamond();
        ui_sounds::CollectDiamond();
    } else {
        PlayerData::gold += slot.g;
        if (particleCoin) {
            particleCoin->flyFrom = slot.claimButton;
            particleCoin->Play();
        }
        CoinDiamond();
        ui_sounds::BuyGold();
    }
    PlayerData::mission_complete_daily += 1;
    MissionCompleteInGame();
    // Must come before the progress loop below, which shows a claimed slot as full and counts it
    // for "Complete 2 missions" even after its counter is reset.
    PlayerData::GetMission(id) = 1;
    if (GameData* hub = GameData::instance.get()) hub->SetInitialMission(slot.id);
    SetShown(mask[id - 1], true);
    SetShown(slot.claimedStamp, true);
    // The claim's reset can move other rows too (mission 8 empties mission 2's counters).
    for (int other = 1; other <= kSlots; ++other) ShowProgress(other);
}

void UIMissionGame::OnClickDoubleClaim() {
    if (QNBridge* bridge = QNBridge::instance.get()) bridge->ShowRewarded(Action(this, &UIMissionGame::OnVideoWatched));
}

void UIMissionGame::OnVideoWatched() {
    // A watched video counts as one more mission towards the outfit; it pays no coins or diamonds
    // and marks no slot.
    PlayerData::mission_complete_daily += 1;
    MissionCompleteInGame();
}

void UIMissionGame::OnClickClaimMission() {
    ui_sounds::Click();
    const int have = PlayerData::mission_complete_daily;
    const int need = PlayerData::number_mission_stickman_complete;
    // The opening may have found no outfit to choose, so the number is checked before it indexes
    // the names, which start at outfit 16.
    const bool aimed = stick_man_select >= kFirstRewardOutfit && stick_man_select < kFirstRewardOutfit + kRewardOutfits;
    const std::string outfitName = aimed ? stick_man_names[static_cast<std::size_t>(stick_man_select - kFirstRewardOutfit)] : "";
    if (have < need) {
        // With 3 of 5 done the toast asks for 2 more missions, and the tally is left as it is.
        const int missing = need - have;
        Toast("Complete " + std::to_string(missing) + " more mission" + (missing == 1 ? "" : "s") + " to get " +
              (outfitName.empty() ? std::string("the outfit") : outfitName));
        return;
    }
    PlayerData::mission_complete_daily = 0;
    MissionCompleteInGame();
    // The outfit chosen at the opening may have been granted since (a second claim within one
    // opening): the next one not owned is granted instead of the same one twice.
    if (aimed && RewardOutfitOwned(stick_man_select) != 0 && NextRewardOutfit() >= 0) {
        stick_man_select = NextRewardOutfit();
    }
    // Checked again because the search above may have found nothing left to grant.
    if (aimed && RewardOutfitOwned(stick_man_select) == 0) {
        RewardOutfitOwned(stick_man_select) = 1;
        Toast(stick_man_names[static_cast<std::size_t>(stick_man_select - kFirstRewardOutfit)] + " is yours: wear it from the shop");
    } else {
        Toast("You own every mission outfit already");
    }
}

void UIMissionGame::Toast(std::string text) {
    if (ui_popup) ui_popup->Show(std::move(text));
}

void UIMissionGame::BackToStartGame() {
    ui_sounds::Click();
    SetShown(start_game, true);
    gameObject().SetActive(false);
}

// ---- progress --------------------------------------------------------------------------

bool UIMissionGame::IsComplete(int slot) const {
    const int id = PlayerData::ID_Mission(slot);
    // "Complete 2 missions" depends on the other slots, so it is worked out here; the rest are
    // left to GameData.
    if (id != static_cast<int>(M::complete_2_mission)) return Check(id);
    return OtherMissionsDone(slot) >= 2;
}

// A claim starts a mission's counter over, yet the player did complete it: a slot claimed today
// counts as done for "Complete 2 missions" as much as one waiting to be claimed.
int UIMissionGame::OtherMissionsDone(int slot) {
    int done = 0;
    for (int other = 1; other <= kSlots; ++other) {
        // The slot asking is skipped, so the mission cannot count itself. One slot claimed and
        // another waiting make 2, which is enough.
        if (other == slot) continue;
        if (PlayerData::GetMission(other) >= 1 || Check(PlayerData::ID_Mission(other))) ++done;
    }
    return done;
}

UIMissionGame::Progress UIMissionGame::ProgressOf(int slot) const {
    using P = PlayerData;
    // Counters can run past their target, so each is capped for display: 27 arrows read as 20/20.
    const auto upTo = [](int value, int most) { return std::clamp(value, 0, most); };
    switch (static_cast<M>(static_cast<int>(P::ID_Mission(slot)))) {
        case M::mission_20_arrows: return {upTo(P::fire_20_arows, 20), 20};
        case M::mission_complete_5_game: return {upTo(P::complete_5_game, 5), 5};
        case M::mission_complete_3_level:
            // Each mode is capped at 3 before adding, so extra levels in one cannot stand in for
            // another: 5, 2 and 0 give 3 + 2 + 0, or 5/9.
            return {upTo(P::complete_3_level_save_people, 3) + upTo(P::complete_3_level_get_gold, 3) +
                        upTo(P::complete_3_level_kill_enemy, 3),
                    9};
        case M::mission_play_three_mode: return {upTo(P::mode1, 1) + upTo(P::mode2, 1) + upTo(P::mode3, 1), 3};
        case M::mission_kill_2_enemy: return {upTo(P::kill_2_enemy, 2), 2};
        case M::mission_kill_time_online_300s: return {upTo(static_cast<int>(P::time_online_300s), 300), 300};
        case M::complete_2_mission: return {upTo(OtherMissionsDone(slot), 2), 2};
        case M::mission_complete_15_level: return {upTo(P::complete_15_level, 15), 15};
        case M::mission_complete_each_mode_3_level:
            // Follows the best single mode instead of the sum: counts of 1, 2 and 0 read as 2/3.
            return {upTo(std::max({static_cast<int>(P::complete_3_level_save_people), static_cast<int>(P::complete_3_level_get_gold),
                                   static_cast<int>(P::complete_3_level_kill_enemy)}),
                         3),
                    3};
        case M::mission_fire_60_arows: return {upTo(P::fire_60_arows, 60), 60};
    }
    return {};
}

void UIMissionGame::ShowProgress(int slot) {
    const Slot& row = slots[slot - 1];
    Progress progress = ProgressOf(slot);
    if (PlayerData::GetMission(slot) >= 1) progress.have = progress.need;  // done for today, whatever its counter

    // Divided as a float, so 5 of 20 fills a quarter of the bar.
    if (row.progressFill) row.progressFill->fillAmount = static_cast<float>(progress.have) / progress.need;
    if (row.progressText) row.progressText->SetText(std::to_string(progress.have) + "/" + std::to_string(progress.need));
}

}  // namespace velmora
