/*
 * Checks what raycasts and overlap queries find in small worlds of fixed boxes with known edges.
 * Each fixture's SetUp builds the world, and tables of cases then probe it with different places,
 * sizes and layer masks. Both worlds hold a trigger that the queries must pass over, and the ray
 * world also a disabled box. The remaining tests change something first, such as a setting, a
 * collider or a transform, and query again.
 */
#include <cmath>
#include <string>

#include "PhysicsFixture.hpp"

using namespace velmora;
using velmora::testing::PhysicsTest;

namespace {

// These are layer numbers, used to place objects, while queries take masks from GetMask. Passed as
// a mask, 8 would select layer 3 instead of layer 8.
const int kMap = LayerMask::NameToLayer("Map");
const int kWall = LayerMask::NameToLayer("Wall");

// Along +x from the origin: a trigger, a disabled box, a box on "Wall", a box on "Map".
class RaycastTest : public PhysicsTest {
protected:
    void SetUp() override {
        // The trigger and the disabled box share the layer of "map", so a mask cannot be what
        // hides them. The boxes are 1 wide: "wall" spans x 5.5 to 6.5 and "map" 7.5 to 8.5.
        Wall("trigger", {2, 0}, {1, 1}, kMap).SetTrigger(true);
        Wall("disabled", {4, 0}, {1, 1}, kMap).SetEnabled(false);
        Wall("wall", {6, 0}, {1, 1}, kWall);
        Wall("map", {8, 0}, {1, 1}, kMap);
    }
};

struct RayCase {
    const char* name;
    Vector2 origin;
    Vector2 direction;
    float distance;
    int mask;
    const char* expected;  // "" for no hit
    float expectedDistance;
};

class RaycastCaseTest : public RaycastTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastCaseTest, ReportsTheFirstColliderOnTheMaskedLayers) {
    const RayCase& c = GetParam();
    const RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.mask);
    if (std::string(c.expected).empty()) {
        // The message is built only when the check fails, that is when there is a hit, so the
        // collider is read only then.
        EXPECT_FALSE(hit) << hit.collider->gameObject().name();
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
    EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-4f);
    // The fraction is a share of the ray's length, with long rays counted as 1e6: a hit at 5.5
    // gives 0.055 on a ray of 100, but 5.5e-6 on an endless one.
    EXPECT_NEAR(hit.fraction * std::min(c.distance, 1e6f), c.expectedDistance, 1e-3f);
    // The direction is normalized because distance is in world units: "MapOrWall" casts along {2,
    // 0} and still expects 5.5.
    const Vector2 along = c.origin + c.direction.normalized() * hit.distance;
    EXPECT_NEAR(hit.point.x, along.x, 1e-4f);
    EXPECT_NEAR(hit.point.y, along.y, 1e-4f);
}

