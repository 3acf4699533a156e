/*
 * Shows the drag gesture at the start and removes it on the hero's first shot, which it learns of
 * through the hero's own event.
 */
#include "game/ui/UITutorialHand.hpp"

#include "game/characters/Stickman.hpp"
#include "game/shooting/PlayerController.hpp"
#include "game/ui/UIDragGesture.hpp"

namespace velmora {

bool UITutorialHand::ShowsOn(PlayerData::MODE_GAME mode, int level) {
    return level == 1 && mode != PlayerData::MODE_GAME::NONE && !PlayerData::TutorialDone(mode);
}

void UITutorialHand::Start() {
    if (gesture) gesture->Show(shot.press, shot.release);
}

void UITutorialHand::Update() {
    // The archer may not be set yet at Start, so this keeps looking; once hero_ is held it returns
    // early, which keeps the subscription single.
    if (hero_ || !aim || !aim->archer) return;
    hero_ = aim->archer;
    hero_->OnStickmanOneArow.Subscribe(this, &UITutorialHand::OnShot);
}

void UITutorialHand::OnDestroy() {
    if (hero_) hero_->OnStickmanOneArow.Unsubscribe(this, &UITutorialHand::OnShot);
}

// Shown once: gone with the first shot, for the rest of this try.
void UITutorialHand::OnShot() {
    if (gesture) gesture->Hide();
    gameObject().SetActive(false);
}

}  // namespace velmora
