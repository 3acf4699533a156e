#include "game/ui/UIStartGame.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/services/ProductRewards.hpp"
#include "game/services/QNBridge.hpp"
#include "game/ui/LevelFlow.hpp"
#include "game/ui/UIAdConsent.hpp"
#include "game/ui/UISounds.hpp"

namespace velmora {

namespace {

constexpr Vector2 kListOut{-500, 0};    // the mode panel before its slide
constexpr Vector3 kListIn{-100, 0, 0};  // and after it
constexpr float kTitleLead = 0.3f;      // seconds before the mode panel slides in
constexpr float kTurnGap = 0.2f;        // between the mode buttons turning in
constexpr float kRockLead = 0.4f;       // after the last one, before the rocking
constexpr Vector3 kEdgeOn{90, 0, 0};

void PlayFromStart(Tweener& tween) {
    tween.decorative = true;  // the mode buttons' turn and rocking are a flourish
    tween.SetEnabled(true);
    tween.ResetToBeginning();
    tween.PlayForward();
}

void TurnIn(const Ref<TweenRotation>& tween) {
    if (!tween) return;
    tween->from = kEdgeOn;
    tween->to = {0, 0, 0};
    // The rocking of the last showing leaves the tween in ping-pong; the turn plays once.
    tween->style = TweenStyle::Once;
    PlayFromStart(*tween);
}

void Rock(const Ref<TweenRotation>& tween, float fromZ, float toZ) {
    if (!tween) return;
    tween->from = {0, 0, fromZ};
    tween->to = {0, 0, toZ};
    tween->style = TweenStyle::PingPong;
    tween->decorative = true;
    tween->SetEnabled(true);
}

}  // namespace

void UIStartGame::OnEnable() {
    if (gold) gold->SetText(std::to_string(PlayerData::gold));
    if (diamond) diamond->SetText(std::to_string(PlayerData::diamond));
    // A slide cut short when the screen last went stops where it is: the panel waits at its start.
    if (tween_selection_list) tween_selection_list->SetEnabled(false);
    StartSequence(TitleEntrance());
    StartSequence(ModeButtonsEntrance());
}

void UIStartGame::OnDisable() {
    if (rect_selection_list) rect_selection_list->SetAnchoredPosition(kListOut);
}

Sequence UIStartGame::TitleEntrance() {
    if (tweenScaleLabel) PlayFromStart(*tweenScaleLabel);
    co_await Wait(kTitleLead);
    if (rect_selection_list) rect_selection_list->SetAnchoredPosition(kListOut);
    if (tween_selection_list) {
        tween_selection_list->from = {kListOut.x, kListOut.y, 0};
        tween_selection_list->to = kListIn;
        PlayFromStart(*tween_selection_list);
    }
}

Sequence UIStartGame::ModeButtonsEntrance() {
    for (const Ref<TweenRotation>* tween : {&tween_rotation_savepeople, &tween_rotation_getgold, &tween_rotation_killenemy}) {
        if (!*tween) continue;
        (*tween)->SetEnabled(false);
        (*tween)->transform().SetLocalEulerAngles(kEdgeOn);
    }
    co_await Wait(kTurnGap);
    TurnIn(tween_rotation_savepeople);
    co_await Wait(kTurnGap);
    TurnIn(tween_rotation_getgold);
    co_await Wait(kTurnGap);
    TurnIn(tween_rotation_killenemy);
    co_await Wait(kRockLead);
    Rock(tween_rotation_savepeople, -1, 1);
    co_await Wait(kTurnGap);
    Rock(tween_rotation_killenemy, 1, -1);  // the get-gold button stays still
    // The question holds the game still while it is up, so it waits until the screen is in.
    AskConsent();
}

void UIStartGame::OpenMap(PlayerData::MODE_GAME mode) {
    ui_sounds::Click();
    // A mode tapped before the question came up: the question first, so no level opens before it.
    if (AskConsent()) return;
    PlayerData::mode = mode;
    if (campain) campain->SetActive(true);
    gameObject().SetActive(false);
}

bool UIStartGame::AskConsent() {
    if (!consent || consent->activeSelf() || !UIAdConsent::ShouldAsk()) return false;
    consent->SetActive(true);
    return true;
}

void UIStartGame::OpenInstead(const Ref<GameObject>& screen) {
    ui_sounds::Click();
    if (screen) screen->SetActive(true);
    gameObject().SetActive(false);
}

void UIStartGame::OnClickSavePeople() { OpenMap(PlayerData::MODE_GAME::SAVE_PEOPLE); }
void UIStartGame::OnClickGetGold() { OpenMap(PlayerData::MODE_GAME::GET_GOLD); }
void UIStartGame::OnClickKillEnemy() { OpenMap(PlayerData::MODE_GAME::KILL_ENEMY); }
void UIStartGame::OnClickShop() { OpenInstead(shop); }
void UIStartGame::OnClickDaily() { OpenInstead(daily); }
void UIStartGame::OnClickAchivement() { OpenInstead(achivement); }

void UIStartGame::OnClickCreate() {
    ui_sounds::Click();
    SceneManager& scenes = Engine::Instance().scenes();
    if (scenes.HasScene(LevelFlow::kEditorScene)) scenes.LoadScene(LevelFlow::kEditorScene);
}

void UIStartGame::OnClickMyLevels() {
    ui_sounds::Click();
    SceneManager& scenes = Engine::Instance().scenes();
    if (scenes.HasScene(LevelFlow::kMyLevelsScene)) scenes.LoadScene(LevelFlow::kMyLevelsScene);
}

void UIStartGame::OnClickSetting() {
    ui_sounds::Click();
    if (setting) setting->SetActive(true);  // over the start screen, which stays
}

void UIStartGame::OnClickRemoveAds() {
    ui_sounds::Click();
    if (QNBridge::AllowShowAd() == 0) return;
    Log::Info("strSku : -------------- : ", kRemoveAdsProduct);
    // The purchase service turns the ads off from its product table when the store reports the
    // purchase (now, or after a restart); there is nothing more to do here.
    if (QNBridge* bridge = QNBridge::instance.get()) bridge->PurchaseIAP(std::string(kRemoveAdsProduct), Action([] {}));
}

void UIStartGame::OnClickQuit() {
    ui_sounds::Click();
    if (quit) quit->SetActive(true);
}

}  // namespace velmora
