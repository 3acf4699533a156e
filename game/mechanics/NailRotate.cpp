/*
 * Turns a struck pin by running its rotation tween in a timed sequence; a one-way pin swings once,
 * a back-and-forth pin swaps its ends on alternate hits.
 */
#include "game/mechanics/NailRotate.hpp"

#include <utility>

#include "engine/tween/TweenRotation.hpp"

namespace velmora {

void NailRotate::Awake() {
    if (!tween) tween = GetComponent<TweenRotation>();
    state = State::StartToTarget;
}

Sequence NailRotate::RotateWhenCollider() {
    // A hit during a swing ends here, before `state` flips, so the direction stays in step with
    // the pin.
    if (isRotating) co_return;

    Vector3 from = start, to = target;
    if (isRotateBack) {
        if (state == State::TargetToStart) std::swap(from, to);
        state = state == State::StartToTarget ? State::TargetToStart : State::StartToTarget;
    }
    if (isRotated) co_return;

    isRotating = true;
    if (TweenRotation* swing = tween.get()) {
        swing->from = from;
        swing->to = to;
        swing->SetEnabled(true);
        swing->PlayForward();
        swing->ResetToBeginning();
    }

    // The pin can be destroyed during the wait, so `self` is tested before its fields are touched.
    const Ref<NailRotate> self = this;
    co_await Wait(kSwingWait);
    if (!self) co_return;

    isRotating = false;
    if (tween) tween->SetEnabled(false);
    if (!isRotateBack) isRotated = true;
}

}  // namespace velmora
