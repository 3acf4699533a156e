#include "game/characters/StickmanPrincess.hpp"

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/physics/Physics.hpp"
#include "game/characters/CharacterBurn.hpp"
#include "game/core/SoundAndMusic.hpp"

namespace velmora {

void StickmanPrincess::Awake() {
    TakeParts();
    boxCollider_ = GetComponent<BoxCollider2D>();
    rigidbody_ = GetComponent<Rigidbody2D>();
}

void StickmanPrincess::TakeParts() {
    // Her rig may sit on a child (to size it apart from her body); the flames, inactive
    // until she burns, are not found here.
    if (!skeletonAnimation_) skeletonAnimation_ = gameObject().GetComponentInChildren<SkeletonAnimation>();
}

void StickmanPrincess::SetAnimation(State_Anim_Princess state) {
    TakeParts();  // the controller may pose her in the frame she is spawned, before she wakes
    if (!skeletonAnimation_) return;
    AnimationState& animation = skeletonAnimation_->state();
    switch (state) {
        case State_Anim_Princess::DIE: animation.SetAnimation(0, "die", false); break;
        case State_Anim_Princess::IDLE: animation.SetAnimation(0, "idle", true); break;
        case State_Anim_Princess::WIN: animation.SetAnimation(0, "win", true); break;
        case State_Anim_Princess::LOSE: animation.SetAnimation(0, "loser", true); break;
        case State_Anim_Princess::NONE: break;
    }
}

void StickmanPrincess::OnCollisionEnter(const Collision& hit) {
    if (!isAlive || !hit.gameObject || !hit.gameObject->CompareTag("DynamicParticleLava")) return;
    if (SoundAndMusic::instance) SoundAndMusic::instance->PlayNuChet();
    isAlive = false;
    if (rigidbody_) rigidbody_->SetBodyType(RigidbodyType2D::Static);
    if (boxCollider_) boxCollider_->SetEnabled(false);
    StartSequence(StickmanPrincessToLava());
    OnPrincessDie.Raise();
}

Sequence StickmanPrincess::StickmanPrincessToLava() { return BurnCharacter(skeletonAnimation_, burntSkin, fireAnimation); }

}  // namespace velmora
