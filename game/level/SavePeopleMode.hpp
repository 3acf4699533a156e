#pragma once
// Runs one level of the save-the-princess mode: lays out the selected level, spawns the hero
// and the princess, fills the liquid pools, counts the shots, sends the hero off once every
// blocking pin has been struck, and ends the level once — a win when the hero reaches her,
// a loss by lava, by her death or by running out of arrows — moving the mission and
// achievement counters and, 3 s later, swinging the camera and showing the result screen.
#include <cstdint>
#include <vector>

#include "engine/core/Core.hpp"
#include "game/level/Game.hpp"

namespace velmora {

class LevelMapSavePeople;
class StickmanPrincess;
enum class State_Anim_Princess : int32_t;

class SavePeopleMode : public Game {
public:
    std::vector<const Prefab*> save_people_map;  // element n - 1 is level n
    const Prefab* people = nullptr;              // the princess
    Ref<LevelMapSavePeople> levelMapSavePeople;
    Ref<StickmanPrincess> g;

    void Start() override;
    void Update() override;

    void StickmanFireArrow(bool nail, bool wall) override;
    void StickmanPrincessDie();

    PlayerData::MODE_GAME liquidMode() const override { return PlayerData::MODE_GAME::SAVE_PEOPLE; }

protected:
    void StickmanDie() override;
    void StickmanFindpath() override;
    void StickmanMeet() override;
    void CompleteLevel() override;

private:
    void SpawnPlayer();
    Sequence SetTargetAI();
    Sequence ActionStickmanMeet();
    Sequence ActionStickmanDie();
    Sequence ActionStickmanPrincessDie();
    Sequence OverArrowInMap();
    void StickManRemoveAction();

    void SetPrincessAnimation(State_Anim_Princess state);
};

}  // namespace velmora
