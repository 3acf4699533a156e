#pragma once
// The descriptor on the root of a monster layout: where the hero stands (child 0), its
// facing, the arrows, and where the liquids, the bombs and the monsters are placed. The
// hero never walks in this mode, so there is no path rule.
#include <vector>

#include "engine/core/Core.hpp"
#include "game/core/GameTypes.hpp"

namespace velmora {

class LevelMapKillEnemy : public Component {
public:
    Ref<Transform> posStick;
    Player_Side side = Player_Side::Right;
    int number_arrow = 0;
    std::vector<Ref<Transform>> list_pos_liquid;
    std::vector<Ref<Transform>> list_pos_water;
    std::vector<Ref<Transform>> list_pos_bomb;
    std::vector<Ref<Transform>> list_pos_enemy;

    Transform* GetPosStick();
    Player_Side GetSidePlayer() const { return side; }
    int GetNumberArrow() const { return number_arrow; }
    const std::vector<Ref<Transform>>& GetListLiquid() const { return list_pos_liquid; }
    const std::vector<Ref<Transform>>& GetListWater() const { return list_pos_water; }
    const std::vector<Ref<Transform>>& GetListBomb() const { return list_pos_bomb; }
    const std::vector<Ref<Transform>>& GetListEnemy() const { return list_pos_enemy; }
};

}  // namespace velmora
