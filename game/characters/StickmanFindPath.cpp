/*
 * Runs the hero's walk as a chain of steps in FixedUpdate, steered by flags that persist between
 * steps. Nothing happens until isStartMoving is on; CheckGround then repeats until it sets
 * isSetAstar, and from there the footing is classified, gravity fitted to the slope, an animation
 * picked and a stuck hero nudged, in that order. Collisions and triggers end the walk through
 * StopWalk, and collisions also raise the event that matches what was touched. Without a body
 * collider neither the steps nor the collisions have any effect.
 */
#include "game/characters/StickmanFindPath.hpp"

#include <cmath>
#include <string_view>

#include "engine/physics/Physics.hpp"
#include "game/characters/Stickman.hpp"
#include "game/characters/StickmanAnim.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/SoundAndMusic.hpp"

namespace velmora {

namespace {

constexpr Vector2 kDown{0, -1};
// How far below the feet the ground rays reach, and the slope ray beyond them.
constexpr float kGroundReach = 3;
constexpr float kSlopeReach = 30;
// A hero that has moved less than this in a step counts as stuck.
constexpr float kStuckDistance = 0.1f;
constexpr float kPushInterval = 2;
constexpr float kPushStrength = 0.4f;
constexpr float kFlatGravity = 4;
constexpr float kHoleGravity = 5;

// A ray that hit nothing counts as untagged, so the collider is read only after a hit.
bool Tagged(const RaycastHit2D& hit, std::string_view tag) { return hit && hit.collider->gameObject().CompareTag(tag); }

bool NameContains(const GameObject& object, std::string_view part) {
    return object.name().find(part) != std::string::npos;
}

}  // namespace

void StickmanFindPath::Start() {
    // Each reference is replaced only when its lookup succeeds, so one assigned beforehand
    // survives a missing component.
    if (auto* body = GetComponent<Rigidbody2D>()) rigidbodyStickman = body;
    if (auto* box = GetComponent<BoxCollider2D>()) bodyCollider = box;
    if (auto* hero = GetComponent<Stickman>()) s = hero;
    if (auto* animation = gameObject().GetComponentInChildren<StickmanAnim>(true)) anim = animation;
    // The Wall layer and the Wall tag are separate things: layerWall leaves the layer out, yet
    // rays cast with it still test for the tag on whatever they hit.
    layerMask = LayerMask::GetMask({"Map", "Wall", "Metaballs"});
    layerWall = LayerMask::GetMask({"Map", "Metaballs"});
}

Vector2 StickmanFindPath::Forward() const {
    return transform().localScale().x == 1 ? Vector2{1, 0} : Vector2{-1, 0};
}

void StickmanFindPath::FixedUpdate() {
    if (!isStartMoving || !bodyCollider) return;
    const Bounds bounds = bodyCollider->bounds();
    const Vector2 center = bounds.center.xy();
    const Vector2 half = bounds.extents.xy();

    if (!isSetAstar) CheckGround(center, half);
    if (!isSetAstar) return;  // in the air or on something that is not ground: keep waiting

    ClassifyGround(center, half, bounds.min.xy());
    FollowSlope(center, half);
    PickAnimation();
    PushWhenStuck();
}

void StickmanFindPath::CheckGround(Vector2 center, Vector2 half) {
    // The ray starts at the box centre, so half.y first brings it to the feet: with half.y at 1 it
    // is 4 long and ends 3 below them.
    const RaycastHit2D ground = Physics2D::Raycast(center, kDown, half.y + kGroundReach, layerWall);
    if (Tagged(ground, "Wall") || Tagged(ground, "DynamicParticleRock")) {
        isSetAstar = true;
        if (s) s->SetStartPathFollow(true);
    }
}

void StickmanFindPath::ClassifyGround(Vector2 center, Vector2 half, Vector2 lowerLeft) {
    const RaycastHit2D under = Physics2D::Raycast(center, kDown, half.y + kGroundReach, layerMask);
    const RaycastHit2D ahead = Physics2D::Raycast(lowerLeft, Forward(), half.x, layerMask);
    // Ground with any other tag leaves both flags as they were, so the last known footing holds
    // until a known tag or a miss of both rays replaces it.
    if (under) {
        if (Tagged(under, "Wall") || Tagged(under, "Nail")) {
            isMap = true;
            isRock = false;
        } else if (Tagged(under, "DynamicParticleRock")) {
            isMap = false;
            isRock = true;
        }
    }
    // Tested after the footing flags are updated, so this step's ground decides. Once set,
    // isNotObject stays until both rays miss.
    if (Tagged(ahead, "Wall") && !isMap && !isRock) isNotObject = true;
    if (!under && !ahead) {
        isNotObject = false;
        isMap = false;
        isRock = false;
    }
}

void StickmanFindPath::FollowSlope(Vector2 center, Vector2 half) {
    const RaycastHit2D ground = Physics2D::Raycast(center, kDown, half.y + kSlopeReach, layerWall);
    if (!ground) {
        transform().SetLocalEulerAngles({0, 0, 0});
        return;
    }
    if (!Tagged(ground, "Wall") && !Tagged(ground, "Nail")) return;
    const Vector2 forward = transform().localScale().x > 0 ? Vector2{1, 0} : Vector2{-1, 0};
    // Flat ground meets forward at exactly 90 degrees; ground rising ahead tilts its normal back.
    const float angle = Vector2::Angle(forward, ground.normal);
    // Facing right on a 30-degree rise, the normal is about (-0.5, 0.87), which gives 120 degrees
    // and no gravity to drag the hero back down; a 30-degree descent gives 60 degrees and gravity
    // 4.
    if (rigidbodyStickman) rigidbodyStickman->SetGravityScale(angle > 90 ? 0.0f : kFlatGravity);
}

void StickmanFindPath::PickAnimation() {
    if (!anim) return;
    // With neither footing nor the wall flag the hero jumps; with the wall flag alone no call is
    // made.
    if (isMap || isRock) {
        anim->PlayGoAnimation();
    } else if (!isNotObject) {
        anim->PlayJumpAnimation();
    }
}

void StickmanFindPath::PushWhenStuck() {
    timeForce -= Time::fixedDeltaTime();
    currentPos = transform().position();
    // lastPos is refreshed only while the countdown is at or below zero. After a push it therefore
    // keeps the old position for 2 seconds, and the next test measures how far the hero got from
    // there in that time.
    if ((currentPos - lastPos).magnitude() <= kStuckDistance && timeForce <= 0) {
        timeForce = kPushInterval;
        const Vector3 up = transform().up();
        // An upright hero facing right is pushed by (0.4, 0.4), up and forward at once.
        const Vector2 push = Vector2{up.x, up.y} * kPushStrength + Forward() * kPushStrength;
        if (rigidbodyStickman) rigidbodyStickman->AddForce(push, ForceMode2D::Force);
    }
    if (timeForce <= 0) lastPos = currentPos;
}

void StickmanFindPath::StopWalk() {
    if (s) s->SetStartPathFollow(false);
    isStartMoving = false;
}

// The callers raise their death event after this returns, so listeners find the hero already
// marked dead, static and without collision.
void StickmanFindPath::DieOnContact() {
    if (SoundAndMusic::instance) SoundAndMusic::instance->PlayNhanVatChet();
    if (s) s->IsAlive = false;
    StopWalk();
    if (rigidbodyStickman) rigidbodyStickman->SetBodyType(RigidbodyType2D::Static);
    if (bodyCollider) bodyCollider->SetEnabled(false);
}

void StickmanFindPath::OnCollisionEnter(const Collision& collision) {
    // Only the hero's own body counts; once it is switched off (a death), contacts that
    // were already collected in the same step are left alone.
    if (!bodyCollider || collision.otherCollider != bodyCollider.get() || !bodyCollider->enabled()) return;
    const GameObject& other = *collision.gameObject;
    const bool alive = s ? s->IsAlive : true;

    if (NameContains(other, "Princess")) {
        if (SoundAndMusic::instance) SoundAndMusic::instance->PlayNuDuocCuu();
        StopWalk();
        OnStickmanMeet.Raise();
    } else if (NameContains(other, "GoldG")) {
        StopWalk();
        OnStickmanMeet.Raise();
    } else if (other.CompareTag("DynamicParticleLava") && (alive || isCollision)) {
        PlayerData::number_death_lava_in_life = PlayerData::number_death_lava_in_life + 1;
        DieOnContact();
        OnStickmanDie.Raise();
    } else if (other.CompareTag("Bomb") && (alive || isCollision)) {
        DieOnContact();
        OnStickmanDieBomb.Raise();
    }
}

void StickmanFindPath::OnTriggerEnter(const Collider2D& other) {
    const GameObject& object = other.gameObject();
    if (object.CompareTag("Hole")) {
        StopWalk();
        if (s && s->rigidbody2DStick) s->rigidbody2DStick->SetGravityScale(kHoleGravity);
    } else if (object.CompareTag("Wall") || object.CompareTag("Nail")) {
        // A body that was still a trigger turns solid at its first touch of a wall or pin.
        if (bodyCollider) bodyCollider->SetTrigger(false);
    }
}

}  // namespace velmora
