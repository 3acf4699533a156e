/*
 * Stores a rectangle as a corner and a size, and works out its edges, centre and opposite corner
 * from them on request.
 */
#pragma once
// An axis-aligned rectangle in a y-up space: (x, y) is the lower-left corner.
#include "engine/math/Vector.hpp"

namespace velmora {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    // Centre (5, 5) and size (4, 2) give the corner (3, 4).
    static constexpr Rect FromCenter(Vector2 centre, Vector2 size) {
        return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
    }
    // The corners are not sorted: a max below min gives a negative size, and Contains is then
    // false for every point.
    static constexpr Rect FromMinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 size() const { return {width, height}; }
    // All four edges count as inside, so two rectangles sharing an edge both contain the points on
    // it.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace velmora
