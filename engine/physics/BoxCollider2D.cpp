/*
 * Keeps a box's local size and derives its world bounds from the transform at each call.
 */
#include "engine/physics/BoxCollider2D.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.hpp"

namespace velmora {

void BoxCollider2D::SetSize(Vector2 size) {
    if (size == size_) return;
    size_ = size;
    MarkShapeChanged();
}

Bounds BoxCollider2D::bounds() const {
    const Affine2D& m = transform().localToWorldMatrix();
    const Vector2 half{std::fabs(size_.x) * 0.5f, std::fabs(size_.y) * 0.5f};
    Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    const Vector2 corners[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    // Under rotation any corner can be the outermost, so all four are measured: a 2 by 2 box
    // turned 45 degrees reports about 2.83 by 2.83.
    for (const Vector2 corner : corners) {
        const Vector3 w = m.Apply(Vector3(offset() + corner));
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    return Bounds::FromMinMax({lo, m.tz}, {hi, m.tz});
}

}  // namespace velmora
