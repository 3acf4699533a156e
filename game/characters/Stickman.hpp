#pragma once
// The hero: an archer whose limbs follow its skeletal animation, holding one weapon.
// It aims and shoots on the player's drag, releases its volleys, reports each shot and
// each landed arrow, forwards animation requests and switches its path follower.
#include <vector>

#include "engine/core/Core.hpp"
#include "game/core/GameTypes.hpp"

namespace velmora {

class Bow;
class StickmanAnim;
class StickmanPart;
class StickmanFindPath;
class Rigidbody2D;
class HingeJoint2D;
class ParticleSystem;
class PathFollower;
class DestinationSetter;
enum class RigidbodyType2D;

class Stickman : public Component {
public:
    int ID = 0;
    bool IsAlive = true;
    std::vector<Ref<StickmanPart>> parts;
    Ref<StickmanAnim> anima;
    Ref<StickmanFindPath> stick_path;
    Ref<DestinationSetter> pathDestination;
    Ref<PathFollower> pathFollower;
    Ref<HingeJoint2D> RightKnee, LeftKnee, RightHand, LeftHand, RightLeg, LeftLeg, RightArm, LeftArm;
    Ref<ParticleSystem> spawn;
    int number_arow_bonus = 0;
    Ref<Bow> holdingWeapon;
    bool shootingarrow = false;
    Ref<Rigidbody2D> rigidbody2DStick;
    bool equiped = false;
    bool aimingYa = false;
    bool allowAttack = true;

    Event<bool, bool> OnStickmanFireArrow;  // (nail, wall): an arrow has landed
    // An arrow has left the weapon: raised once for every arrow of every volley, so the daily
    // arrow missions count what the player sees fly.
    Event<> OnStickmanFire;
    Event<> OnStickmanOneArow;              // a shot has been made

    void Awake() override;
    void OnEnable() override;

    Transform* weaponHoldRight() const;
    Transform* weaponHoldLeft() const;
    int HoldingWeaponID() const;
    WEAPON_TYPE HoldingWeaponType() const;  // a weapon must be held
    float Side() const;

    void SetSide(Player_Side side);
    void SetWeapon(Bow& bow);
    void EquipPlayer(Bow& bow);
    void Aim(Vector3 direction, float force);
    void Attack(float multiplier);
    void SetDummyMode();
    void SetBodyStickman(RigidbodyType2D type);
    void StickmanDie(bool isAlive) { IsAlive = isAlive; }
    bool GetStickmanAlive() const { return IsAlive; }
    void SetTargetPathDestination(Transform* target, bool isSet);
    void SetStartPathFollow(bool isSet);
    void SetStartFindPath(bool isStart);

    void AnimGo();
    void AnimIdle();
    void AnimWin();
    void AnimDie();
    void AnimLose();
    void AnimGetGold();
    Sequence AnimDieBecauseCollisionToLava();
    Sequence AnimDieBecauseCollisionToEnenmy();

    void CheckOverArrow(bool nail, bool wall) { OnStickmanFireArrow.Raise(nail, wall); }
    void PlaySpawn();
    int GetArowBonus() const { return number_arow_bonus; }

private:
    Sequence PlayerShootArrow(float multiplier);
    void RaiseFired(int arrows);
    // The holder under a limb: `path` below the object of `joint`.
    Transform* Holder(const Ref<HingeJoint2D>& joint, const char* path) const;
    StickmanFindPath* FindPathComponent();
};

}  // namespace velmora
