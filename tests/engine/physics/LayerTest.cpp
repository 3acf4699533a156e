/*
 * Checks how layers are named, turned into masks and paired, and that the pairing decides which
 * bodies touch. The first two tests ask the tables directly, with no engine running. The others
 * drop a body onto a floor in the fixture's world and judge by whether it stays above the floor or
 * falls through.
 */
#include "PhysicsFixture.hpp"

using namespace velmora;
using velmora::testing::ContactLog;
using velmora::testing::PhysicsTest;

namespace {

TEST(LayerMaskTest, NamesAndMasksComeFromTheLayerTable) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Map"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Wall"), 9);
    EXPECT_EQ(LayerMask::NameToLayer("Stickman"), 12);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 19);
    EXPECT_EQ(LayerMask::NameToLayer("Lava"), -1);
    EXPECT_EQ(LayerMask::LayerToName(11), "Metaballs");
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    EXPECT_EQ(static_cast<int>(LayerMask::GetMask({"Map", "Wall"})), (1 << 8) | (1 << 9));
    // An unknown name adds no bit and leaves a log line, so the mask here is 256, the bit of "Map"
    // alone.
    EXPECT_EQ(static_cast<int>(LayerMask::GetMask({"Map", "Nowhere"})), 1 << 8);
    EXPECT_NE(Log::LastLine().find("Nowhere"), std::string::npos);
}

TEST(LayerMaskTest, TheDefaultMatrixKeepsTheDisplayHeroToItself) {
    constexpr CollisionMatrix m = CollisionMatrix::FromTable();
    // Checked by the compiler, so a wrong table entry stops the build. Layer 10 is tried as (10,
    // 0) and as (0, 10) because the answer must not depend on the order.
    static_assert(m.Collides(0, 0) && m.Collides(8, 19) && m.Collides(12, 14));
    static_assert(!m.Collides(10, 0) && !m.Collides(0, 10) && !m.Collides(10, 12) && m.Collides(10, 10));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(10, 9));  // no system: the table's answer
}

struct LayerCase {
    const char* name;
    int fallerLayer;
    int floorLayer;
    bool ignoreGasAndRock;  // switched off at run time first
    bool lands;
};

class LayerCollisionTest : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerCollisionTest, TheMatrixDecidesWhichContactsHappen) {
    const LayerCase& c = GetParam();
    if (c.ignoreGasAndRock) Physics2D::IgnoreLayerCollision(13, 14);
    Wall("floor", {0, 0}, {20, 1}, c.floorLayer);
    Rigidbody2D& ball = Ball("ball", {0, 3}, 0.5f, c.fallerLayer);
    auto& log = ball.gameObject().AddComponent<ContactLog>();
    // The ball's underside starts 2 units above the floor's top at y = 0.5 and gets there in about
    // 0.64 s. A ball that passes through is near y = -8 after 1.5 s.
    Simulate(1.5f);
    EXPECT_EQ(log.collisions.size(), c.lands ? 1u : 0u);
    EXPECT_EQ(Position(ball).y > 0, c.lands);
    EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(c.fallerLayer, c.floorLayer), !c.lands);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerCollisionTest,
                         ::testing::Values(LayerCase{"DefaultOnDefault", 0, 0, false, true},
                                           LayerCase{"WaterOnMap", 19, 8, false, true},
                                           LayerCase{"DisplayHeroThroughWall", 10, 9, false, false},
                                           LayerCase{"WallUnderDisplayHero", 9, 10, false, false},
                                           LayerCase{"DisplayHeroOnDisplayHero", 10, 10, false, true},
                                           LayerCase{"GasOnRock", 13, 14, false, true},
                                           LayerCase{"GasThroughRockOnceIgnored", 13, 14, true, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PhysicsTest, AnObjectMovedToAnotherLayerStopsTouchingWhatThatLayerIgnores) {
    Wall("floor", {0, 0}, {20, 1});
    Rigidbody2D& hero = DynamicBox("hero", {0, 2});
    Simulate(1.5f);
    ASSERT_NEAR(Position(hero).y, 1.0f, 0.05f);
    hero.gameObject().SetLayer(10);
    // The box has rested long enough to be asleep, and a sleeping body would hang where it is even
    // with its contact gone.
    hero.WakeUp();
    Simulate(1.0f);
    EXPECT_LT(Position(hero).y, -1.0f);
}

}  // namespace
