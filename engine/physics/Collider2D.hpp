#pragma once
// Base of the 2D collider shapes. A collider joins the nearest enabled Rigidbody2D on its
// object or above it; with none, it stands still on a static body of its own. Its shape
// follows its transform's scale (mirroring included) and is rebuilt when size, offset or
// scale change. Disabling it, or deactivating its object, takes it out of contacts and
// queries. Triggers report OnTriggerEnter instead of OnCollisionEnter and are not hit by
// queries.
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/math/Vector.hpp"
#include "engine/physics/Bounds.hpp"

namespace velmora {

namespace detail {
struct ColliderState;
class PhysicsWorld;
}  // namespace detail

class Rigidbody2D;

struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0;
};

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    const PhysicsMaterial2D& material() const { return material_; }
    void SetMaterial(PhysicsMaterial2D material);

    // World axis-aligned extent of the shape as placed by the transform right now.
    virtual Bounds bounds() const = 0;
    // The body this collider moves with; null when it stands on its own static body.
    Rigidbody2D* attachedRigidbody() const;
    // Whether the world point lies inside the shape as placed by the transform right now.
    bool OverlapPoint(Vector2 point) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    enum class Shape { Box, Circle };
    explicit Collider2D(Shape shape);
    // The shape changed: the physics rebuilds it before its next use.
    void MarkShapeChanged();

private:
    friend class detail::PhysicsWorld;

    Shape shape_;
    bool isTrigger_ = false;
    Vector2 offset_{};
    PhysicsMaterial2D material_{};
    std::unique_ptr<detail::ColliderState> state_;
};

}  // namespace velmora
