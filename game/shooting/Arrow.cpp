#include "game/shooting/Arrow.hpp"

#include <cmath>

#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "game/characters/Stickman.hpp"
#include "game/core/SoundAndMusic.hpp"
#include "game/level/GameUtils.hpp"
#include "game/mechanics/Nail.hpp"
#include "game/mechanics/NailRotate.hpp"

namespace velmora {

namespace {
// A flying arrow that has left the play area goes once it is older than this.
constexpr float kOutOfAreaLifetime = 2.0f;
// How long an impact effect stays after it has been set off.
constexpr float kImpactEffectLifetime = 4.0f;
// How far past the visible half-size an arrow may fly before it counts as gone.
constexpr float kAreaMargin = 1.5f;
// The seconds a landed arrow stays when its skin has no entry of its own; longer than a
// pin's 1.2 s slide, which the arrow runs.
constexpr float kDefaultStayAfterContact = 2.0f;
// Shapes this close to the arrow's tip touch it (the physics' contact skin, and a little).
constexpr float kTouching = 0.05f;
}  // namespace

void Arrow::Shoot(Vector3 position, Vector3 direction, float maxVelocity, float multiplier, Color color, Stickman* by) {
    shooter = by;
    if (auto* trail = gameObject().GetComponentInChildren<TrailRenderer>(true)) {
        trail->startColor = color.WithAlpha(0.85f);
        trail->endColor = color.WithAlpha(0.2f);
    }
    if (auto* look = GetComponent<ShapeRenderer>()) look->sortingOrder = -100;
    const Vector3 along = direction.normalized();
    transform().SetPosition(position);
    transform().SetEulerAngles({0, 0, std::atan2(along.y, along.x) * Mathf::Rad2Deg});
    if (Rigidbody2D* rb = body()) {
        rb->SetKinematic(false);
        rb->SetPosition(position.xy());
        rb->SetVelocity((along * (maxVelocity * multiplier)).xy());
    }
    flying = true;
}

void Arrow::SetArrowSkin(int id) {
    skinid = id;
    const auto index = static_cast<std::size_t>(id);
    if (auto* look = GetComponent<ShapeRenderer>(); look && index < skins.size()) look->shapes = skins[index];
    if (auto* box = GetComponent<BoxCollider2D>(); box && index < boxsize.size()) box->SetSize(boxsize[index]);
}

bool Arrow::CheckOutOfBox() const {
    const Vector2 half = GameUtils::GetScreenWorldSize();
    const Vector3 at = transform().position();
    return std::fabs(at.x) > kAreaMargin * half.x || at.y < -kAreaMargin * half.y;
}

void Arrow::CheckOverArrow(bool nail, bool wall) {
    // A level holds one hero; it is the one told, whoever shot.
    if (auto* hero = Scene::FindObjectOfType<Stickman>()) hero->CheckOverArrow(nail, wall);
}

void Arrow::ImpactHit() {
    const auto index = static_cast<std::size_t>(skinid);
    if (index >= impact_hit.size() || !impact_hit[index]) return;
    ParticleSystem& effect = *impact_hit[index];
    effect.transform().SetParent(nullptr, true);
    effect.gameObject().SetActive(true);
    effect.Play();
    Destroy(&effect.gameObject(), kImpactEffectLifetime);
}

void Arrow::FixedUpdate() {
    aliveTime += Time::fixedDeltaTime();
    if (!flying || !isMoving) return;
    if (CheckOutOfBox() && aliveTime > kOutOfAreaLifetime) {
        // An arrow lost off the play field (the screen-edge walls leave their corners open)
        // lands as a miss, as a wall hit would: otherwise a last arrow lost this way would
        // leave the level waiting for a landing that never comes.
        flying = isMoving = false;  // nothing more to do in the steps left before the end of the frame
        isWall = isCollision = true;
        CheckOverArrow(false, true);
        Destroy(&gameObject());
        return;
    }
    if (Rigidbody2D* rb = body()) {
        const Vector2 v = rb->velocity();
        if (v.x != 0 || v.y != 0) transform().SetEulerAngles({0, 0, std::atan2(v.y, v.x) * Mathf::Rad2Deg});
    }
}

void Arrow::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject) return;
    GameObject& other = *collision.gameObject;
    if (!isCollision && other.CompareTag("Nail")) {
        LandInPin(other);
    } else if ((!isCollision && other.CompareTag("DynamicParticleRock")) || other.CompareTag("DynamicParticleLava") ||
               other.CompareTag("DynamicParticleWater")) {
        Stop();
    } else if (isCollision) {
        return;
    } else if (other.CompareTag("Wall") || other.CompareTag("WallBounce")) {
        // The tip may meet a wall and a pin drawn over it in the same step: the pin it is.
        if (GameObject* pin = PinAtTip()) {
            LandInPin(*pin);
        } else {
            StickInWall(other, other.CompareTag("WallBounce"));
        }
    }
}

