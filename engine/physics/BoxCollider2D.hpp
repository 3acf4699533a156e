#pragma once
// A rectangle collider: `size` in the object's local units, centred on `offset`.
#include "engine/physics/Collider2D.hpp"

namespace velmora {

class BoxCollider2D final : public Collider2D {
public:
    BoxCollider2D() : Collider2D(Shape::Box) {}

    Vector2 size() const { return size_; }
    void SetSize(Vector2 size);

    Bounds bounds() const override;

private:
    friend class detail::PhysicsWorld;
    Vector2 size_{1, 1};
};

}  // namespace velmora
