#include "game/ui/UILoseGame.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/tween/TweenScale.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/LevelOutcome.hpp"
#include "game/services/QNBridge.hpp"
#include "game/ui/LevelFlow.hpp"
#include "game/ui/LoadSceneAsync.hpp"
#include "game/ui/ResultScreenParts.hpp"
#include "game/ui/UIPopupComplete.hpp"
#include "game/ui/UISounds.hpp"
#include "game/level/LevelFunnel.hpp"

namespace velmora {

namespace {

// Why a level was lost, in the player's words, by the reason its controller recorded.
struct ReasonRow {
    std::string_view reason;
    std::string_view line;
};
constexpr ReasonRow kReasons[] = {
    {"arrows", "Out of arrows."},
    {"lava", "The hero burnt in the lava."},
    {"princess", "The princess burnt."},
    {"monster", "A monster got the hero."},
    {"bomb", "A bomb blew the hero up."},
    {"chest_burnt", "The chest burnt."},
};

}  // namespace

std::string UILoseGame::ReasonLine(std::string_view why) {
    for (const ReasonRow& row : kReasons) {
        if (row.reason == why) return std::string(row.line);
    }
    return {};
}

void UILoseGame::OnEnable() {
    if (reason) {
        const LevelReport* level = LevelReport::Find();
        reason->SetText(ReasonLine(level ? level->levelOutcome().reason : ""));
    }
    isGetVideoReward = false;
    if (videoButton) videoButton->interactable = true;
    ui_sounds::Defeat();
    result_screen::ShowNumber(gold, PlayerData::gold);
    result_screen::ShowNumber(diamond, PlayerData::diamond);
    StartSequence(Entrance());
}

Sequence UILoseGame::Entrance() {
    result_screen::HideForEntrance(tween_panel);
    result_screen::PlayEntrance(tween_panel);
    result_screen::HideForEntrance(tween_scale_next);
    co_await Wait(0.5f);
    result_screen::PlayEntrance(tween_scale_next);
}

void UILoseGame::NextLevel() {
    // A second tap before the fade covers the screen must not skip a level.
    if (loading_.running()) return;
    ui_sounds::Click();
    LevelFunnel::Skipped();
    if (auto scene = LevelFlow::AdvanceToNextLevel()) loading_ = StartSequence(LoadSceneAsync(*scene));
}

void UILoseGame::OnClickReloadLevel() {
    LevelFunnel::Retried();
    StartSequence(ReloadLevel());
}

Sequence UILoseGame::ReloadLevel() {
    co_await Wait(0);
    SceneManager& scenes = Engine::Instance().scenes();
    scenes.LoadScene(scenes.GetActiveScene().buildIndex());
    gameObject().SetActive(false);
}

void UILoseGame::OnClickBack() {
    ui_sounds::Click();
    LevelFlow::LeaveToMap();
}

// A video watched to its end counts towards the video achievement like every other one, and
// pays a few coins; asking for it uses the offer up for this showing.
void UILoseGame::OnClickDouble() {
    if (isGetVideoReward) return;
    isGetVideoReward = true;
    if (videoButton) videoButton->interactable = false;
    ui_sounds::Click();
    if (QNBridge* bridge = QNBridge::instance) bridge->ShowRewarded(Action(this, &UILoseGame::OnVideoWatched));
}

void UILoseGame::OnVideoWatched() {
    PlayerData::gold = PlayerData::gold + video_reward;
    result_screen::ShowNumber(gold, PlayerData::gold);
    result_screen::CountRewardedVideo(*this, ui_popup);
}

void UILoseGame::SetNonActive() { gameObject().SetActive(false); }

}  // namespace velmora
