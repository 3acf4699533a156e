#pragma once
// Keeps an object on another transform each physics step: the weapon in the hero's hand.
#include "engine/core/Core.hpp"

namespace velmora {

class FollowTransform : public Component {
public:
    Ref<Transform> transformToFollow;
    bool followPosition = true;
    bool followRotation = true;

    void SetFollow(Transform* target, bool allowPosition, bool allowRotation) {
        transformToFollow = target;
        followPosition = allowPosition;
        followRotation = allowRotation;
    }

    void FixedUpdate() override {
        Transform* target = transformToFollow.get();
        if (!target) return;
        if (followPosition) transform().SetPosition(target->position());
        if (followRotation) transform().SetEulerAngles(target->eulerAngles());
    }
};

}  // namespace velmora
