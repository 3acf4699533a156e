#include "game/ui/LevelSelect.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/TweenScale.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/LevelCatalog.hpp"
#include "game/ui/LevelFlow.hpp"
#include "game/ui/LoadSceneAsync.hpp"
#include "game/ui/UICampain.hpp"
#include "game/ui/UIRootGame.hpp"
#include "game/ui/UISounds.hpp"

namespace velmora {

namespace {

// The mode's played flag, which the daily mission of playing all three modes reads.
IntPref* PlayedFlagOf(PlayerData::MODE_GAME mode) {
    using MODE = PlayerData::MODE_GAME;
    switch (mode) {
        case MODE::SAVE_PEOPLE: return &PlayerData::mode1;
        case MODE::GET_GOLD: return &PlayerData::mode2;
        case MODE::KILL_ENEMY: return &PlayerData::mode3;
        default: return nullptr;
    }
}

}  // namespace

void LevelSelect::SetLockLevel() {
    if (keyImage) keyImage->SetActive(true);
    isLock = true;
}

// `level` is just the number shown; a tap selects ID, which has to be set separately through
// SetID.
void LevelSelect::SetUnlockLevel(int level) {
    if (number) number->SetText(std::to_string(level));
    if (keyImage) keyImage->SetActive(false);
    isLock = false;
}

void LevelSelect::PlayEntrance() {
    if (!tween_scale) return;
    tween_scale->SetEnabled(true);
    tween_scale->ResetToBeginning();
    tween_scale->PlayForward();
}

void LevelSelect::SetStars(int count) {
    for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
        if (starSlots[i]) starSlots[i]->SetActive(count > 0);
        if (stars[i]) stars[i]->SetActive(i < count);
    }
}

std::string LevelSelect::LockedMessage(int level, int levelCount) {
    if (level > levelCount) return "Level " + std::to_string(level) + " is coming soon!";
    return "Win level " + std::to_string(level - 1) + " to open level " + std::to_string(level);
}

void LevelSelect::OnClick() {
    ui_sounds::Click();
    if (isClicked) return;
    // Every tap on a locked level says how to open it; the button stays ready for the next one.
    if (isLock) {
        if (UIRootGame* root = UIRootGame::instance.get()) root->Popup(LockedMessage(level, LevelCount(PlayerData::mode)));
        return;
    }
    isClicked = true;

    const PlayerData::MODE_GAME mode = PlayerData::mode;
    IntPref* played = PlayedFlagOf(mode);
    if (!played) return;
    const std::string scene(LevelFlow::GameplaySceneOf(mode));
    // A mode whose levels are still being built says so rather than loading nothing.
    if (!Engine::Instance().scenes().HasScene(scene)) {
        Log::Warning("level select: the scene \"", scene, "\" is not in this build yet");
        if (UIRootGame* root = UIRootGame::instance.get()) root->Popup(std::string(UICampain::ModeTitleOf(mode)) + " is coming soon!");
        isClicked = false;  // nothing was started: the button stays ready
        return;
    }
    LevelFlow::SelectLevel(mode, ID);
    *played = 1;
    LoadSceneAsync(scene);
}

// The namespace qualifier picks the free function; without it the name would find this member
// again.
void LevelSelect::LoadSceneAsync(std::string name) { StartSequence(velmora::LoadSceneAsync(std::move(name))); }

}  // namespace velmora
