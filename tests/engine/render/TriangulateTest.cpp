/*
 * Checks polygon triangulation by area rather than by exact triangles, so the algorithm may cut a
 * shape in any valid way. It also covers input that has no area and the convexity test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Triangulate.hpp"

using namespace velmora;

namespace {

// Sums the triangles' areas, each half the absolute cross product of two edges, so their winding
// does not matter. A gap makes the sum too small and an overlap makes it too large.
float TrianglesArea(const std::vector<Vector2>& points, const std::vector<int>& indices) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vector2 a = points[indices[i]], b = points[indices[i + 1]], c = points[indices[i + 2]];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    return area;
}

struct PolygonCase {
    std::string name;
    std::vector<Vector2> points;
};

// Builds a concave outline by alternating between radius 10 and radius 4. Star(5) has ten points
// 36 degrees apart, and the inner ones are the reflex corners.
std::vector<Vector2> Star(int tips) {
    std::vector<Vector2> points;
    for (int i = 0; i < tips * 2; ++i) {
        const float angle = static_cast<float>(i) * 3.14159265f / static_cast<float>(tips);
        const float r = i % 2 == 0 ? 10.0f : 4.0f;
        points.push_back({std::cos(angle) * r, std::sin(angle) * r});
    }
    return points;
}

// The triangles cover the polygon exactly: their areas add up to its area.
TEST(TriangulateTest, TrianglesCoverThePolygonExactly) {
    const std::vector<PolygonCase> cases = {
        {"square", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}},
        {"clockwise square", {{0, 0}, {0, 4}, {4, 4}, {4, 0}}},
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
        {"star", Star(5)},
        {"comb", {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
        {"points along straight edges", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}},
        {"terrain with a pit", {{-50, -30}, {50, -30}, {50, 0}, {10, 0}, {10, -10}, {-10, -10}, {-10, 0}, {-50, 0}}},
    };
    for (const PolygonCase& c : cases) {
        const std::vector<int> indices = TriangulatePolygon(c.points);
        EXPECT_EQ(indices.size() % 3, 0u) << c.name;
        // SignedArea2 is twice the area with a sign for the winding, hence the absolute value and
        // the half. For the L shape it is 6, and the triangles must add up to 3.
        EXPECT_NEAR(TrianglesArea(c.points, indices), std::fabs(SignedArea2(c.points)) * 0.5f, 1e-3f) << c.name;
    }
}

TEST(TriangulateTest, DegenerateInputGivesNoTriangles) {
    EXPECT_TRUE(TriangulatePolygon(std::vector<Vector2>{}).empty());
    EXPECT_TRUE(TriangulatePolygon(std::vector<Vector2>{{0, 0}, {1, 1}}).empty());
    // Enough points for a polygon, but all on one line, so they enclose nothing.
    EXPECT_TRUE(TriangulatePolygon(std::vector<Vector2>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}).empty());
}

TEST(TriangulateTest, ConvexityCheck) {
    EXPECT_TRUE(IsConvex(std::vector<Vector2>{{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
    // The same square in the other winding must also count as convex.
    EXPECT_TRUE(IsConvex(std::vector<Vector2>{{0, 0}, {0, 4}, {4, 4}, {4, 0}}));
    // The corner at (1, 1) turns the opposite way from the others.
    EXPECT_FALSE(IsConvex(std::vector<Vector2>{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}));
    EXPECT_FALSE(IsConvex(Star(5)));
}

}  // namespace
