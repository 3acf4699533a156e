#pragma once
// Splits a simple polygon (convex or concave, either winding) into triangles by ear
// clipping; returns three indices into `points` per triangle.
#include <span>
#include <vector>

#include "engine/math/Vector.hpp"

namespace velmora {

std::vector<int> TriangulatePolygon(std::span<const Vector2> points);
// Twice the signed area: positive when the points run counter-clockwise.
float SignedArea2(std::span<const Vector2> points);
bool IsConvex(std::span<const Vector2> points);

}  // namespace velmora
