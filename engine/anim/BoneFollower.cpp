#include "engine/anim/BoneFollower.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"

namespace velmora {

Bone* BoneFollower::FindTarget() {
    if (!skeletonAnimation) skeletonAnimation = gameObject().GetComponentInParent<SkeletonAnimation>();
    if (!skeletonAnimation || boneName.empty()) return nullptr;
    Skeleton& skeleton = skeletonAnimation->skeleton();
    // Look the bone up again when the skeleton was rebuilt or the name changed; a missing
    // bone logs once per name.
    if (boundTo_ != skeletonAnimation.get() || boundGeneration_ != skeletonAnimation->generation() ||
        boundName_ != boneName) {
        boundTo_ = skeletonAnimation.get();
        boundGeneration_ = skeletonAnimation->generation();
        boundName_ = boneName;
        bone_ = skeleton.FindBone(boneName);
    }
    return bone_;
}

bool BoneFollower::Follow() {
    Bone* bone = FindTarget();
    if (!bone) return false;
    Transform& self = transform();
    if (followPosition) {
        const Vector3 at = skeletonAnimation->BoneWorldPosition(*bone);
        self.SetPosition({at.x, at.y, self.position().z});
    }
    if (followRotation) {
        Vector2 along = skeletonAnimation->BoneWorldDirection(*bone);
        if (rotationOffset != 0) {
            const float r = rotationOffset * Mathf::Deg2Rad;
            const Vector2 side = skeletonAnimation->transform().TransformVector({-bone->b(), bone->a()}).normalized();
            along = along * std::cos(r) + side * std::sin(r);
        }
        // The object's world angle is the sum of local angles, and its parent's matrix
        // (mirroring and all) then draws it: find the angle that lands on `along`.
        const Transform* parent = self.parent();
        const Vector2 inParent = parent ? parent->worldToLocalMatrix().ApplyVector(along) : along;
        const float parentAngle = parent ? parent->eulerAngles().z : 0;
        const Vector3 euler = self.eulerAngles();
        self.SetEulerAngles({euler.x, euler.y, parentAngle + std::atan2(inParent.y, inParent.x) * Mathf::Rad2Deg});
    }
    return true;
}

}  // namespace velmora
