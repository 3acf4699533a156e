#include "engine/anim/BoneDriver.hpp"

#include "engine/core/GameObject.hpp"

namespace velmora {

void BoneDriver::OnEnable() { Subscribe(); }

// Again at Start: builders fill the fields after adding the component.
void BoneDriver::Start() { Subscribe(); }

void BoneDriver::OnDisable() {
    if (subscribed_) subscribed_->UpdateLocal.Unsubscribe(this, &BoneDriver::OnUpdateLocal);
    subscribed_.reset();
}

void BoneDriver::Subscribe() {
    if (!skeletonAnimation) skeletonAnimation = gameObject().GetComponentInParent<SkeletonAnimation>();
    if (subscribed_ == skeletonAnimation) return;
    OnDisable();
    if (!skeletonAnimation) return;
    subscribed_ = skeletonAnimation;
    subscribed_->UpdateLocal.Subscribe(this, &BoneDriver::OnUpdateLocal);
}

void BoneDriver::OnUpdateLocal(Skeleton& skeleton) {
    // A missing bone is reported once per name; the rig is then simply not bent.
    Bone* bone = nullptr;
    if (boneName != checkedName_) {
        checkedName_ = boneName;
        bone = skeleton.FindBone(boneName);
    } else {
        bone = skeleton.TryFindBone(boneName);
    }
    if (bone) bone->rotation += transform().localEulerAngles().z * weight;
}

}  // namespace velmora
