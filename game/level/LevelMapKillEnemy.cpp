/*
 * Reads the hero's mark anew from child 0 on every call and yields null when the layout has no
 * children.
 */
#include "game/level/LevelMapKillEnemy.hpp"

#include "game/level/LevelMapSavePeople.hpp"

namespace velmora {

Transform* LevelMapKillEnemy::GetPosStick() {
    posStick = LayoutChild(transform(), 0);
    return posStick.get();
}

}  // namespace velmora
