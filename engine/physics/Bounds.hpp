#pragma once
// An axis-aligned box in world space, as a collider's extent is reported.
#include <algorithm>

#include "engine/math/Vector.hpp"

namespace velmora {

struct Bounds {
    Vector3 center{};
    Vector3 extents{};  // half of size, never negative
    Vector3 min{};
    Vector3 max{};
    Vector3 size{};

    static Bounds FromMinMax(Vector3 lo, Vector3 hi) {
        Bounds b;
        b.min = lo;
        b.max = hi;
        b.size = hi - lo;
        b.extents = b.size * 0.5f;
        b.center = (lo + hi) * 0.5f;
        return b;
    }
    static Bounds FromCenterExtents(Vector3 center, Vector3 extents) { return FromMinMax(center - extents, center + extents); }

    bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y;
    }
};

}  // namespace velmora
