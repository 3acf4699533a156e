/*
 * Sells a level's solution and plays it back. Once a hint is paid for, by video or coins, its mode
 * and level are noted in PlayerData and the active scene is loaded again; HintModeOn compares
 * those notes with the open level. During play the ghost steps through the recorded shots, held
 * back by the level's clock and by its own count of the hero's shots, which arrives through the
 * hero's event.
 */
#include "game/ui/UIHint.hpp"

#include <algorithm>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/Stickman.hpp"
#include "game/characters/StickmanAnim.hpp"
#include "game/level/Game.hpp"
#include "game/services/QNBridge.hpp"
#include "game/shooting/Bow.hpp"
#include "game/shooting/GuideLineDrawer.hpp"
#include "game/shooting/PlayerController.hpp"
#include "engine/tween/TweenPosition.hpp"
#include "game/ui/LevelFlow.hpp"
#include "game/ui/ResultScreenParts.hpp"
#include "game/ui/UIDragGesture.hpp"
#include "game/ui/UISounds.hpp"
#include "game/level/LevelFunnel.hpp"

namespace velmora {

// ---- the button and its price ----------------------------------------------------------

bool UIHintButton::HintModeOn(PlayerData::MODE_GAME mode, int level) {
    // The noted mode and level stay set after the restart, so another level fails the first two
    // tests, and this one fails the third once its paid mark is cleared.
    return PlayerData::hint_mode == mode && PlayerData::hint_level == level && PlayerData::HintPaid(mode, level);
}

void UIHintButton::OnClickHint() {
    ui_sounds::Click();
    if (PlayerData::HintPaid(mode, level)) return RestartInHintMode();
    if (!offer) return;
    if (getCoins) getCoins->SetActive(false);
    if (offerNote) offerNote->SetText("");
    offer->SetActive(true);
}

void UIHintButton::OnClickVideo() {
    ui_sounds::Click();
    QNBridge* bridge = QNBridge::instance;
    // A request that is accepted grants nothing yet: the hint is paid when the bridge calls
    // OnVideoWatched. A missing bridge and a refused request get the same note.
    if (!bridge || !bridge->ShowRewarded(Action(this, &UIHintButton::OnVideoWatched))) {
        if (offerNote) offerNote->SetText("No video is ready yet. Try again soon.");
    }
}

void UIHintButton::OnVideoWatched() {
    result_screen::CountRewardedVideo(*this, ui_popup);
    Paid();
}

void UIHintButton::OnClickCoins() {
    ui_sounds::Click();
    if (PlayerData::gold < kHintPrice) {
        // With 70 coins the note asks for 30 more. Returning below, before the price is taken,
        // keeps the balance from going under zero.
        const int missing = kHintPrice - PlayerData::gold;
        if (priceShake) {
            priceShake->SetEnabled(true);
            priceShake->ResetToBeginning();
            priceShake->PlayForward();
        }
        if (offerNote)
            offerNote->SetText("You need " + std::to_string(missing) + " more coin" + (missing == 1 ? "" : "s") +
                               " - or watch the video");
        if (getCoins) getCoins->SetActive(true);
        return;
    }
    PlayerData::gold = PlayerData::gold - kHintPrice;
    Paid();
}

void UIHintButton::OnClickGetCoins() {
    ui_sounds::Click();
    if (offer) offer->SetActive(false);
    LevelFlow::LeaveToShopCoins();
}

void UIHintButton::OnClickClose() {
    ui_sounds::Click();
    if (offer) offer->SetActive(false);
}

void UIHintButton::Paid() {
    // Marked before the restart, because HintModeOn asks for the paid mark as well as the noted
    // level.
    PlayerData::SetHintPaid(mode, level, true);
    Log::Info("hint: level ", level, " plays with its solution shown until it is won");
    RestartInHintMode();
}

void UIHintButton::RestartInHintMode() {
    if (offer) offer->SetActive(false);
    PlayerData::hint_mode = mode;
    PlayerData::hint_level = level;
    // Free repeats are counted too, since a level already paid for comes straight here from
    // OnClickHint.
    LevelFunnel::HintTaken();
    SceneManager& scenes = Engine::Instance().scenes();
    scenes.LoadScene(scenes.GetActiveScene().buildIndex());
}

// ---- the ghost -------------------------------------------------------------------------

void UIHintGhost::Update() {
    // The archer may not be set on the first frames, so it is looked for until found; keeping it
    // in hero_ makes the subscription happen once.
    if (!hero_ && aim && aim->archer) {
        hero_ = aim->archer;
        hero_->OnStickmanOneArow.Subscribe(this, &UIHintGhost::OnShot);
    }
    if (!level || !hero_) return;
    if (level->levelOutcome().ended()) return HideShot();
    // Each shot shows once the one before it was taken, and never before the time the solution
    // took it: a shot made early meets pins and pools the solution did not.
    const int next = taken_;
    // At the start taken_ is 0 and shown_ is -1, so shot 0 is due. Once it shows both are 0, and
    // the ghost waits until OnShot makes taken_ 1.
    if (next == shown_ || next >= static_cast<int>(shots.size())) return;
    if (level->levelTime() >= shots[static_cast<std::size_t>(next)].t) ShowShot(next);
}

void UIHintGhost::OnDestroy() {
    if (hero_) hero_->OnStickmanOneArow.Unsubscribe(this, &UIHintGhost::OnShot);
}

void UIHintGhost::OnShot() {
    // Counts shots whether or not the ghost had shown them: a player who fires before shot 0 is
    // due is shown shot 1 next.
    ++taken_;
    HideShot();
}

void UIHintGhost::ShowShot(int index) {
    shown_ = index;
    const RecordedShot& shot = shots[static_cast<std::size_t>(index)];
    if (gesture) gesture->Show(shot.press, shot.release);

    // The guide line the drag makes: as the aim controller turns the drag into a shot, from
    // where the hero lets go.
    const Camera* camera = Camera::main();
    const Bow* bow = hero_ ? hero_->holdingWeapon.get() : nullptr;
    if (guide && camera && bow && hero_->anima) {
        // Recorded points have y running down from the top while the camera wants it running up,
        // hence the flip.
        const auto world = [camera](Vector2 pixels) {
            return camera->ScreenToWorldPoint({pixels.x, Canvas::kHeight - pixels.y, 0}).xy();
        };
        // Press minus release, so the shot points against the drag. A pull of half kFullForceDrag
        // gives force 0.5; at the full length or beyond it stays 1.
        const Vector2 pull = world(shot.press) - world(shot.release);
        const float force = std::clamp(pull.magnitude() / PlayerController::kFullForceDrag, 0.0f, 1.0f);
        guide->ShowShootLine(pull.normalized(), hero_->anima->shoot().xy(), bow->bowMaxVelocity, force, bow->GuideLength());
    }
    OnHintShown.Raise(index);
}

void UIHintGhost::HideShot() {
    // Update calls this on every frame after the level ends, so the gesture is hidden only while
    // it shows.
    if (gesture && gesture->showing()) gesture->Hide();
    if (guide) guide->HideShootLine();
}

}  // namespace velmora
