/*
 * Registers a collider with the running physics world while it is enabled and tells that world
 * when its shape data changes. The world pointer in state_ is the link between them: null means
 * not registered, so the setters then only store their value. OverlapPoint works from the
 * transform directly and does not consult the world.
 */
#include "engine/physics/Collider2D.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/physics/detail/PhysicsWorld.hpp"

namespace velmora {

Collider2D::Collider2D(Shape shape) : shape_(shape), state_(std::make_unique<detail::ColliderState>(*this)) {}

Collider2D::~Collider2D() {
    // The world was given a reference to *state_, which dies with this object, so it has to be
    // withdrawn first.
    if (state_->world) state_->world->Remove(*state_);
}

void Collider2D::OnEnable() {
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->world().Add(*state_);
}

void Collider2D::OnDisable() {
    if (state_->world) state_->world->Remove(*state_);
}

void Collider2D::MarkShapeChanged() {
    if (state_->world) state_->world->ColliderChanged(*state_);
}

void Collider2D::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    MarkShapeChanged();
}

void Collider2D::SetOffset(Vector2 offset) {
    if (offset == offset_) return;
    offset_ = offset;
    MarkShapeChanged();
}

void Collider2D::SetMaterial(PhysicsMaterial2D material) {
    // Both fields are compared so that setting an equal material does not cause a rebuild.
    if (material.friction == material_.friction && material.bounciness == material_.bounciness) return;
    material_ = material;
    MarkShapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (state_->world) {
        const detail::BodyState* host = state_->world->ResolveHost(*state_);
        return host ? host->owner : nullptr;
    }
    // The walk starts at this object itself, so a body here wins over one on a parent; disabled
    // bodies are passed over and the search goes on upwards.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (Rigidbody2D* rb = t->gameObject().GetComponent<Rigidbody2D>(); rb && rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    if (shape_ == Shape::Circle) {
        const auto& circle = static_cast<const CircleCollider2D&>(*this);
        const Vector2 centre = transform().TransformPoint(Vector3(offset_)).xy();
        return Vector2::Distance(centre, point) <= circle.worldRadius();
    }
    const auto& box = static_cast<const BoxCollider2D&>(*this);
    // Bringing the point into local space undoes rotation and scale, which leaves a plain range
    // check: size (2, 1) at offset (1, 0) accepts x from 0 to 2 and y from -0.5 to 0.5, edges
    // included.
    const Vector2 local = transform().InverseTransformPoint(Vector3(point)).xy() - offset_;
    return std::fabs(local.x) <= std::fabs(box.size().x) * 0.5f && std::fabs(local.y) <= std::fabs(box.size().y) * 0.5f;
}

}  // namespace velmora
