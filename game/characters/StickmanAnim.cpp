/*
 * Moves the hero on three levels: body clips on track 0 of the rig, weapon poses through
 * ArcherAnim, and a bend of Spine and Chest set by code. AimAtDirection drives all three and
 * stores two bone targets that HandleUpdateLocal writes into the skeleton. PlayBackIdleAnimation
 * unwinds the bend over physics steps unless a new aim stops it. Two separate marks end the
 * motion: DIE in state_anim holds back the clips that list it in PlayBody, while isDie, set by
 * StopAllAnimators, holds back aiming, recoil and the return to rest.
 */
#include "game/characters/StickmanAnim.hpp"

#include <cmath>

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/tween/TweenPosition.hpp"
#include "engine/tween/Tweener.hpp"
#include "game/characters/StateAnimator.hpp"
#include "game/characters/Stickman.hpp"
#include "game/shooting/Bow.hpp"

namespace velmora {

namespace {
// How far out the aim bones are placed from the shoulders, in skeleton units.
constexpr float kAimReach = 30;
}  // namespace

const char* StickmanAnim::IdleStateOf(WEAPON_TYPE type) {
    switch (type) {
        case WEAPON_TYPE::BOW: return "AcherIdle";
        case WEAPON_TYPE::GUN: return "GunnerIdle";
        case WEAPON_TYPE::SNIPER: return "SniperIdle";
        case WEAPON_TYPE::LAUNCHER: return "LauncherIdle";
        case WEAPON_TYPE::VIP: return "VIPIdle";
    }
    return nullptr;
}

const char* StickmanAnim::AimStateOf(WEAPON_TYPE type) {
    switch (type) {
        case WEAPON_TYPE::BOW: return "ArcherAim";
        case WEAPON_TYPE::GUN: return "GunnerAim";
        case WEAPON_TYPE::SNIPER: return "SniperAim";
        case WEAPON_TYPE::LAUNCHER: return "LauncherAim";
        case WEAPON_TYPE::VIP: return "VIPAim";
    }
    return nullptr;
}

void StickmanAnim::Start() { FindBones(); }

void StickmanAnim::FindBones() {
    if (!skeletonAnimationArcher) return;
    Skeleton& skeleton = skeletonAnimationArcher->skeleton();
    aim = skeleton.FindBone("Aim");
    bone = skeleton.FindBone("bone");
    target123 = skeleton.FindBone("target123");
    dk_cung2 = skeleton.FindBone("dk cung2");
    aim2 = skeleton.FindBone("Aim 2");
}

Vector3 StickmanAnim::shoot() const {
    if (!skeletonAnimationArcher) return transform().position();
    const Bone* release = skeletonAnimationArcher->skeleton().FindBone("dk cung2");
    return release ? skeletonAnimationArcher->BoneWorldPosition(*release) : transform().position();
}

std::optional<WEAPON_TYPE> StickmanAnim::HeldWeaponType() const {
    const Stickman* hero = GetComponent<Stickman>();
    if (!hero || !hero->holdingWeapon) return std::nullopt;
    return hero->HoldingWeaponType();
}

void StickmanAnim::PlayBody(Anim state, const char* animation, bool loop, std::initializer_list<Anim> skipWhen) {
    // Asking for the clip already playing leaves it running instead of starting it over, and DIE
    // in a caller's list keeps the death pose.
    for (Anim skip : skipWhen) {
        if (state_anim == skip) return;
    }
    state_anim = state;
    if (skeletonAnimationArcher) skeletonAnimationArcher->state().SetAnimation(0, animation, loop);
}

void StickmanAnim::PlayIdleAnimation() {
    // Unlike PlayIdle this restarts the clip from any state, DIE included, and also poses the
    // arms, so call it for a hero who may stand again.
    state_anim = Anim::IDLE;
    if (skeletonAnimationArcher) {
        if (TrackEntry* entry = skeletonAnimationArcher->state().SetAnimation(0, "idle", true)) {
            entry->attachmentThreshold = 1;
            entry->mixDuration = 0;
        }
    }
    if (const auto type = HeldWeaponType(); type && ArcherAnim) ArcherAnim->Play(IdleStateOf(*type));
}

void StickmanAnim::PlayIdle() { PlayBody(Anim::IDLE, "idle", true, {Anim::IDLE, Anim::DIE}); }
void StickmanAnim::PlayGoAnimation() { PlayBody(Anim::RUN, "run up", true, {Anim::RUN, Anim::DIE}); }
// The same clip as PlayGoAnimation under another state, so going from one to the other starts it
// over.
void StickmanAnim::PlayRunUpAnimation() { PlayBody(Anim::RUN_UP, "run up", true, {Anim::RUN_UP, Anim::DIE}); }
void StickmanAnim::PlaySlideAnimation() { PlayBody(Anim::SLIDE, "truot xuong", true, {Anim::SLIDE, Anim::DIE}); }
void StickmanAnim::PlayJumpAnimation() { PlayBody(Anim::JUMP, "jump", false, {Anim::JUMP, Anim::DIE}); }
void StickmanAnim::PlayWinAnimation() { PlayBody(Anim::WIN, "win", true, {Anim::WIN, Anim::DIE}); }
void StickmanAnim::PlayLoseAnimation() { PlayBody(Anim::LOSE, "lose", true, {Anim::LOSE, Anim::DIE}); }
void StickmanAnim::PlayGetGoldAnimation() {
    PlayBody(Anim::GET_GOLD, "nhat bau vat", false, {Anim::GET_GOLD, Anim::DIE});
}

void StickmanAnim::PlayDieAnimation() {
    // Tested ahead of PlayBody so that a second call leaves the effects alone too; the skip list
    // below can then stay empty.
    if (state_anim == Anim::DIE) return;
    for (const Ref<GameObject>& effect : particleStickman) {
        if (effect) effect->SetActive(false);
    }
    PlayBody(Anim::DIE, "die", false, {});
}

void StickmanAnim::AimAtDirection(Vector3 direction, float force) {
    if (isDie) return;
    const Vector3 d = direction.normalized();
    const float side = Side();
    const Vector3 facing{side, 0, 0};
    const float angle = Vector3::Angle(d, facing);
    // Angle has no sign, so the cross product supplies one and side undoes the mirroring.
    // Direction (0.6, 0.8) with side 1 gives 53 * 1 * 1; (-0.6, 0.8) with side -1 gives 53 * -1 *
    // -1, again 53.
    const float sign = Vector3::Cross(facing, d).z >= 0 ? 1.0f : -1.0f;
    // Positive above the horizontal and negative below it, whichever way the hero faces.
    PlayAim(angle * sign * side, force);

    state_anim = Anim::FIRE;
    if (skeletonAnimationArcher) {
        if (TrackEntry* entry = skeletonAnimationArcher->state().SetAnimation(0, "fire", true)) {
            entry->attachmentThreshold = 1;
            entry->mixDuration = 0;
        }
    }

    if (!dk_cung2) FindBones();
    const float bx = dk_cung2 ? dk_cung2->x : 0;
    const float by = dk_cung2 ? dk_cung2->y : 0;
    // In skeleton space the aim always points towards +x: the object is mirrored for the other side.
    const float x = d.x;
    const float y = d.y;
    if (x == 0) {
        const float h = y > 0 ? kAimReach : -kAimReach;
        aim_target = {bx, h};
        aim2_target = {bx, -h};
    } else if (y == 0) {
        // Straight ahead, whichever way the hero faces: a reach towards -x would put the
        // aim bones behind him and the arrow would leave backwards.
        aim_target = {bx + kAimReach, by};
        // With bx = 2 the bones lie at x 32 and 28, both at height by. The slope formula below
        // would take g as -1 for y = 0 and put the first at -by.
        aim2_target = {kAimReach - bx, by};
    } else {
        const float t = y / std::fabs(x);
        // r is the horizontal part of a reach of 30 along the slope. For (0.6, 0.8), t is 1.33 and
        // r is 18; with bx = 2 and by = 1 the first bone goes to (20, 27.7) and the second to (16,
        // 20.3). An x of -0.6 gives the same, as t uses |x| and r a square.
        const float r = std::sqrt(kAimReach * kAimReach / ((y / x) * (y / x) + 1));
        const float g = y > 0 ? 1.0f : -1.0f;
        aim_target = {r + bx, t * (r + bx) + g * by};
        aim2_target = {r - bx, t * (r - bx) - g * by};
    }

    // The handler only writes two bone positions, so one subscription serves every aim update.
    if (!aimHookAdded_ && skeletonAnimationArcher) {
        // The handler stays subscribed after the release and goes on writing the last targets.
        skeletonAnimationArcher->UpdateLocal.Subscribe(this, &StickmanAnim::HandleUpdateLocal);
        aimHookAdded_ = true;
    }
}

void StickmanAnim::HandleUpdateLocal(Skeleton& skeleton) {
    if (!aim) aim = skeleton.TryFindBone("Aim");
    if (!aim2) aim2 = skeleton.TryFindBone("Aim 2");
    if (aim) {
        aim->x = aim_target.x;
        aim->y = aim_target.y;
    }
    if (aim2) {
        aim2->x = aim2_target.x;
        aim2->y = aim2_target.y;
    }
}

void StickmanAnim::PlayAim(float euler, float aimStrength) {
    if (isDie) return;
    // These tweens rest while the aim sets the bend; BackToIdlePos restarts them once the body is
    // straight.
    SetRotationTweensEnabled(false);
    aimingAngle = euler;
    // Aiming again cancels a return to rest, so the bend never runs backwards under the finger.
    if (toIdleCoro) StopSequence(toIdleCoro);
    PlayDrawAnimation(aimStrength);
    // Spine and Chest take half the angle each: an aim of 40 degrees turns both to 20.
    BendUpperBody(euler * 0.5f);
}

void StickmanAnim::PlayDrawAnimation(float value) {
    if (skeletonAnimationArcher) skeletonAnimationArcher->state().SetAnimation(0, "fire", false);
    // The force serves as the point in the draw: 0.5 puts the arms halfway. An explicit time also
    // moves a state already playing, so the arms follow the force up and down.
    if (const auto type = HeldWeaponType(); type && ArcherAnim) ArcherAnim->Play(AimStateOf(*type), 0, value);
}

void StickmanAnim::BendUpperBody(float degrees) {
    if (Spine) Spine->SetLocalEulerAngles({0, 0, degrees});
    if (Chest) Chest->SetLocalEulerAngles({0, 0, degrees});
}

void StickmanAnim::TurnUpperBody(float degrees) {
    if (Spine) Spine->SetLocalEulerAngles(Spine->localEulerAngles() + Vector3{0, 0, degrees});
    if (Chest) Chest->SetLocalEulerAngles(Chest->localEulerAngles() + Vector3{0, 0, degrees});
}

void StickmanAnim::SetRotationTweensEnabled(bool enabled) {
    for (const Ref<Tweener>& tween : rotAnims) {
        if (tween) tween->SetEnabled(enabled);
    }
}

void StickmanAnim::RestartRotationTweens() {
    for (const Ref<Tweener>& tween : rotAnims) {
        if (!tween) continue;
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}

void StickmanAnim::PlayBackIdleAnimation(std::function<void()> callback) {
    if (isDie) return;
    // Kept so that PlayAim can stop it. A return stopped halfway does not reach its callback.
    toIdleCoro = StartSequence(BackToIdlePos(std::move(callback)));
}

// The body turns back by a tenth of the aim angle in each of four physics steps, then rests.
Sequence StickmanAnim::BackToIdlePos(std::function<void()> callback) {
    if (isDie) co_return;
    PlayIdleAnimation();
    const int jump = 5;
    int i = 0;
    // An aim of 40 bends by 20, so a step is 4: the four turns leave 16, 12, 8 and 4, and
    // BendUpperBody(0) after the loop takes the rest.
    const float aimDelta = aimingAngle * 0.5f / 5;
    do {
        TurnUpperBody(-aimDelta);
        co_await NextFixedStep();
        ++i;
    } while (i < jump - 1);
    BendUpperBody(0);
    if (callback) callback();
    RestartRotationTweens();
}

void StickmanAnim::HitAnim() {
    if (isDie) return;
    SetRotationTweensEnabled(false);
    StartSequence(HitLock());
}

// A recoil: the upper body rocks back by a degree a step for seven steps and returns.
Sequence StickmanAnim::HitLock() {
    if (isDie) co_return;
    const int jump = 8;
    const float aimDelta = 1;
    for (int i = 0; i < jump - 1; ++i) {
        TurnUpperBody(aimDelta);
        co_await NextFixedStep();
    }
    for (int i = 0; i < jump - 1; ++i) {
        TurnUpperBody(-aimDelta);
        co_await NextFixedStep();
    }
    // The turns cancel out, so a bend from before the hit would remain: 20 rises to 27, returns to
    // 20, and this sets it to 0.
    BendUpperBody(0);
    RestartRotationTweens();
}

void StickmanAnim::SetToNormalStickman() {
    if (!skeletonAnimationArcher) return;
    Skeleton& skeleton = skeletonAnimationArcher->skeleton();
    skeleton.SetSkin("bo 0");
    // Resetting the slots brings in the new skin's attachments; Apply then puts back what the
    // current animation changes on them.
    skeleton.SetSlotsToSetupPose();
    skeletonAnimationArcher->state().Apply(skeleton);
}

Sequence StickmanAnim::PlayRotateStarAnimation() {
    if (!skeletonAnimationRotate) co_return;
    skeletonAnimationRotate->gameObject().SetActive(true);
    co_await Wait(0.3f);
    if (skeletonAnimationRotate) skeletonAnimationRotate->gameObject().SetActive(false);
}

Sequence StickmanAnim::PlayFireDieAnimation() {
    if (!skeletonAnimationFire) co_return;
    skeletonAnimationFire->gameObject().SetActive(true);
    co_await Wait(0.7f);
    // The wait may outlive the flames' object, hence the second test.
    if (skeletonAnimationFire) skeletonAnimationFire->gameObject().SetActive(false);
}

void StickmanAnim::StopAllAnimators() {
    // Blocks a new aim, recoil or return. The running sequences stop where they are, so a bend
    // caught halfway stays in the body.
    isDie = true;
    StopAllSequences();
    if (auto* move = GetComponent<TweenPosition>()) move->SetEnabled(false);
    SetRotationTweensEnabled(false);
    if (ArcherAnim) ArcherAnim->SetEnabled(false);
    if (LegAnim) LegAnim->SetEnabled(false);
}

}  // namespace velmora
