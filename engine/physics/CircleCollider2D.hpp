#pragma once
// A circle collider centred on `offset`; its radius grows with the larger of the
// transform's two scale factors, so a squashed object keeps a round collider.
#include "engine/physics/Collider2D.hpp"

namespace velmora {

class CircleCollider2D final : public Collider2D {
public:
    CircleCollider2D() : Collider2D(Shape::Circle) {}

    float radius() const { return radius_; }
    void SetRadius(float radius);
    // The radius in world units.
    float worldRadius() const;

    Bounds bounds() const override;

private:
    friend class detail::PhysicsWorld;
    float radius_ = 0.5f;
};

}  // namespace velmora
