/*
 * Drives the achievements panel from a table that ties each row to its saved counter, target and
 * reward. Opening the panel redraws the rows through LoadReward, which also notes in `g` which of
 * them have reached their target. Claim tests the live progress, pays, zeroes the counter and
 * raises the tier, while the video bonus goes by `g` and a second target, `oldTarget`. The two
 * rewards can therefore be taken in either order. Rows are numbered from 1, the arrays from 0.
 */
#include "game/ui/UIAchivement.hpp"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/PlayerData.hpp"
#include "game/services/QNBridge.hpp"
#include "game/ui/ResultScreenParts.hpp"
#include "game/ui/UICoinBurst.hpp"
#include "game/ui/UISounds.hpp"

namespace velmora {

namespace {

using P = PlayerData;

// Where the list stands when the panel opens: its top.
constexpr Vector2 kListTop{0, -795};
constexpr float kBonusBright = 255.0f / 255;
constexpr float kBonusDim = 141.0f / 255;
constexpr int kMinutesRow = 3;

// `target` climbs with a claim and `oldTarget` with a bonus; the bonus is open while `target` is
// not below `oldTarget`. If both stand at 40 with a step of 20, a bonus lifts `oldTarget` to 60
// and closes it, and a claim lifts `target` to 60 and opens it for the next tier.
struct Ladder {
    IntPref* counter;  // none for the minutes online, counted in seconds
    IntPref& target;
    int targetStep;
    IntPref& oldTarget;
    IntPref& award;
    int awardStep;
    bool paysDiamonds;
    const char* prefix;
    const char* suffix;
};

// In panel order; row n is kLadders[n - 1].
const std::array<Ladder, UIAchivement::kRows>& Ladders() {
    // Built once, on the first call. The entries hold references and pointers into PlayerData, so
    // they read current values, and a const Ladder can still be written through.
    static const std::array<Ladder, UIAchivement::kRows> ladders{{
        {&P::number_arrow_in_life, P::arrow_in_life, 20, P::arrow_in_life_old, P::award_arrow_in_life, 200, false,
         "Shoot ", " arrows"},
        {&P::number_watch_video_in_life, P::watch_video_in_life, 1, P::watch_video_in_life_old,
         P::award_watch_video_in_life, 200, false, "Watch rewarded video ", " times"},
        {nullptr, P::online_in_life, 5, P::online_in_life_old, P::award_online_in_life, 500, false, "Online ",
         " minutes"},
        {&P::number_save_princess_in_life, P::save_princess_in_life, 2, P::save_princess_in_life_old,
         P::award_save_princess_in_life, 200, false, "Save princess ", " times"},
        {&P::number_open_gold_in_life, P::open_gold_in_life, 2, P::open_gold_in_life_old, P::award_open_gold_in_life,
         200, false, "Open ", " chests"},
        {&P::number_kill_enemy_in_life, P::kill_enemy_in_life, 2, P::kill_enemy_in_life_old,
         P::award_kill_enemy_in_life, 200, false, "Kill ", " monsters"},
        {&P::number_death_lava_in_life, P::death_in_life, 1, P::death_in_life_old, P::award_death_in_life, 100, false,
         "Die from lava ", " times"},
        {&P::number_fire_to_nail_in_life, P::fire_to_nail_in_life, 10, P::fire_to_nail_in_life_old,
         P::award_fire_to_nail_in_life, 100, false, "Shoot at lock ", " times"},
        {&P::number_lava_to_water_in_life, P::lava_to_water_in_life, 5, P::lava_to_water_in_life_old,
         P::award_lava_to_water_in_life, 5, true, "Make lava contact water ", " times"},
        {&P::number_win_five_game_in_life, P::win_five_game_in_life, 5, P::win_five_game_in_life_old,
         P::award_win_five_game_in_life, 5, true, "Complete ", " level"},
    }};
    return ladders;
}

// Id 1 reads index 0. The index is not checked here, so Claim and ClaimDouble test ValidRow first.
const Ladder& LadderOf(int id) { return Ladders()[static_cast<std::size_t>(id - 1)]; }

// The progress in the target's unit: whole minutes for the minutes online.
int ProgressOf(const Ladder& ladder) {
    // Integer division drops the part minute: 299 seconds count as 4 minutes.
    if (!ladder.counter) return static_cast<int>(static_cast<float>(P::number_online_in_life)) / 60;
    return *ladder.counter;
}

// Progress beyond the target is not carried over: 47 arrows against a target of 40 leave 0, not 7.
void ResetProgress(const Ladder& ladder) {
    if (ladder.counter) {
        *ladder.counter = 0;
    } else {
        P::number_online_in_life = 0;
    }
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetBonusLook(const UIAchivement::Row& row, float alpha) {
    // The image turns plain white at this alpha, while the label keeps its own colour and changes
    // in alpha alone.
    if (row.bonus) row.bonus->color = Color{1, 1, 1, alpha};
    if (row.bonusLabel) row.bonusLabel->color.a = alpha;
}

bool ValidRow(int id) { return id >= 1 && id <= UIAchivement::kRows; }

}  // namespace

// ---- opening ---------------------------------------------------------------------------

void UIAchivement::OnEnable() {
    SetPosAchivementListAndCoinDiamond();
    LoadReward();
}

void UIAchivement::SetPosAchivementListAndCoinDiamond() {
    if (listArchivement) listArchivement->SetAnchoredPosition(kListTop);
    ShowBalances();
}

void UIAchivement::LoadReward() {
    for (int id = 1; id <= kRows; ++id) {
        const Ladder& ladder = LadderOf(id);
        Row& row = rows[id - 1];
        const int progress = ProgressOf(ladder);
        const int target = ladder.target;
        if (row.label) row.label->SetText(ladder.prefix + std::to_string(progress) + "/" + std::to_string(target) + ladder.suffix);
        if (row.award) row.award->SetText(std::to_string(static_cast<int>(ladder.award)));
        const bool reached = progress >= target;
        SetShown(mask[id - 1], !reached);
        // Reaching the target is not enough for the bright look: a tier whose bonus was already
        // taken has `oldTarget` above `target` and stays dim.
        SetBonusLook(row, reached && target >= ladder.oldTarget ? kBonusBright : kBonusDim);
        // Kept as a flag because a claim zeroes the progress; ClaimDouble can then still offer the
        // bonus for the tier just claimed.
        row.g = reached;
        // The cast avoids integer division: 30 of 40 fills 0.75, and 50 of 40 is held at 1.
        if (row.progressFill) row.progressFill->fillAmount = std::clamp(static_cast<float>(progress) / target, 0.0f, 1.0f);
        SetShown(row.claimedStamp, false);
    }
}

// ---- claims ----------------------------------------------------------------------------

void UIAchivement::Claim(int id) {
    if (!ValidRow(id)) return;
    const Ladder& ladder = LadderOf(id);
    // Reads the saved progress rather than the mask, so a second tap after a claim finds the
    // counter at zero and pays nothing.
    if (ProgressOf(ladder) < ladder.target) return;

    if (ladder.paysDiamonds) {
        ui_sounds::CollectDiamond();
    } else {
        ui_sounds::BuyGold();
    }
    PlayBurst(id);
    ResetProgress(ladder);
    IntPref& balance = ladder.paysDiamonds ? P::diamond : P::gold;
    // Paid before the award climbs: an arrows award of 200 pays 200 and then becomes 400.
    balance += ladder.award;
    ShowBalances();
    ladder.target += ladder.targetStep;
    ladder.award += ladder.awardStep;
    if (id == kMinutesRow) P::isPopuptime = false;  // the menu announces the next target in its turn
    // The mask covers the claim button again. The row's label, award and fill keep the old tier's
    // numbers until LoadReward next runs.
    SetShown(mask[id - 1], true);
    SetShown(rows[id - 1].claimedStamp, true);
}

void UIAchivement::ClaimDouble(int id) {
    if (!ValidRow(id)) return;
    const Ladder& ladder = LadderOf(id);
    if (ladder.target < ladder.oldTarget || !rows[id - 1].g) return;
    // Nothing is paid here; the payment waits for the callback, and without a bridge the tap has
    // no effect.
    if (QNBridge* bridge = QNBridge::instance.get()) {
        bridge->ShowRewarded(Action(*this, [this, id] { OnBonusWatched(id); }));
    }
}

// The reward is read now, so a bonus taken after the claim pays twice the next tier's.
void UIAchivement::OnBonusWatched(int id) {
    const Ladder& ladder = LadderOf(id);
    Row& row = rows[id - 1];
    // Cleared so that further taps are refused until LoadReward sets the flag again.
    row.g = false;
    PlayBurst(id);
    IntPref& balance = ladder.paysDiamonds ? P::diamond : P::gold;
    // With an award of 200 this pays 400; if a claim has already raised it to 400, it pays 800.
    balance += 2 * ladder.award;
    ShowBalances();
    // Raises the same counter that the watched-videos row of this panel uses as its progress.
    result_screen::CountRewardedVideo(*this, ui_popup);
    ladder.oldTarget += ladder.targetStep;
    SetBonusLook(row, kBonusDim);
    if (ladder.paysDiamonds) {
        ui_sounds::CollectDiamond();
    } else {
        ui_sounds::BuyGold();
    }
}

void UIAchivement::OnClickBack() {
    ui_sounds::Click();
    SetShown(start_game, true);
    gameObject().SetActive(false);
}

// ---- helpers ---------------------------------------------------------------------------

void UIAchivement::ShowBalances() {
    if (coin) coin->SetText(std::to_string(P::gold));
    if (diamond) diamond->SetText(std::to_string(P::diamond));
}

void UIAchivement::PlayBurst(int id) {
    UICoinBurst* burst = LadderOf(id).paysDiamonds ? diamondParticle.get() : coinParticle.get();
    if (!burst) return;
    // The rows share one burst per currency, so its starting point has to be set before each play.
    burst->flyFrom = rows[id - 1].claimButton;
    burst->Play();
}

}  // namespace velmora
