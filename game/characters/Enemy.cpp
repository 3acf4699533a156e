#include "game/characters/Enemy.hpp"

#include <cmath>
#include <optional>

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/physics/Physics.hpp"
#include "game/characters/CharacterBurn.hpp"
#include "game/core/SoundAndMusic.hpp"

namespace velmora {

namespace {

constexpr float kFallingSpeed = -0.1f;  // below this vertical speed it is falling
constexpr float kWallReachBeyond = 0.1f;
constexpr float kSightReachBeyond = 100;
constexpr float kWalkSpeed = 10;
constexpr float kRunSpeed = 20;
// A contact whose normal points up at least this much is ground under its feet (floors up
// to 45 degrees), not a wall or a pin across its way.
constexpr float kGroundNormalY = 0.7071f;
// How far below its feet the ground may lie and still count as stood on.
constexpr float kGroundSlack = 0.1f;

constexpr Vector2 kLeft{-1, 0};
constexpr Vector2 kRight{1, 0};

}  // namespace

void Enemy::Start() {
    if (!skeletonAnimation_) skeletonAnimation_ = gameObject().GetComponentInChildren<SkeletonAnimation>();
    boxCollider_ = GetComponent<BoxCollider2D>();
    rigidbody_ = GetComponent<Rigidbody2D>();
    if (skeletonAnimation_) skeletonAnimation_->state().SetAnimation(0, "walk2", true);
    state = State_Anim_Enemy::WALk;
    layerMask = LayerMask::GetMask({"Map", "Wall"});
    layerMask1 = LayerMask::GetMask({"Map", "Wall", "Stickman"});
    direct = FacingLeft() ? kLeft : kRight;
}

void Enemy::SetAnimationEnemy(State_Anim_Enemy animation) {
    // The controller may pose it before its first frame.
    if (!skeletonAnimation_) skeletonAnimation_ = gameObject().GetComponentInChildren<SkeletonAnimation>();
    if (!skeletonAnimation_) return;
    AnimationState& track = skeletonAnimation_->state();
    switch (animation) {
        case State_Anim_Enemy::DIE: track.SetAnimation(0, "die", false); break;
        case State_Anim_Enemy::HIT: track.SetAnimation(0, "hit", false); break;
        case State_Anim_Enemy::WALk: track.SetAnimation(0, "walk2", true); break;
        case State_Anim_Enemy::IDLE: track.SetAnimation(0, "idle", true); break;
        case State_Anim_Enemy::RUN: track.SetAnimation(0, "run", true); break;
        case State_Anim_Enemy::NONE: break;
    }
}

// ---- the patrol -----------------------------------------------------------------------

void Enemy::Update() {
    if (isStopAtOnce) return;
    if (rigidbody_ && rigidbody_->velocity().y < kFallingSpeed) return;  // falling: no looking, no turning, no walking
    PatrolCheck();
    // A plain step of the transform (gravity still pulls the body), turned with the monster
    // but not mirrored with it: `direct` alone says which way.
    const float turn = transform().eulerAngles().z * Mathf::Deg2Rad;
    Vector2 along{direct.x * std::cos(turn) - direct.y * std::sin(turn), direct.x * std::sin(turn) + direct.y * std::cos(turn)};
    // On a tilted floor the step follows the floor, so it neither pushes into the slope going
    // up nor steps off it into a fall going down: the same speed either way.
    if (const std::optional<Vector2> ground = GroundNormal()) {
        const Vector2 downhillRight{ground->y, -ground->x};
        along = downhillRight * (along.x * downhillRight.x + along.y * downhillRight.y >= 0 ? 1.0f : -1.0f);
    }
    const Vector2 step = along * (Time::deltaTime() * speed);
    transform().Translate({step.x, step.y, 0});
}

std::optional<Vector2> Enemy::GroundNormal() const {
    if (!boxCollider_ || !boxCollider_->enabled()) return std::nullopt;
    const Bounds bounds = boxCollider_->bounds();
    const Vector2 half = bounds.extents.xy();
    // From the middle of the body straight down: on a floor tilted by a, the box rests on its
    // uphill corner, and the floor under its middle lies half its width times tan a lower.
    const RaycastHit2D under = Physics2D::Raycast(bounds.center.xy(), {0, -1}, half.y + half.x + kGroundSlack, layerMask);
    if (!under || under.normal.y < kGroundNormalY) return std::nullopt;
    const float belowFeet = under.distance - half.y;
    if (belowFeet > half.x * std::fabs(under.normal.x) / under.normal.y + kGroundSlack) return std::nullopt;
    return under.normal;
}

void Enemy::PatrolCheck() {
    if (!boxCollider_) return;
    const Vector2 facing = FacingLeft() ? kLeft : kRight;
    const Bounds bounds = boxCollider_->bounds();
    const Vector2 centre = bounds.center.xy();
    // Both reaches go by the half height, not the half width.
    const float halfHeight = bounds.extents.y;
    const RaycastHit2D wall = Physics2D::Raycast(centre, facing, halfHeight + kWallReachBeyond, layerMask);
    const RaycastHit2D sight = Physics2D::Raycast(centre, facing, halfHeight + kSightReachBeyond, layerMask1);

    if (wall) TurnBack();
    if (!sight) return;
    if (sight.collider->gameObject().name().find("Player") != std::string::npos) {
        SetPace(State_Anim_Enemy::RUN, "run", kRunSpeed);
    } else {
        SetPace(State_Anim_Enemy::WALk, "walk2", kWalkSpeed);
    }
}

void Enemy::SetPace(State_Anim_Enemy pace, const char* animation, float paceSpeed) {
    if (state == pace) return;
    state = pace;
    if (skeletonAnimation_) skeletonAnimation_->state().SetAnimation(0, animation, true);
    speed = paceSpeed;
}

void Enemy::TurnBack() {
    if (FacingLeft()) {
        direct = kRight;
        transform().SetLocalScale({-kScale, kScale, kScale});
    } else {
        direct = kLeft;
        transform().SetLocalScale({kScale, kScale, kScale});
    }
}

// ---- contacts -------------------------------------------------------------------------

void Enemy::OnCollisionEnter(const Collision& hit) {
    if (!hit.gameObject) return;
    const GameObject& other = *hit.gameObject;
    if (other.CompareTag("DynamicParticleLava")) {
        if (isAlive) Die(OnCollisionEnemyToLava, true);
    } else if (other.name() == "Player") {
        // A dead monster's touch kills nobody: a corpse thrown by a blast may still roll
        // into the hero.
        if (!isAlive) return;
        isMeetStickman = true;
        isStopAtOnce = true;
        OnCollisionEnemyToPeople.Raise();
    } else if (other.CompareTag("Bomb")) {
        if (isAlive) Die(OnCollisionEnemyToBomb, false);
    } else if (other.CompareTag("Nail")) {
        // A pin it lands on, or walks down onto, is its floor: only a pin across its way
        // turns it.
        if (hit.normal.y >= kGroundNormalY) return;
        TurnBack();
    }
}

// Lava fixes the body in place and takes its collider; a blast leaves both.
void Enemy::Die(Event<>& how, bool fixInPlace) {
    if (SoundAndMusic::instance) SoundAndMusic::instance->PlayQuaiChet();
    isStopAtOnce = true;
    isAlive = false;
    if (fixInPlace) {
        if (rigidbody_) rigidbody_->SetBodyType(RigidbodyType2D::Static);
        if (boxCollider_) boxCollider_->SetEnabled(false);
    }
    StartSequence(EnemyToLava());
    SetAnimationEnemy(State_Anim_Enemy::DIE);
    OnEnemyDie.Raise();
    how.Raise();
}

Sequence Enemy::EnemyToLava() { return BurnCharacter(skeletonAnimation_, burntSkin, fireAnimation); }

}  // namespace velmora
