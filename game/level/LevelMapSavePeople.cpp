/*
 * Reads the marks of a layout by child index and applies one rule to its blocking pins. The hero's
 * and the princess's marks are child 0 and child 1, while the three pin methods hand nailFinal to
 * BlockingPins. Subscribing and unsubscribing walk the same list, so the list must not change
 * between the two calls.
 */
#include "game/level/LevelMapSavePeople.hpp"

#include <algorithm>

#include "game/mechanics/Nail.hpp"

namespace velmora {

Transform* LayoutChild(Transform& layout, int index) {
    // Only the upper bound is tested, so the index must be 0 or more: with one child, index 1
    // gives null.
    return index < layout.childCount() ? layout.GetChild(index) : nullptr;
}

void BlockingPins::Subscribe(std::span<const Ref<Nail>> pins, const Action& handler) {
    for (const Ref<Nail>& pin : pins) {
        if (pin) pin->OnReadyFindPath.Subscribe(handler);
    }
}

void BlockingPins::Unsubscribe(std::span<const Ref<Nail>> pins, const Action& handler) {
    for (const Ref<Nail>& pin : pins) {
        if (pin) pin->OnReadyFindPath.Unsubscribe(handler);
    }
}

bool BlockingPins::AllMoved(std::span<const Ref<Nail>> pins) {
    // The null test comes first, so a pin that is gone answers false without being called.
    return std::all_of(pins.begin(), pins.end(), [](const Ref<Nail>& pin) { return pin && pin->GetFlagMove(); });
}

Transform* LevelMapSavePeople::GetPosStick() {
    posStick = LayoutChild(transform(), 0);
    return posStick.get();
}

Transform* LevelMapSavePeople::GetPosStickPeople() {
    posStickPeople = LayoutChild(transform(), 1);
    return posStickPeople.get();
}

void LevelMapSavePeople::ActionNail(const Action& onStickFindPath) { BlockingPins::Subscribe(nailFinal, onStickFindPath); }

void LevelMapSavePeople::RemoveActionNail(const Action& onStickFindPath) {
    BlockingPins::Unsubscribe(nailFinal, onStickFindPath);
}

bool LevelMapSavePeople::isReadyFindPath() const { return BlockingPins::AllMoved(nailFinal); }

}  // namespace velmora
