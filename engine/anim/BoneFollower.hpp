#pragma once
// Puts its object at a bone of a skeleton animation every frame (after the skeleton has
// moved, in LateUpdate): a bow in the hero's hand, the hand holders, an effect at a head.
// The rotation is set so that the object's drawn x axis lies along the bone's, mirroring
// included, wherever the object sits in the hierarchy.
#include <string>

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class BoneFollower : public Component {
public:
    Ref<SkeletonAnimation> skeletonAnimation;  // empty: the first one up the parent chain
    std::string boneName;
    bool followPosition = true;
    bool followRotation = true;
    float rotationOffset = 0;  // degrees added along the bone, as drawn

    // Moves the object now; false when the skeleton or the bone is not there.
    bool Follow();

    void Start() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    Bone* FindTarget();

    const SkeletonAnimation* boundTo_ = nullptr;  // the skeleton `bone_` belongs to
    unsigned boundGeneration_ = 0;
    Bone* bone_ = nullptr;
    std::string boundName_;
};

}  // namespace velmora
