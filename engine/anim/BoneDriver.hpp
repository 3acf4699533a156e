#pragma once
// Lets an object's local z angle turn a bone: after each animation step the bone's local
// rotation gets the object's angle times `weight` added. The hero's "Spine" and "Chest"
// objects bend its upper body toward the aim this way.
#include <string>

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class BoneDriver : public Component {
public:
    Ref<SkeletonAnimation> skeletonAnimation;  // empty: the first one up the parent chain
    std::string boneName;
    float weight = 1;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void Subscribe();
    void OnUpdateLocal(Skeleton& skeleton);

    Ref<SkeletonAnimation> subscribed_;
    std::string checkedName_;
};

}  // namespace velmora
