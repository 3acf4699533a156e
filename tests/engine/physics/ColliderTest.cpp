/*
 * Checks that a collider's reported bounds and its simulated shape both follow size, offset,
 * scale, rotation and parent. Tests change a collider or its transform, then compare bounds with
 * worked values or probe the world with rays and point queries. Changes made through the
 * collider's own setters show up in the next query, while the tests that rescale or move a
 * transform after a query step the engine before looking again.
 */
#include <cmath>

#include "PhysicsFixture.hpp"

using namespace velmora;
using velmora::testing::PhysicsTest;

namespace {

struct BoundsCase {
    const char* name;
    Vector3 scale;
    float angle;
    Vector2 offset;
    Vector2 expectedCenter;  // the object stands at (2, 3)
    Vector2 expectedSize;
};

// Each case runs on a fresh fixture, so no box from another case can stand in the ray's way.
class BoxBoundsTest : public PhysicsTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(BoxBoundsTest, FollowTheTransformAndKeepAPositiveSize) {
    const BoundsCase& c = GetParam();
    BoxCollider2D& box = Wall("box", {2, 3}, {3, 10});
    box.SetOffset(c.offset);
    box.transform().SetLocalScale(c.scale);
    box.transform().SetEulerAngles({0, 0, c.angle});

    const Bounds b = box.bounds();
    EXPECT_NEAR(b.center.x, c.expectedCenter.x, 1e-4f);
    EXPECT_NEAR(b.center.y, c.expectedCenter.y, 1e-4f);
    EXPECT_NEAR(b.size.x, c.expectedSize.x, 1e-4f);
    EXPECT_NEAR(b.size.y, c.expectedSize.y, 1e-4f);
    EXPECT_NEAR(b.extents.x * 2, b.size.x, 1e-5f);
    EXPECT_NEAR(b.min.x, b.center.x - b.extents.x, 1e-5f);

    // The simulated shape is where the bounds say: a ray from the left meets its left side.
    const RaycastHit2D hit = Physics2D::Raycast({-20, b.center.y}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, b.min.x, 1e-3f);
}

// Scale acts on the offset with its sign but on the size by magnitude. MirroredOffset moves the
// centre to 2 + 1 * -1 = 1 and keeps the width at 3. ScaledAndFlippedY gives 3 * 2 = 6 by 10 * 1 =
// 10, with the centre at 3 + 1 * -1 = 2. QuarterTurn swaps width and height.
INSTANTIATE_TEST_SUITE_P(Cases, BoxBoundsTest,
                         ::testing::Values(BoundsCase{"Plain", {1, 1, 1}, 0, {0, 0}, {2, 3}, {3, 10}},
                                           BoundsCase{"MirroredX", {-1, 1, 1}, 0, {0, 0}, {2, 3}, {3, 10}},
                                           BoundsCase{"MirroredOffset", {-1, 1, 1}, 0, {1, 0}, {1, 3}, {3, 10}},
                                           BoundsCase{"ScaledAndFlippedY", {2, -1, 1}, 0, {0, 1}, {2, 2}, {6, 10}},
                                           BoundsCase{"QuarterTurn", {1, 1, 1}, 90, {0, 0}, {2, 3}, {10, 3}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PhysicsTest, CircleRadiusGrowsWithTheLargerScale) {
    auto& circle = Make("ball", {1, 1}).AddComponent<CircleCollider2D>();
    circle.SetRadius(0.5f);
    circle.SetOffset({1, 0});
    circle.transform().SetLocalScale({-2, 1, 1});
    // The larger magnitude of -2 and 1 is 2, so the radius is 0.5 * 2 = 1. The offset becomes 1 *
    // -2, which puts the centre at 1 - 2 = -1 and the circle over x -2..0; hence -1.9 is inside
    // and 0.1 outside.
    EXPECT_FLOAT_EQ(circle.worldRadius(), 1.0f);
    const Bounds b = circle.bounds();
    EXPECT_NEAR(b.center.x, -1.0f, 1e-5f);  // mirrored offset
    EXPECT_NEAR(b.extents.x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-5f);
    EXPECT_TRUE(circle.OverlapPoint({-1.9f, 1}));
    EXPECT_FALSE(circle.OverlapPoint({0.1f, 1.0f}));
}

TEST_F(PhysicsTest, ChangingSizeRadiusOffsetOrScaleRebuildsTheShape) {
    BoxCollider2D& box = Wall("box", {0, 0}, {2, 2});
    // Returns the x of the box's left side, which is the offset less half the width: -1 at first,
    // -2 at width 4, then -3 once the offset is -1.
    auto cast = [] { return Physics2D::Raycast({-10, 0}, {1, 0}).point.x; };
    EXPECT_NEAR(cast(), -1.0f, 1e-4f);

    box.SetSize({4, 2});
    EXPECT_NEAR(cast(), -2.0f, 1e-4f);
    box.SetOffset({-1, 0});
    EXPECT_NEAR(cast(), -3.0f, 1e-4f);

    // Both the offset and the half width double: -1 * 2 - 2 * 2 = -6. Until a step runs, the ray
    // still meets the old side at -3.
    box.transform().SetLocalScale({2, 1, 1});  // seen from the next step on
    EXPECT_NEAR(cast(), -3.0f, 1e-4f);
    engine.Step();
    engine.Step();
    EXPECT_NEAR(cast(), -6.0f, 1e-4f);

    auto& ball = Make("ball", {0, 10}).AddComponent<CircleCollider2D>();
    ball.SetRadius(1);
    EXPECT_NEAR(Physics2D::Raycast({-10, 10}, {1, 0}).point.x, -1.0f, 1e-4f);
    ball.SetRadius(0.25f);
    EXPECT_NEAR(Physics2D::Raycast({-10, 10}, {1, 0}).point.x, -0.25f, 1e-4f);
}

TEST_F(PhysicsTest, AColliderScaledToNothingLeavesTheWorldUntilItGrowsAgain) {
    BoxCollider2D& box = Wall("box", {0, 0}, {2, 2});
    box.transform().SetLocalScale({0, 1, 1});
    engine.Step();
    engine.Step();
    EXPECT_FALSE(Physics2D::OverlapPoint({0, 0}));
    box.transform().SetLocalScale({1, 1, 1});
    engine.Step();
    engine.Step();
    // Compares addresses, so the same component must come back into the world once its width is no
    // longer zero.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), &box);
}

TEST_F(PhysicsTest, AColliderMovedWithItsParentIsFoundAtItsNewPlace) {
    GameObject& rail = Make("rail", {0, 0});
    GameObject& pin = rail.CreateChild("pin");
    pin.transform().SetLocalPosition({1, 0, 0});
    auto& box = pin.AddComponent<BoxCollider2D>();
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), &box);
    // Only the parent moves; the pin keeps its local x of 1 and so lands at 5 + 1 = 6. The query
    // at the old place would catch a shape left behind there.
    rail.transform().SetPosition({5, 0, 0});
    engine.Step();
    engine.Step();
    EXPECT_EQ(Physics2D::OverlapPoint({6, 0}), &box);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), nullptr);
}

}  // namespace