// Distances run to the face the ray meets first: 7.5 for "map" from the origin, so 7.4 misses and
// 7.6 hits, and 20 - 8.5 = 11.5 from the other side. A ray starting inside a box hits it at 0,
// while one with no direction or no length hits nothing. The names become test names, so they must
// be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastCaseTest,
    ::testing::Values(RayCase{"AllLayersSkipsTriggerAndDisabled", {0, 0}, {1, 0}, Physics2D::Infinity, Physics2D::AllLayers,
                              "wall", 5.5f},
                      RayCase{"MapOnlyPassesTheWall", {0, 0}, {1, 0}, Physics2D::Infinity, LayerMask::GetMask({"Map"}), "map",
                              7.5f},
                      RayCase{"MapOrWall", {0, 0}, {2, 0}, 100, LayerMask::GetMask({"Map", "Wall"}), "wall", 5.5f},
                      RayCase{"TooShort", {0, 0}, {1, 0}, 7.4f, LayerMask::GetMask({"Map"}), "", 0},
                      RayCase{"JustLongEnough", {0, 0}, {1, 0}, 7.6f, LayerMask::GetMask({"Map"}), "map", 7.5f},
                      RayCase{"OtherLayersOnly", {0, 0}, {1, 0}, Physics2D::Infinity, LayerMask::GetMask({"Water"}), "", 0},
                      RayCase{"FromTheOtherSide", {20, 0}, {-1, 0}, Physics2D::Infinity, Physics2D::AllLayers, "map", 11.5f},
                      RayCase{"StartsInside", {8.2f, 0}, {1, 0}, 10, Physics2D::AllLayers, "map", 0},
                      RayCase{"NoDirection", {0, 0}, {0, 0}, 10, Physics2D::AllLayers, "", 0},
                      RayCase{"ZeroLength", {0, 0}, {1, 0}, 0, Physics2D::AllLayers, "", 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(RaycastTest, ReportsTheSurfaceNormalAndReenabledColliders) {
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 100, LayerMask::GetMask({"Map"}));
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 0.0f, 1e-5f);
    EXPECT_EQ(hit.rigidbody, nullptr);

    EXPECT_EQ(Physics2D::OverlapPoint({4, 0}), nullptr);  // the disabled box is out of the world
    for (const auto& object : engine.scenes().GetActiveScene().objects()) {
        if (object->name() == "disabled") object->GetComponent<BoxCollider2D>()->SetEnabled(true);
    }
    // No frame runs in between, so enabling must take effect at once. The box's near face at 3.5
    // now comes before "map" at 7.5.
    hit = Physics2D::Raycast({0, 0}, {1, 0}, 100, LayerMask::GetMask({"Map"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name(), "disabled");
}

TEST_F(RaycastTest, CanBeToldNotToReportTheColliderItStartsIn) {
    Physics2D::SetQueriesStartInColliders(false);
    // The ray starts inside "map", which would otherwise be the answer at distance 0, and goes on
    // to the right face of "wall" at 6.5.
    const RaycastHit2D hit = Physics2D::Raycast({8.2f, 0}, {-1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name(), "wall");
}

TEST_F(RaycastTest, SeesABodyWhereItsLastStepLeftIt) {
    Rigidbody2D& crate = DynamicBox("crate", {0, 5});
    crate.SetGravityScale(0);
    EXPECT_NEAR(Physics2D::Raycast({0, 10}, {0, -1}).distance, 4.5f, 1e-4f);
    crate.transform().SetPosition({0, 3, 0});
    // No step runs after the move, so this call is what carries the new position to the body. The
    // crate's top goes from 5.5 to 3.5, and the distance from 4.5 to 6.5.
    Physics2D::SyncTransforms();
    EXPECT_NEAR(Physics2D::Raycast({0, 10}, {0, -1}).distance, 6.5f, 1e-4f);
}

struct OverlapCase {
    const char* name;
    Vector2 center;
    Vector2 size;
    float angle;
    int mask;
    int expectedCount;
};

// A unit grid cell probe against a 2x2 "Map" block at the origin and a "Wall" block at (3, 0).
class OverlapBoxTest : public PhysicsTest, public ::testing::WithParamInterface<OverlapCase> {
protected:
    void SetUp() override {
        // The block ends at x = 1 and the post begins at x = 2, which leaves a gap exactly one
        // probe wide. The zone covers both and would add one to nearly every count if triggers
        // were included.
        Wall("block", {0, 0}, {2, 2}, kMap);
        Wall("post", {3, 0}, {2, 2}, kWall);
        Wall("zone", {0, 0}, {10, 10}, kMap).SetTrigger(true);
        Make("pebble", {0, -3}, kMap).AddComponent<CircleCollider2D>().SetRadius(0.5f);
    }
};

TEST_P(OverlapBoxTest, CountsTheCollidersItOverlaps) {
    const OverlapCase& c = GetParam();
    const auto all = Physics2D::OverlapBoxAll(c.center, c.size, c.angle, c.mask);
    EXPECT_EQ(static_cast<int>(all.size()), c.expectedCount);
    // The single query may return whichever collider it likes, but must find one exactly when the
    // list is not empty.
    EXPECT_EQ(Physics2D::OverlapBox(c.center, c.size, c.angle, c.mask) != nullptr, c.expectedCount > 0);
}

// Shared edges do not count: a unit probe at x = -1.5 ends at -1, on the block's side, and finds
// nothing, while one at -1.49 reaches in by 0.01. At 1.5 a width of 1.2 spans 0.9 to 2.1 and cuts
// both boxes. Turned by 45 degrees, the probe at -1.6 reaches 0.707 to the side, to about -0.89,
// and so gets in.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverlapBoxTest,
    ::testing::Values(OverlapCase{"Inside", {0.5f, 0.5f}, {1, 1}, 0, Physics2D::AllLayers, 1},
                      OverlapCase{"TouchingAtTheEdge", {-1.5f, 0}, {1, 1}, 0, Physics2D::AllLayers, 0},
                      OverlapCase{"JustOverTheEdge", {-1.49f, 0}, {1, 1}, 0, Physics2D::AllLayers, 1},
                      OverlapCase{"TouchingBoth", {1.5f, 0}, {1, 1}, 0, Physics2D::AllLayers, 0},
                      OverlapCase{"Between", {1.5f, 0}, {1.2f, 1}, 0, Physics2D::AllLayers, 2},
                      OverlapCase{"BetweenMapOnly", {1.5f, 0}, {1.2f, 1}, 0, LayerMask::GetMask({"Map"}), 1},
                      OverlapCase{"CornerMissed", {-1.6f, 1.6f}, {1, 1}, 0, Physics2D::AllLayers, 0},
                      OverlapCase{"BesideMissed", {-1.6f, 0}, {1, 1}, 0, Physics2D::AllLayers, 0},
                      OverlapCase{"BesideTurnedIn", {-1.6f, 0}, {1, 1}, 45, Physics2D::AllLayers, 1},
                      OverlapCase{"CircleTouched", {0, -2}, {1, 1}, 0, Physics2D::AllLayers, 0},
                      OverlapCase{"CircleCut", {0, -2.1f}, {1, 1}, 0, Physics2D::AllLayers, 1},
                      OverlapCase{"Empty", {0, 8}, {1, 1}, 0, Physics2D::AllLayers, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(OverlapBoxTest, PointAndCircleQueriesUseTheSameRules) {
    EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0.9f})->gameObject().name(), "block");
    EXPECT_EQ(Physics2D::OverlapPoint({0, 5}), nullptr);  // only the trigger is there
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0}, LayerMask::GetMask({"Wall"})), nullptr);
    // The circle spans x 0.9 to 2.1 and so cuts both boxes; the one below it, at y = 3, has only
    // the trigger around it.
    EXPECT_EQ(Physics2D::OverlapCircleAll({1.5f, 0}, 0.6f).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapCircle({1.5f, 3}, 0.5f), nullptr);
}

}  // namespace
