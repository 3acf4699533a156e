#pragma once
// The descriptor on the root of a treasure layout: where the hero and the chest stand
// (children 0 and 1), the hero's facing, the arrows, the pins that block the way, the
// liquids, and whether the hero waits for the chest to fall before setting off.
#include <vector>

#include "engine/core/Core.hpp"
#include "game/core/GameTypes.hpp"

namespace velmora {

class Nail;

class LevelMapGetGold : public Component {
public:
    Ref<Transform> posStick;
    Ref<Transform> posGold;
    Player_Side side = Player_Side::Right;
    int number_arrow = 0;
    std::vector<Ref<Nail>> nailFinal;
    std::vector<Ref<Transform>> list_pos_liquid;
    std::vector<Ref<Transform>> list_pos_water;
    bool isWaitGoldFall = false;
    float time = 0;

    Transform* GetPosStick();
    Transform* GetPosGold();
    Player_Side GetSidePlayer() const { return side; }
    int GetNumberArrow() const { return number_arrow; }
    const std::vector<Ref<Transform>>& GetListLiquid() const { return list_pos_liquid; }
    const std::vector<Ref<Transform>>& GetListWater() const { return list_pos_water; }
    bool GetFlagWaitFall() const { return isWaitGoldFall; }
    float GetTimeWait() const { return time; }

    void ActionNail(const Action& onStickFindPath);
    void RemoveActionNail(const Action& onStickFindPath);
    bool isReadyFindPath() const;
};

}  // namespace velmora
