/*
 * Turns the player's drag into a pose and a shot. Aim faces the figure, passes the direction to
 * the animator and draws the weapon's string; Attack starts PlayerShootArrow, which fires a
 * volley, sends the body back to rest and lets repeat volleys follow on a timer. EquipPlayer puts
 * the weapon in place beforehand. IsAlive and allowAttack gate both aiming and shooting, and
 * several Anim methods switch allowAttack off. The joints serve to find the hands and to carry the
 * bend limits of the current side.
 */
#include "game/characters/Stickman.hpp"

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/path/DestinationSetter.hpp"
#include "engine/path/PathFollower.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/HingeJoint2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "game/characters/FollowTransform.hpp"
#include "game/characters/StickmanAnim.hpp"
#include "game/characters/StickmanFindPath.hpp"
#include "game/characters/StickmanPart.hpp"
#include "game/level/GameUtils.hpp"
#include "game/shooting/Bow.hpp"

namespace velmora {

namespace {

// The layer and sorting layer of a figure drawn over the menus.
constexpr int kDisplayLayer = 10;
constexpr const char* kDisplaySortingLayer = "UpOfUp";

struct SideLimits {
    JointAngleLimits2D rightLeg, leftLeg, knees, hands;
};

// Mirroring the hero mirrors the way its joints may bend.
SideLimits LimitsFor(Player_Side side) {
    // The sides are negatives of each other, with the minimum kept first: hands that bend 0 to 60
    // on the right bend -60 to 0 on the left.
    if (side == Player_Side::Right) return {{-90, 0}, {0, 90}, {-90, 0}, {0, 60}};
    return {{0, 90}, {-90, 0}, {0, 90}, {-60, 0}};
}

void SetLimits(const Ref<HingeJoint2D>& joint, JointAngleLimits2D limits) {
    if (joint) joint->SetLimits(limits);
}

// What the hero's look is drawn with: its shapes and its skeleton, not its lines or effects.
bool IsSpriteRenderer(const Renderer& renderer) {
    return dynamic_cast<const ShapeRenderer*>(&renderer) || dynamic_cast<const SkeletonAnimation*>(&renderer);
}

}  // namespace

void Stickman::Awake() {
    rigidbody2DStick = GetComponent<Rigidbody2D>();
    if (rigidbody2DStick) rigidbody2DStick->SetBodyType(RigidbodyType2D::Dynamic);
    // The skeleton alone moves the body: the limbs are carried, never simulated or hit.
    for (const Ref<StickmanPart>& part : parts) {
        if (!part) continue;
        if (Rigidbody2D* body = part->Rig2D()) body->SetBodyType(RigidbodyType2D::Kinematic);
        if (Collider2D* collider = part->Col2D()) collider->SetEnabled(false);
    }
    for (const Ref<HingeJoint2D>* joint : {&RightArm, &RightHand, &LeftArm, &LeftHand}) {
        if (!*joint) continue;
        for (Collider2D* collider : (*joint)->gameObject().GetComponents<Collider2D>()) collider->SetEnabled(false);
    }
    if (RightArm) {
        for (Renderer* renderer : RightArm->gameObject().GetComponentsInChildren<Renderer>(true)) {
            // Brings the right arm 100 steps forward. SetDummyMode adds to this value rather than
            // setting it, so the lead survives there.
            if (IsSpriteRenderer(*renderer)) renderer->sortingOrder += 100;
        }
    }
}

void Stickman::OnEnable() {
    // PlayIdleAnimation picks the arms' pose by the held weapon, so a hero not yet equipped gets
    // it from EquipPlayer instead.
    if (equiped && anima) anima->PlayIdleAnimation();
}

Transform* Stickman::Holder(const Ref<HingeJoint2D>& joint, const char* path) const {
    return joint ? joint->transform().Find(path) : nullptr;
}

Transform* Stickman::weaponHoldRight() const { return Holder(RightArm, "RightHand/RightHolder"); }

Transform* Stickman::weaponHoldLeft() const { return Holder(LeftArm, "LeftHand/LeftHolder"); }

int Stickman::HoldingWeaponID() const { return holdingWeapon ? holdingWeapon->ID : 0; }

WEAPON_TYPE Stickman::HoldingWeaponType() const { return holdingWeapon->WeaponType; }

float Stickman::Side() const { return anima ? anima->Side() : transform().localScale().x; }

void Stickman::SetSide(Player_Side side) {
    // Left is the unmirrored side, with x scale 1, and the one Aim picks for a direction with
    // positive x.
    transform().SetLocalScale(side == Player_Side::Right ? Vector3{-1, 1, 1} : Vector3{1, 1, 1});
    const SideLimits limits = LimitsFor(side);
    SetLimits(RightLeg, limits.rightLeg);
    SetLimits(LeftLeg, limits.leftLeg);
    SetLimits(RightKnee, limits.knees);
    SetLimits(LeftKnee, limits.knees);
    SetLimits(RightHand, limits.hands);
    SetLimits(LeftHand, limits.hands);
}

void Stickman::SetWeapon(Bow& bow) {
    holdingWeapon = &bow;
    if (auto* follow = bow.GetComponent<FollowTransform>()) {
        // A bow is held out in the left hand; everything that fires from the shoulder in the right.
        Transform* hand = bow.WeaponType == WEAPON_TYPE::BOW ? weaponHoldLeft() : weaponHoldRight();
        follow->SetFollow(hand, true, true);
    }
    bow.SetWeapon(*this);
}

void Stickman::EquipPlayer(Bow& bow) {
    // Has to come before the idle animation, which reads the weapon's type from holdingWeapon.
    SetWeapon(bow);
    equiped = true;
    if (anima) anima->PlayIdleAnimation();
}

void Stickman::Aim(Vector3 direction, float force) {
    // PlayerShootArrow clears shootingarrow before it waits for its repeat volleys, so a new drag
    // can aim while they are still leaving.
    if (!IsAlive || shootingarrow || !allowAttack) return;
    // The side comes before the pose, because AimAtDirection measures its angle from the side the
    // hero faces. A direction straight up or down, x = 0, counts as Right.
    SetSide(direction.x > 0 ? Player_Side::Left : Player_Side::Right);
    if (anima) anima->AimAtDirection(direction, force);
    if (Bow* bow = holdingWeapon.get()) {
        bow->ShowShootLine(force);
        // The middle of the string is drawn to the right hand.
        if (Transform* hand = Holder(RightHand, "RightHolder")) bow->LineDrag(hand->position());
    }
    aimingYa = true;
}

void Stickman::Attack(float multiplier) {
    // A release shoots whatever the force, also mid-volley.
    if (!IsAlive || !allowAttack) return;
    aimingYa = false;
    StartSequence(PlayerShootArrow(multiplier));
    // Raised once for a release, however many arrows fly and even with no weapon in hand;
    // OnStickmanFire counts the single arrows.
    OnStickmanOneArow.Raise();
}

Sequence Stickman::PlayerShootArrow(float multiplier) {
    shootingarrow = true;
    Bow* bow = holdingWeapon.get();
    if (!bow) {
        shootingarrow = false;
        co_return;
    }
    // The repeat volleys leave from where the weapon pointed at the release.
    const std::vector<Vector3> spos = bow->GetCurrenShootPositions();
    // Both lists are copies, because the body is back at rest, or in a new aim, by the time the
    // later volleys use them.
    const std::vector<Vector3> dir = bow->GetCurrenShootDirections();
    RaiseFired(bow->Shoot(multiplier, GameUtils::BlueTeam, Vector3::zero()));
    if (anima) {
        // The callback runs some physics steps later, when the bow may be gone; the Ref can be
        // tested then, where a raw pointer would dangle.
        anima->PlayBackIdleAnimation([weapon = Ref<Bow>(bow)] {
            if (weapon) weapon->ShowFakeArrowAgain();
        });
    }
    shootingarrow = false;
    // repeatArrow counts the volley already fired: 3 gives two more, after 0.1 s and 0.2 s, with
    // offsets 0.12 and 0.24.
    for (int i = 1; holdingWeapon && i < holdingWeapon->repeatArrow; ++i) {
        co_await Wait(0.1f);
        if (!holdingWeapon) co_return;
        // Each repeat volley is aimed a little lower than the one before.
        RaiseFired(holdingWeapon->Shoot(multiplier, GameUtils::BlueTeam, {0, 0.12f * static_cast<float>(i), 0}, spos, dir));
    }
}

void Stickman::RaiseFired(int arrows) {
    for (int i = 0; i < arrows; ++i) OnStickmanFire.Raise();
}

void Stickman::SetDummyMode() {
    for (Renderer* renderer : gameObject().GetComponentsInChildren<Renderer>(true)) {
        if (!IsSpriteRenderer(*renderer)) continue;
        renderer->sortingLayerName = kDisplaySortingLayer;
        // A relative step keeps the figure's own drawing order, but steps add up: a second call
        // would raise it by another 50, so call this once per figure.
        renderer->sortingOrder += 50;
        renderer->gameObject().SetLayer(kDisplayLayer);
    }
    for (ParticleSystem* effect : gameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        effect->sortingLayerName = kDisplaySortingLayer;
        effect->sortingOrder += 101;
        effect->gameObject().SetLayer(kDisplayLayer);
    }
    // The hero has no colliders beyond the 2D ones of its body and limbs, which stay as they are.
    if (holdingWeapon) holdingWeapon->FixString();
}

void Stickman::SetBodyStickman(RigidbodyType2D type) {
    if (rigidbody2DStick && rigidbody2DStick->bodyType() != type) rigidbody2DStick->SetBodyType(type);
}

StickmanFindPath* Stickman::FindPathComponent() {
    // Looked up again at each call, so a path component added after the hero was built is still
    // picked up.
    stick_path = GetComponent<StickmanFindPath>();
    return stick_path.get();
}

void Stickman::SetTargetPathDestination(Transform* target, bool isSet) {
    StickmanFindPath* path = FindPathComponent();
    if (pathDestination) pathDestination->target = target;
    if (path) path->isStartMoving = isSet;
}

void Stickman::SetStartPathFollow(bool isSet) {
    if (pathFollower) pathFollower->SetEnabled(isSet);
}

void Stickman::SetStartFindPath(bool isStart) {
    if (StickmanFindPath* path = FindPathComponent()) path->isStartMoving = isStart;
}

void Stickman::AnimGo() {
    if (anima) anima->PlayGoAnimation();
    // None of the methods here turns this on again: whoever lets the hero shoot after a run has to
    // set it.
    allowAttack = false;
}

void Stickman::AnimIdle() {
    if (anima) anima->PlayIdle();
}

void Stickman::AnimWin() {
    if (anima) anima->PlayWinAnimation();
    allowAttack = false;
}

void Stickman::AnimDie() {
    if (anima) anima->PlayDieAnimation();
    allowAttack = false;
}

void Stickman::AnimLose() {
    if (anima) anima->PlayLoseAnimation();
    allowAttack = false;
}

void Stickman::AnimGetGold() {
    if (anima) anima->PlayGetGoldAnimation();
    allowAttack = false;
}

Sequence Stickman::AnimDieBecauseCollisionToLava() {
    if (!anima) co_return;
    anima->SetToNormalStickman();
    anima->PlayDieAnimation();
    // Awaited, so the caller's own wait ends with the flames, 0.7 s later. IsAlive is left alone
    // here; StickmanDie changes it.
    co_await anima->PlayFireDieAnimation();
}

Sequence Stickman::AnimDieBecauseCollisionToEnenmy() {
    if (!anima) co_return;
    anima->PlayDieAnimation();
    co_await anima->PlayRotateStarAnimation();
}

void Stickman::PlaySpawn() {
    if (spawn) spawn->Play();
}

}  // namespace velmora
