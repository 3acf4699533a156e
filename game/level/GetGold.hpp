#pragma once
// Runs one level of the treasure-chest mode: lays out the selected level, spawns the hero,
// fills the pools and drops the chest in its place, counts the shots, and once every
// blocking pin has been struck sends the hero to the chest, at once or after the layout's
// fall wait. The level ends once: a win when the hero reaches the chest; a loss by lava on
// the hero, by lava on the chest, or by running out of arrows. Ending the level also ends the
// fall wait and the walk, so a burnt chest is never opened.
#include <vector>

#include "engine/core/Core.hpp"
#include "game/level/Game.hpp"

namespace velmora {

class Gold;
class LevelMapGetGold;

class GetGold : public Game {
public:
    std::vector<const Prefab*> get_gold_map;  // element n - 1 is level n
    const Prefab* gold = nullptr;             // the chest
    Ref<LevelMapGetGold> levelMapGetGold;
    bool isStartFindGold = false;  // every blocking pin struck: the fall wait counts down
    Ref<GameObject> goldInstance;
    Ref<Gold> g;
    bool isWaitGold = false;  // the hero waits for the chest to fall before walking
    float time = 0;           // the seconds left of that wait
    bool isOverArrowGrace = false;  // a layout without blocking pins: the arrows are spent, the grace runs

    void Start() override;
    void Update() override;

    void StickmanFireArrow(bool nail, bool wall) override;
    void GoldCollisionToLava();

    PlayerData::MODE_GAME liquidMode() const override { return PlayerData::MODE_GAME::GET_GOLD; }

protected:
    void StickmanDie() override;
    void StickmanFindpath() override;
    void StickmanMeet() override;
    void CompleteLevel() override;

private:
    void SpawnPlayer();
    void GoToTheChest();
    Sequence StickmanGetGold();
    Sequence ActionStickmanDie();
    Sequence ActionGoldCollisionToLava();
    Sequence OverArrowInMap();
    Sequence OverArrowAfterGrace();
    void StickmanRemoveAction();
};

}  // namespace velmora
