/*
 * Holds a body's settings and keeps the simulated Box2D body, when there is one, in line with
 * them. Setters store the value first and then pass it on where it applies; a non-null
 * state_->body is taken to imply a non-null state_->world, but not the reverse. Forces and moves
 * are only recorded and requested from the world, to act in a step, while velocity changes and
 * teleports take effect at once. Angles are degrees here and radians in Box2D, so they are
 * converted at each crossing.
 */
#include "engine/physics/Rigidbody2D.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/detail/Box2DConvert.hpp"
#include "engine/physics/detail/PhysicsWorld.hpp"

namespace velmora {

using detail::FromB2;
using detail::ToB2;

Rigidbody2D::Rigidbody2D() : state_(std::make_unique<detail::BodyState>(*this)) {}

Rigidbody2D::~Rigidbody2D() {
    if (state_->world) state_->world->Remove(*state_);
}

void Rigidbody2D::OnEnable() {
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->world().Add(*state_);
}

void Rigidbody2D::OnDisable() {
    if (state_->world) state_->world->Remove(*state_);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    // The stored velocities are cleared as well, so a body made static and later dynamic does not
    // set off at its old speed.
    if (type == RigidbodyType2D::Static) {
        velocity_ = {};
        angularVelocity_ = 0;
    }
    if (b2Body* body = state_->body) {
        body->SetType(ToB2(type));
        state_->world->BodyTypeChanged(*state_);
    }
}

void Rigidbody2D::SetKinematic(bool kinematic) {
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetMass(float mass) {
    // Zero, negative, infinite and NaN masses are all refused and the old mass stays. AddForce
    // divides by mass_, so it must remain above 0.
    if (!(mass > 0) || !std::isfinite(mass)) {
        Log::Warning("Rigidbody2D on \"", gameObject().name(), "\": mass must be a number above 0, got ", mass, "; kept ", mass_);
        return;
    }
    mass_ = mass;
    if (state_->world) state_->world->MassChanged(*state_);
}

void Rigidbody2D::SetDrag(float drag) {
    // Negative drag becomes 0. So does NaN, because std::max returns its first argument when the
    // comparison is false; swapping the arguments would let NaN through.
    drag_ = std::max(0.0f, drag);
    if (b2Body* body = state_->body) body->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    if (b2Body* body = state_->body) body->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (scale == gravityScale_) return;  // set every step by some callers: must not keep the body awake
    gravityScale_ = scale;
    if (b2Body* body = state_->body) {
        body->SetGravityScale(scale);
        // Box2D does not wake a body when its gravity scale changes, so a sleeping one would stay
        // hanging where it is.
        body->SetAwake(true);
    }
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    if (freeze == freezeRotation_) return;
    freezeRotation_ = freeze;
    if (freeze) angularVelocity_ = 0;
    if (b2Body* body = state_->body) {
        body->SetFixedRotation(freeze);
        // SetFixedRotation makes Box2D recompute the body's mass data from its fixtures, so the
        // world is told about the mass afterwards, not before.
        state_->world->MassChanged(*state_);
    }
}

Vector2 Rigidbody2D::velocity() const {
    // Gravity and contacts change only the Box2D body's velocity, so velocity_ may be out of date
    // while that body exists.
    if (const b2Body* body = state_->body) return FromB2(body->GetLinearVelocity());
    return velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    if (bodyType_ == RigidbodyType2D::Static) return;
    velocity_ = velocity;
    if (b2Body* body = state_->body) body->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::angularVelocity() const {
    if (const b2Body* body = state_->body) return body->GetAngularVelocity() * Mathf::Rad2Deg;
    return angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    // A frozen body refuses spin outright, so none is stored that could appear once rotation is
    // freed.
    if (bodyType_ == RigidbodyType2D::Static || freezeRotation_) return;
    angularVelocity_ = degreesPerSecond;
    if (b2Body* body = state_->body) body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (bodyType_ != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Impulse) {
        // The velocity changes by impulse over mass: (6, 0) on a mass of 2 moving at (1, 0) gives
        // (4, 0). Going through SetVelocity makes this work without a simulated body too.
        SetVelocity(velocity() + force / mass_);
        return;
    }
    // Forces add up until they are used: (3, 0) followed by (0, 2) leaves (3, 2) pending. They are
    // kept even while the body is in no world.
    state_->pendingForce += force;
    if (state_->world) state_->world->RequestAction(*state_);
}

Vector2 Rigidbody2D::position() const {
    if (const b2Body* body = state_->body) return FromB2(body->GetPosition());
    return transform().position().xy();
}

float Rigidbody2D::rotation() const {
    if (const b2Body* body = state_->body) return body->GetAngle() * Mathf::Rad2Deg;
    return transform().eulerAngles().z;
}

void Rigidbody2D::SetPosition(Vector2 position) {
    // The physics knows only x and y, so the transform keeps its own z.
    transform().SetPosition({position, transform().position().z});
    if (state_->world) state_->world->TeleportBody(*state_, position);
}

void Rigidbody2D::MovePosition(Vector2 position) {
    // With no world there is no step to carry out the move, so the transform jumps there at once.
    if (!state_->world) {
        transform().SetPosition({position, transform().position().z});
        return;
    }
    // A later call replaces the target, unlike forces, which accumulate.
    state_->movePosition = position;
    state_->world->RequestAction(*state_);
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!state_->world) {
        // Only the z angle is replaced; the x and y angles are read back so that they survive.
        const Vector3 euler = transform().eulerAngles();
        transform().SetEulerAngles({euler.x, euler.y, degrees});
        return;
    }
    state_->moveRotation = degrees;
    state_->world->RequestAction(*state_);
}

// A body that is not simulated counts as awake.
bool Rigidbody2D::IsSleeping() const { return state_->body && !state_->body->IsAwake(); }

// Only stored: the world is not notified and a sleeping body is not woken.
void Rigidbody2D::SetSleepThreshold(float unitsPerSecond) { sleepThreshold_ = std::max(0.0f, unitsPerSecond); }

void Rigidbody2D::WakeUp() {
    if (b2Body* body = state_->body) body->SetAwake(true);
}

}  // namespace velmora
