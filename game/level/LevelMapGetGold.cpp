/*
 * Finds where the hero and the chest stand as children 0 and 1 of the layout, and leaves
 * subscribing to the blocking pins, and asking whether all have moved, to BlockingPins.
 */
#include "game/level/LevelMapGetGold.hpp"

#include "game/level/LevelMapSavePeople.hpp"
#include "game/mechanics/Nail.hpp"

namespace velmora {

Transform* LevelMapGetGold::GetPosStick() {
    // Looked up afresh on each call, replacing what posStick held.
    posStick = LayoutChild(transform(), 0);
    return posStick.get();
}

Transform* LevelMapGetGold::GetPosGold() {
    posGold = LayoutChild(transform(), 1);
    return posGold.get();
}

void LevelMapGetGold::ActionNail(const Action& onStickFindPath) { BlockingPins::Subscribe(nailFinal, onStickFindPath); }

void LevelMapGetGold::RemoveActionNail(const Action& onStickFindPath) {
    BlockingPins::Unsubscribe(nailFinal, onStickFindPath);
}

bool LevelMapGetGold::isReadyFindPath() const { return BlockingPins::AllMoved(nailFinal); }

}  // namespace velmora
