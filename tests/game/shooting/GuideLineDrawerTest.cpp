/*
 * Checks the dotted guide line shown while aiming, from the formula behind it to the dots on
 * screen. The predictor is tested alone first, then serves as the yardstick for where
 * ShowShootLine puts each dot. The fixture builds the engine and the drawer prefab, and a drawer
 * must go through one engine step before its dots are counted, since that step is what hides them.
 */
#include <gtest/gtest.h>

#include "game/shooting/TrajectoryPredictor.hpp"
#include "game/shooting/ShootingFixture.hpp"

using namespace velmora;
using namespace velmora::testing;

namespace {

class GuideLineDrawerTest : public ShootingWorld {
protected:
    GuideLineDrawer& MakeDrawer() {
        GameObject* object = Instantiate(drawerPrefab.get());
        engine.Step();
        return *object->GetComponent<GuideLineDrawer>();
    }
};

TEST(TrajectoryPredictorTest, FallsAtTwoAndAHalfTimesTheWorldsGravity) {
    // Rising at 10 for 0.08 s gives 0.8, less a fall of 0.5 * 2.5 * 9.81 * 0.0064, about 0.078, so
    // y ends near 4.72.
    const Vector2 p = TrajectoryPredictor::CalculatePosition(0.08f, {0, 10}, {3, 4});
    EXPECT_FLOAT_EQ(p.x, 3);
    EXPECT_NEAR(p.y - 4, 0.8f - 0.5f * 2.5f * 9.81f * 0.0064f, 1e-5f);
    EXPECT_EQ(TrajectoryPredictor::CalculatePosition(0, {7, 7}, {1, 2}), (Vector2{1, 2}));
}

TEST_F(GuideLineDrawerTest, TheTemplateHoldsTwentyRoundDotsHiddenAtStart) {
    GuideLineDrawer& drawer = MakeDrawer();
    ASSERT_GE(drawer.dots.size(), 20u);
    EXPECT_EQ(ActiveDots(drawer), 0);
    for (const auto& dot : drawer.dots) {
        const auto* look = dot->gameObject().GetComponent<ShapeRenderer>();
        ASSERT_NE(look, nullptr);
        ASSERT_FALSE(look->shapes.empty());
        EXPECT_EQ(look->shapes.back().kind, Shape::Kind::Circle);
    }
}

TEST_F(GuideLineDrawerTest, FiveDotsAreTwoHundredthsOfASecondOfFlightApart) {
    GuideLineDrawer& drawer = MakeDrawer();
    const Vector2 start{2, -3};
    drawer.ShowShootLine({0, 1}, start, 20, 0.5f, 5);
    EXPECT_EQ(ActiveDots(drawer), 5);
    for (int i = 0; i < 5; ++i) {
        const Vector3 at = drawer.dots[static_cast<std::size_t>(i)]->position();
        // The launch speed of 10 is the 20 passed above times the force of 0.5, along the upward
        // direction.
        const Vector2 expected = TrajectoryPredictor::CalculatePosition(0.02f * static_cast<float>(i), {0, 10}, start);
        EXPECT_NEAR(at.x, expected.x, 1e-4f) << i;
        EXPECT_NEAR(at.y, expected.y, 1e-4f) << i;
        EXPECT_FLOAT_EQ(at.z, 0);
    }
    EXPECT_NEAR(drawer.dots[0]->position().y, start.y, 1e-5f) << "dot 0 sits on the release point";
    // Dot 4 stands at 4 * 0.02 = 0.08 s, where the rise is 0.8 - 0.078, about 0.72.
    EXPECT_NEAR(drawer.dots[4]->position().y - start.y, 0.72f, 0.005f);
}

TEST_F(GuideLineDrawerTest, TheDotsShrinkAndFadeTowardsTheFarEnd) {
    GuideLineDrawer& drawer = MakeDrawer();
    drawer.ShowShootLine({1, 0}, {}, 40, 1, 5);
    // Both start above the first dot's scale of 1, so that dot passes and each later one must be
    // strictly smaller and fainter.
    float lastScale = 2, lastAlpha = 2;
    for (int i = 0; i < 5; ++i) {
        const Transform& dot = *drawer.dots[static_cast<std::size_t>(i)];
        const float scale = dot.localScale().x;
        const float alpha = dot.gameObject().GetComponent<ShapeRenderer>()->color.a;
        EXPECT_LT(scale, lastScale) << i;
        EXPECT_LT(alpha, lastAlpha) << i;
        lastScale = scale;
        lastAlpha = alpha;
    }
    EXPECT_FLOAT_EQ(drawer.dots[0]->localScale().x, 1);
}

TEST_F(GuideLineDrawerTest, HidingPutsAwayTwentyDotsWhateverTheLength) {
    GameObject& object = scene().CreateObject("drawer");
    auto& drawer = object.AddComponent<GuideLineDrawer>();
    // The dots are created active, so the step below has to hide the first twenty itself, which
    // leaves indices 20 and 21 showing.
    for (int i = 0; i < 22; ++i) drawer.dots.emplace_back(&object.CreateChild("dot").transform());
    engine.Step();
    EXPECT_EQ(ActiveDots(drawer), 2) << "the two dots past the twentieth are not the drawer's to hide";
    drawer.ShowShootLine({1, 1}, {}, 30, 1, 22);
    EXPECT_EQ(ActiveDots(drawer), 22);
    drawer.HideShootLine();
    EXPECT_EQ(ActiveDots(drawer), 2);
    EXPECT_TRUE(drawer.dots[21]->gameObject().activeSelf());
}

TEST_F(GuideLineDrawerTest, ALongerLineLeavesTheDotsBeyondItAlone) {
    GuideLineDrawer& drawer = MakeDrawer();
    drawer.ShowShootLine({1, 0}, {}, 40, 1, 8);
    const Vector3 seventh = drawer.dots[7]->position();
    drawer.ShowShootLine({0, 1}, {}, 40, 1, 5);
    // The second call places dots 0 to 4 only, so 5 to 7 stay active where the first call put
    // them.
    EXPECT_EQ(ActiveDots(drawer), 8);
    EXPECT_EQ(drawer.dots[7]->position(), seventh);
}

}  // namespace
