#pragma once
// A rotating pin: struck by an arrow it swings from `start` to `target` (Euler degrees),
// and back for a back-and-forth pin; its colliders turn with it.
#include "engine/core/Core.hpp"
#include "game/mechanics/Nail.hpp"

namespace velmora {

class TweenRotation;

class NailRotate : public Component {
public:
    using State = Nail::State;

    static constexpr float kSwingWait = 1.0f;  // seconds from the hit to the end of a swing

    Ref<TweenRotation> tween;
    Vector3 start;
    Vector3 target;
    bool isRotateBack = false;
    State state = State::StartToTarget;
    bool isRotated = false;
    bool isRotating = false;

    void Awake() override;
    // Run by the arrow that struck the pin.
    Sequence RotateWhenCollider();
};

}  // namespace velmora
