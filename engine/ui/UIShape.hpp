#pragma once
// A piece of vector art an Image draws over its background, so menus can show icons (a
// coin, a key, a lock) without textures. Coordinates are in units of the image's rect:
// (0, 0) is its centre and (±0.5, ±0.5) its corners; radii and widths are in units of
// the rect's shorter side, so an icon scales with its image.
#include <utility>
#include <vector>

#include "engine/math/Vector.hpp"
#include "engine/render/Rect.hpp"

namespace velmora {

struct UIShape {
    enum class Kind { Polygon, Circle, Ring, Polyline, RoundedBox };

    Kind kind = Kind::Polygon;
    std::vector<Vector2> points;  // Polygon, Polyline
    Vector2 centre;               // Circle, Ring
    float radius = 0;             // Circle, Ring; the corner radius of a RoundedBox
    float width = 0;              // Ring, Polyline
    Rect box;                     // RoundedBox
    bool closed = false;          // Polyline
    Color color = Color::White();

    static UIShape Polygon(std::vector<Vector2> points, Color color) {
        UIShape s;
        s.kind = Kind::Polygon;
        s.points = std::move(points);
        s.color = color;
        return s;
    }
    static UIShape Circle(Vector2 centre, float radius, Color color) {
        UIShape s;
        s.kind = Kind::Circle;
        s.centre = centre;
        s.radius = radius;
        s.color = color;
        return s;
    }
    static UIShape Ring(Vector2 centre, float radius, float width, Color color) {
        UIShape s = Circle(centre, radius, color);
        s.kind = Kind::Ring;
        s.width = width;
        return s;
    }
    static UIShape Line(std::vector<Vector2> points, float width, Color color, bool closed = false) {
        UIShape s = Polygon(std::move(points), color);
        s.kind = Kind::Polyline;
        s.width = width;
        s.closed = closed;
        return s;
    }
    static UIShape Box(Rect box, float cornerRadius, Color color) {
        UIShape s;
        s.kind = Kind::RoundedBox;
        s.box = box;
        s.radius = cornerRadius;
        s.color = color;
        return s;
    }
};

}  // namespace velmora
