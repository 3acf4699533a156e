/*
 * Keeps a circle's local radius and works out its world radius and bounds from the transform when
 * asked.
 */
#include "engine/physics/CircleCollider2D.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.hpp"

namespace velmora {

void CircleCollider2D::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    MarkShapeChanged();
}

float CircleCollider2D::worldRadius() const {
    const Vector3 scale = transform().lossyScale();
    // Absolute values keep a mirrored object's radius positive: 0.5 at scale (-3, 2) gives 1.5.
    return std::fabs(radius_) * std::max(std::fabs(scale.x), std::fabs(scale.y));
}

Bounds CircleCollider2D::bounds() const {
    const Affine2D& m = transform().localToWorldMatrix();
    const Vector3 centre = m.Apply(Vector3(offset()));
    const float r = worldRadius();
    return Bounds::FromCenterExtents(centre, {r, r, 0});
}

}  // namespace velmora
