#include "game/ui/UIWinGame.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/tween/TweenScale.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UIIcons.hpp"
#include "game/core/LevelStats.hpp"
#include "game/core/PlayerData.hpp"
#include "game/services/QNBridge.hpp"
#include "game/ui/LevelFlow.hpp"
#include "game/ui/LoadSceneAsync.hpp"
#include "game/ui/ResultScreenParts.hpp"
#include "game/ui/UICampain.hpp"
#include "game/ui/UICoinBurst.hpp"
#include "game/ui/UIPopupComplete.hpp"
#include "game/ui/UISounds.hpp"

namespace velmora {

namespace {
constexpr Color kUnearnedStar{0.25f, 0.2f, 0.3f, 0.35f};
constexpr Color kUnearnedStarEdge{1, 1, 1, 0.75f};
}  // namespace

void UIWinGame::OnEnable() {
    // The win is kept even when the player leaves by Menu rather than Next.
    LevelFlow::RecordWin();
    isGetDoubleGold = false;
    if (doubleButton) doubleButton->interactable = true;
    if (doubleLabel) doubleLabel->SetText(kDoubleOffer);
    ui_sounds::Victory();
    ShowStars();
    ShowWhereNext();
    StartSequence(Reward());
    StartSequence(Entrance());
}

void UIWinGame::ShowStars() {
    starsShown = level_stats::StarsOfWin(PlayerData::all_arrow_to_nail, PlayerData::complete_level_40s);
    for (std::size_t i = 0; i < stars.size(); ++i) {
        Image* star = stars[i].get();
        if (!star) continue;
        if (litShapes_[i].empty()) litShapes_[i] = star->shapes;
        star->shapes = static_cast<int>(i) < starsShown ? litShapes_[i] : UIIcons::EmptyStar(kUnearnedStarEdge, kUnearnedStar);
    }
}

void UIWinGame::ShowWhereNext() {
    const bool complete = LevelFlow::IsCampaignComplete();
    if (title) title->text = complete ? kCampaignTitle : kLevelTitle;
    if (nextLabel) nextLabel->text = LevelFlow::IsLastLevel() ? "Map" : "Next";
    if (complete && ui_popup) {
        StartSequence(ui_popup->Popup("Every level of " + std::string(UICampain::ModeTitleOf(PlayerData::mode)) + " is done!"));
    }
}

// The coins are paid here, once per showing, whatever the player presses afterwards. A level
// tried out from the editor or "My levels" (it has a way back) pays nothing, and the card says so
// rather than counting out coins that never reach the player's purse.
Sequence UIWinGame::Reward() {
    result_screen::ShowNumber(diamond, PlayerData::diamond);
    if (!LevelFlow::wayBack().empty()) {
        for (const Ref<Text>* row : {&coin_win_level, &coin_full_nail, &coin_40s, &coin_plus}) result_screen::ShowBonus(*row, 0, false);
        gold_plus = 0;
        result_screen::ShowNumber(gold, PlayerData::gold);
        if (doubleButton) doubleButton->interactable = false;
        if (doubleLabel) doubleLabel->SetText(kNoCoinsHere);
        co_return;
    }
    int total = PlayerData::bonus_win_level;
    result_screen::ShowBonus(coin_win_level, PlayerData::bonus_win_level, true);
    result_screen::ShowBonus(coin_full_nail, PlayerData::bonus_all_arrow_to_nail, PlayerData::all_arrow_to_nail);
    if (PlayerData::all_arrow_to_nail) total += PlayerData::bonus_all_arrow_to_nail;
    result_screen::ShowBonus(coin_40s, PlayerData::bonus_complete_level_40s, PlayerData::complete_level_40s);
    if (PlayerData::complete_level_40s) total += PlayerData::bonus_complete_level_40s;
    result_screen::ShowBonus(coin_plus, total, true);
    gold_plus = total;
    PlayerData::gold = PlayerData::gold + total;
    result_screen::ShowNumber(gold, PlayerData::gold);

    co_await Wait(0.6f);
    if (goldParticle) goldParticle->Play();
}

Sequence UIWinGame::Entrance() {
    result_screen::HideForEntrance(tween_scale_next);
    result_screen::HideForEntrance(tween_coin);
    result_screen::PlayEntrance(tween_coin);
    co_await Wait(0.5f);
    result_screen::PlayEntrance(tween_scale_next);
}

// The offer is used up by the request itself: with no video loaded nothing is paid.
void UIWinGame::OnClickDouble() {
    if (isGetDoubleGold) return;
    isGetDoubleGold = true;
    if (doubleButton) doubleButton->interactable = false;
    ui_sounds::Click();
    if (QNBridge* bridge = QNBridge::instance) bridge->ShowRewarded(Action(this, &UIWinGame::OnDoubleWatched));
}

void UIWinGame::OnDoubleWatched() {
    if (goldParticle && goldParticle->isActiveAndEnabled()) goldParticle->Play();
    PlayerData::gold = PlayerData::gold + gold_plus * 2;
    result_screen::ShowNumber(gold, PlayerData::gold);
    // The total reads what this win paid in all; the used offer, the video's share.
    result_screen::ShowBonus(coin_plus, gold_plus * 3, true);
    if (doubleLabel) doubleLabel->SetText("+" + std::to_string(gold_plus * 2) + " paid");
    result_screen::CountRewardedVideo(*this, ui_popup);
}

void UIWinGame::NextLevel() {
    // A second tap before the fade covers the screen must not skip a level.
    if (loading_.running()) return;
    ui_sounds::Click();
    if (auto scene = LevelFlow::AdvanceToNextLevel()) loading_ = StartSequence(LoadSceneAsync(*scene));
}

void UIWinGame::OnClickBack() {
    ui_sounds::Click();
    LevelFlow::LeaveToMap();
}

void UIWinGame::SetNonActive() { gameObject().SetActive(false); }

}  // namespace velmora
