#pragma once
// Runs one level of the save-the-princess mode: lays out the selected level, spawns the hero
// and the princess, fills the liquid pools, counts the shots, sends the hero off once every
// blocking pin has been struck, and ends the level once — a win when the hero reaches her,
// a loss by lava, by her death or by running out of arrows — moving the mission and
// achievement counters and, 3 s later, swinging the camera and showing the result screen.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Core.hpp"
#include "game/level/Game.hpp"
#include "game/level/LevelOutcome.hpp"
#include "game/level/LiquidReceiver.hpp"

namespace velmora {

class AudioSource;
class DragScreen;
class LevelMapSavePeople;
class ParticleGenerator;
class PlayerController;
class StickmanFindPath;
class StickmanPrincess;
class UIPopupComplete;
enum class State_Anim_Princess : int32_t;

class SavePeopleMode : public Game, public LiquidReceiver, public LevelReport {
public:
    Ref<PlayerController> controller;
    std::vector<const Prefab*> save_people_map;  // element n - 1 is level n
    const Prefab* people = nullptr;              // the princess
    Ref<ParticleGenerator> liquidGenerator;
    Ref<DragScreen> dragScreen;
    Ref<UIPopupComplete> ui_popup;
    Ref<GameObject> line;
    Ref<AudioSource> sourceLava;
    AudioClipPtr lava;
    Ref<LevelMapSavePeople> levelMapSavePeople;
    Ref<Stickman> s;
    Ref<StickmanPrincess> g;
    int arrow_in_map = 0;
    int number_arrow_bonus = 0;
    int total_arrow_in_map = 0;
    float time_play = 0;
    bool isFullArrowToNail = true;

    void Start() override;
    void Update() override;

    void StickmanFireOneArow();
    void StickmanFireArrow(bool nail, bool wall);
    void StickmanPrincessDie();

    void LavaChangeToRock(Transform& childLiquid, Transform& childWater) override;
    PlayerData::MODE_GAME liquidMode() const override { return PlayerData::MODE_GAME::SAVE_PEOPLE; }

    const LevelOutcome& levelOutcome() const override { return outcome_; }
    float levelTime() const override { return time_play; }
    int arrowsLeft() const override { return total_arrow_in_map; }

protected:
    void StickmanDie() override;
    void StickmanFindpath() override;
    void StickmanMeet() override;
    void CompleteLevel() override;

private:
    void SpawnPlayer();
    Sequence InstanceLiquidAndWater();
    Sequence SetTargetAI();
    Sequence ActionStickmanMeet();
    Sequence ActionStickmanDie();
    Sequence ActionStickmanPrincessDie();
    Sequence OverArrowInMap();
    void StickManRemoveAction();
    void MoveCameraToStickman();

    void Toast(std::string text);
    void SetPrincessAnimation(State_Anim_Princess state);
    void RecordEnding(LevelOutcome::Kind kind, const char* reason);

    Ref<StickmanFindPath> findPath_;
    LevelOutcome outcome_;
};

}  // namespace velmora