GameObject* Arrow::PinAtTip() const {
    const auto* tip = GetComponent<BoxCollider2D>();
    if (!tip || !tip->enabled()) return nullptr;
    const Vector3 centre = transform().TransformPoint({tip->offset().x, tip->offset().y, 0});
    const Vector2 reach = tip->size() + Vector2{kTouching, kTouching};
    static const int pins = LayerMask::GetMask({"Map", "PinShape"});
    for (Collider2D* shape : Physics2D::OverlapBoxAll(centre.xy(), reach, transform().eulerAngles().z, pins)) {
        if (shape->gameObject().CompareTag("Nail")) return &shape->gameObject();
    }
    return nullptr;
}

void Arrow::LandInPin(GameObject& pin) {
    if (auto* sound = SoundAndMusic::instance.get()) sound->PlayFireToNail();
    DisableCollider();
    isNail = true;
    flying = isWall = isMoving = false;
    // The arrow runs the pin's movement, so it must stay longer than the pin's wait. The
    // part struck may be one of the pin's own pieces, such as its handle.
    if (auto* nail = pin.GetComponentInParent<Nail>()) {
        StartSequence(nail->MoveWhenCollider());
    } else if (auto* rotating = pin.GetComponentInParent<NailRotate>()) {
        StartSequence(rotating->RotateWhenCollider());
    }
    isCollision = true;
    CheckOverArrow(true, false);
    if (Rigidbody2D* rb = body()) rb->SetVelocity({});
    DisableCollider();
    DestroyAfterContact();
}

void Arrow::Stop() {
    isCollision = true;
    DisableCollider();
    if (Rigidbody2D* rb = body()) rb->SetVelocity({});
    isNail = flying = isWall = isMoving = false;
    CheckOverArrow(false, false);
    DestroyAfterContact();
}

void Arrow::StickInWall(GameObject& wall, bool moving) {
    if (auto* sound = SoundAndMusic::instance.get()) sound->PlayFireToWood();
    DisableCollider();
    // A moving wall carries the arrow along.
    if (moving) transform().SetParent(&wall.transform(), true);
    isNail = flying = isMoving = false;
    isWall = isCollision = true;
    CheckOverArrow(false, true);
    if (Rigidbody2D* rb = body()) {
        rb->SetVelocity({});
        rb->SetAngularVelocity(0);
        rb->SetKinematic(false);
        rb->SetBodyType(RigidbodyType2D::Static);
    }
    DisableCollider();
    if (auto* trail = gameObject().GetComponentInChildren<TrailRenderer>(true)) trail->SetEnabled(false);
    DestroyAfterContact();
}

void Arrow::DestroyAfterContact() {
    const auto index = static_cast<std::size_t>(skinid);
    const float stay = index < destroyTimeOnContact.size() ? destroyTimeOnContact[index] : kDefaultStayAfterContact;
    Destroy(&gameObject(), stay);
}

Rigidbody2D* Arrow::body() const { return GetComponent<Rigidbody2D>(); }

void Arrow::DisableCollider() {
    if (auto* box = GetComponent<BoxCollider2D>()) box->SetEnabled(false);
}

}  // namespace velmora
