#pragma once
// The tutorial hand: on the first level of each mode, until the mode's first win, an animated
// hand shows the drag back and the release (the level's first recorded shot, or a plain pull
// back from the middle of the screen) until the player's first shot.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/RecordedInputs.hpp"

namespace velmora {

class PlayerController;
class Stickman;
class UIDragGesture;

class UITutorialHand : public Component {
public:
    // The drag shown when the level has no recorded solution: back and down from the middle.
    static constexpr RecordedShot kPlainPull{0, {960, 540}, {760, 620}};

    RecordedShot shot = kPlainPull;
    Ref<UIDragGesture> gesture;
    Ref<PlayerController> aim;  // its archer is the hero

    // Whether level `level` of `mode` shows the hand: the mode's first, before its first win.
    static bool ShowsOn(PlayerData::MODE_GAME mode, int level);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnShot();

    Ref<Stickman> hero_;
};

}  // namespace velmora
