#include "game/characters/Gold.hpp"

#include <cmath>

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/core/SoundAndMusic.hpp"

namespace velmora {

namespace {
constexpr float kLidSeconds = 0.6f;
constexpr float kBurnSeconds = 0.7f;
}  // namespace

void Gold::Start() {
    // The rig may sit on a child, sized apart from the chest's body; the burnt chest, inactive
    // until lava reaches it, is not found here.
    skeletonAnimation_ = gameObject().GetComponentInChildren<SkeletonAnimation>();
    if (skeletonAnimation_) skeletonAnimation_->state().SetAnimation(0, "hom cho", true);
}

void Gold::OnCollisionEnter(const Collision& hit) {
    if (!hit.gameObject) return;
    if (hit.gameObject->CompareTag("DynamicParticleLava")) {
        isBurnt = true;
        StartSequence(GoldToLava());
        OnCollisionToLava.Raise();
    } else if (hit.gameObject->name() == "Player" && !isOpened && !isBurnt) {
        isOpened = true;
        StartSequence(CollisionToPeople(hit.gameObject->transform().position().x));
    }
}

// The rig's lid is hinged at its left edge and swings over to the left: a hero on the left gets
// the chest mirrored, so the lid swings open to the right, behind the chest as he sees it.
void Gold::HingeAwayFrom(float heroX) {
    if (!skeletonAnimation_) return;
    Transform& rig = skeletonAnimation_->transform();
    Vector3 scale = rig.localScale();
    const bool heroOnTheLeft = heroX < transform().position().x;
    scale.x = heroOnTheLeft ? -std::abs(scale.x) : std::abs(scale.x);
    rig.SetLocalScale(scale);
}

Sequence Gold::CollisionToPeople(float heroX) {
    HingeAwayFrom(heroX);
    if (SoundAndMusic::instance) SoundAndMusic::instance->PlayMoHOm();
    if (skeletonAnimation_) skeletonAnimation_->state().SetAnimation(0, "hom mo", false);
    co_await Wait(kLidSeconds);
    if (skeletonAnimation_) skeletonAnimation_->state().SetAnimation(0, "hom mo2", false);
    if (particleGold) particleGold->Play();
}

Sequence Gold::GoldToLava() {
    if (fireAnimation) fireAnimation->SetActive(true);
    co_await Wait(kBurnSeconds);
    if (fireAnimation) fireAnimation->SetActive(false);
    if (burntAnimation) {
        burntAnimation->SetActive(true);
        // The burnt chest stands in for the live one from now on.
        if (skeletonAnimation_) skeletonAnimation_->gameObject().SetActive(false);
    }
}

}  // namespace velmora
