#include "engine/render/Triangulate.hpp"

#include <cmath>

namespace velmora {
namespace {
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Inside or on the edge of the counter-clockwise triangle abc.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}
}  // namespace

float SignedArea2(std::span<const Vector2> points) {
    float area = 0;
    const std::size_t n = points.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        area += points[j].x * points[i].y - points[i].x * points[j].y;
    }
    return area;
}

bool IsConvex(std::span<const Vector2> points) {
    const std::size_t n = points.size();
    if (n < 3) return false;
    int sign = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const float turn = Cross(points[i], points[(i + 1) % n], points[(i + 2) % n]);
        if (std::fabs(turn) < 1e-9f) continue;
        const int s = turn > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return sign != 0;
}

std::vector<int> TriangulatePolygon(std::span<const Vector2> points) {
    std::vector<int> triangles;
    const int n = static_cast<int>(points.size());
    if (n < 3) return triangles;
    triangles.reserve(static_cast<std::size_t>(n - 2) * 3);

    // Work counter-clockwise whatever the input winding.
    std::vector<int> ring(static_cast<std::size_t>(n));
    const bool ccw = SignedArea2(points) > 0;
    for (int i = 0; i < n; ++i) ring[static_cast<std::size_t>(i)] = ccw ? i : n - 1 - i;

    auto at = [&](std::size_t k) { return points[static_cast<std::size_t>(ring[k])]; };
    std::size_t i = 0;
    std::size_t misses = 0;  // ears tried in a row without success
    while (ring.size() > 3) {
        const std::size_t m = ring.size();
        const std::size_t prev = (i + m - 1) % m, next = (i + 1) % m;
        const Vector2 a = at(prev), b = at(i), c = at(next);
        const float turn = Cross(a, b, c);
        if (std::fabs(turn) < 1e-10f) {  // a point on a straight stretch adds no area
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            if (i >= ring.size()) i = 0;
            misses = 0;
            continue;
        }
        bool ear = turn > 0;
        for (std::size_t k = 0; ear && k < m; ++k) {
            if (k == prev || k == i || k == next) continue;
            const Vector2 p = at(k);
            if (p == a || p == b || p == c) continue;  // a point the outline visits twice
            if (InTriangle(p, a, b, c)) ear = false;
        }
        // A self-touching or degenerate outline may have no proper ear left: cut anyway
        // rather than loop forever, so something close to the shape is still drawn.
        if (ear || misses >= m) {
            if (turn > 0) triangles.insert(triangles.end(), {ring[prev], ring[i], ring[next]});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            misses = 0;
            if (i >= ring.size()) i = 0;
        } else {
            ++misses;
            i = next;
        }
    }
    if (Cross(at(0), at(1), at(2)) > 0) triangles.insert(triangles.end(), {ring[0], ring[1], ring[2]});
    return triangles;
}

}  // namespace velmora
