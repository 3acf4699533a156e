/*
 * Checks a weapon in a hero's hand without any pointer input: its shoot points, its string, its
 * guide lines and its volleys. MakeHeldBow builds the weapon, and the tests then call by hand the
 * steps of a shot: LineDrag pulls the string, ShowShootLine draws the dots, Shoot looses the
 * arrows and ShowFakeArrowAgain brings the nocked ones back. The string follows its three points
 * only when a frame is stepped, whereas arrows and dots can be read straight after the call.
 */
#include <gtest/gtest.h>

#include "game/shooting/ShootingFixture.hpp"

using namespace velmora;
using namespace velmora::testing;

namespace {

using BowTest = ShootingWorld;

// A null reference counts as not active.
bool Active(const Ref<Transform>& t) { return t && t->gameObject().activeSelf(); }

TEST_F(BowTest, HoldingTheWeaponShowsOnlyTheActiveShootPointsAndTurnsItsCollidersOff) {
    Stickman& hero = MakeListener();
    // Three shoot points with two of them active, so the third must be hidden along with its
    // nocked arrow.
    Bow& bow = MakeHeldBow(hero, 3, 2);
    EXPECT_EQ(bow.holder.get(), &hero);
    for (int i = 0; i < 3; ++i) {
        const auto index = static_cast<std::size_t>(i);
        EXPECT_EQ(Active(bow.shootPositions[index]), i < 2) << i;
        EXPECT_EQ(Active(bow.fakeArrow[index]), i < 2) << i;
        // Holds for the hidden arrow as well, so showing it later does not bring a live collider
        // with it.
        EXPECT_FALSE(bow.fakeArrow[index]->gameObject().GetComponent<BoxCollider2D>()->enabled()) << i;
    }
    EXPECT_FALSE(bow.GetComponent<BoxCollider2D>()->enabled());
    EXPECT_EQ(bow.bowString->startColor, Color::Black());
    EXPECT_EQ(bow.bowString->endColor, Color::Black());
    EXPECT_TRUE(bow.bowString->useWorldSpace);
}

TEST_F(BowTest, ShootPointsAndDirectionsAreReadInTheWorld) {
    Stickman& hero = MakeListener();
    Bow& bow = MakeHeldBow(hero, 3, 1, {4, 5, 7});
    const std::vector<Vector3> positions = bow.GetCurrenShootPositions();
    const std::vector<Vector3> directions = bow.GetCurrenShootDirections();
    ASSERT_EQ(positions.size(), 3u) << "every shoot point, not only the active ones";
    ASSERT_EQ(directions.size(), 3u);
    // The weapon stands at z = 7, yet the position must come back with z = 0, in the plane of
    // play.
    EXPECT_EQ(positions[1], (Vector3{4, 5, 0}));
    EXPECT_NEAR(directions[1].x, 1, 1e-5f) << "the weapon turned by 90 degrees shoots along +x";
    EXPECT_NEAR(directions[1].y, 0, 1e-5f);
    // The sine of 10 degrees is about 0.17, so 0.1 leaves room while still telling a turned point
    // from a straight one. The first point mirrors it downwards.
    EXPECT_GT(directions[2].y, 0.1f) << "the third point is turned up by 10 degrees";
    EXPECT_LT(directions[0].y, -0.1f);
}

TEST_F(BowTest, TheStringIsDrawnThroughItsThreePointsEachFrameAndPulledAlongTheWeapon) {
    Stickman& hero = MakeListener();
    Bow& bow = MakeHeldBow(hero, 1, 1, {10, 0, 0});
    engine.Step();
    EXPECT_EQ(bow.bowString->positionCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // The order start, middle, end matters: the middle must be point 1 of the line, or the
        // string would not bend at the hand.
        const Ref<Transform>& point = i == 0 ? bow.stringStartPos : i == 1 ? bow.stringMidPos : bow.stringEndPos;
        const Vector3 drawn = bow.bowString->GetPosition(i);
        EXPECT_NEAR(drawn.x, point->position().x, 1e-5f) << i;
        EXPECT_NEAR(drawn.y, point->position().y, 1e-5f) << i;
    }
    // The weapon points along +x, so its local y runs along -x in the world: a hand
    // behind it and a little up pulls the string's middle straight back.
    bow.LineDrag({7, 1.5f, 0});
    EXPECT_NEAR(bow.stringMidPos->localPosition().x, 0, 1e-5f);
    // The hand is 3 units behind the weapon at x = 10 and 1.5 to the side. The 3 becomes local y,
    // and the sideways part is dropped.
    EXPECT_NEAR(bow.stringMidPos->localPosition().y, 3, 1e-4f);
    // LineDrag moves just the middle point; the drawn string catches up on the next frame.
    engine.Step();
    EXPECT_NEAR(bow.bowString->GetPosition(1).x, 7, 1e-4f);
    EXPECT_NEAR(bow.bowString->GetPosition(1).y, 0, 1e-4f);
}

// A pull of 0.3 is the weakest that redraws the lines. Below it they are neither shown, hidden nor
// moved.
TEST_F(BowTest, AWeakPullLeavesTheGuideLinesAsTheyWere) {
    Stickman& hero = MakeListener();
    Bow& bow = MakeHeldBow(hero, 1, 1);
    engine.Step();
    GuideLineDrawer& line = *bow.drawer[0];
    bow.ShowShootLine(0.29f);
    EXPECT_EQ(ActiveDots(line), 0) << "hidden before the first strong pull";
    bow.ShowShootLine(0.8f);
    EXPECT_EQ(ActiveDots(line), bow.aimRange);
    const Vector3 last = line.dots[4]->position();
    // Turned so that a redraw would have to move the dots; otherwise unchanged positions would
    // prove nothing.
    bow.transform().SetEulerAngles({0, 0, 120});
    bow.ShowShootLine(0.29f);
    EXPECT_EQ(line.dots[4]->position(), last) << "frozen after a pull that weakens";
    bow.ShowShootLine(0.3f);
    EXPECT_NE(line.dots[4]->position(), last);
}

TEST_F(BowTest, ThreeShootPointsShowThreeLinesAndFireThreeArrowsFromOnePoint) {
    Stickman& hero = MakeListener();
    Bow& bow = MakeHeldBow(hero, 3, 3, {0, 5, 0});
    engine.Step();
    bow.ShowShootLine(1);
    for (const auto& drawer : bow.drawer) EXPECT_EQ(ActiveDots(*drawer), 5);
    // Read before the shot, as the aim the arrows are compared with.
    const std::vector<Vector3> directions = bow.GetCurrenShootDirections();

    // The string is pulled 3 units back first, so that its return to 0.5 after the shot can be
    // seen.
    bow.LineDrag({-3, 5, 0});
    bow.Shoot(0.5f, Color::Red(), {});
    const std::vector<Arrow*> arrows = Arrows();
    ASSERT_EQ(arrows.size(), 3u);
    for (std::size_t i = 0; i < arrows.size(); ++i) {
        EXPECT_EQ(arrows[i]->transform().position(), (Vector3{0, 5, 0})) << "the first volley leaves from one point";
        const Vector2 v = arrows[i]->GetComponent<Rigidbody2D>()->velocity();
        // Half force times the full speed of 40 gives 20. No frame has passed since Shoot, so
        // gravity has not yet changed the velocity.
        EXPECT_NEAR(v.x, directions[i].x * 20, 1e-3f) << i;
        EXPECT_NEAR(v.y, directions[i].y * 20, 1e-3f) << i;
        EXPECT_EQ(arrows[i]->shooter.get(), &hero);
        EXPECT_FALSE(Active(bow.fakeArrow[i]));
        EXPECT_EQ(ActiveDots(*bow.drawer[i]), 0);
    }
    EXPECT_NEAR(bow.stringMidPos->localPosition().y, 0.5f, 1e-5f) << "the string is let go";
    bow.ShowFakeArrowAgain();
    for (const auto& fake : bow.fakeArrow) EXPECT_TRUE(Active(fake));
}

TEST_F(BowTest, ARepeatVolleyLeavesFromTheCapturedPointsAimedLower) {
    Stickman& hero = MakeListener();
    Bow& bow = MakeHeldBow(hero, 2, 2);
    const std::vector<Vector3> spos = {{1, 1, 0}, {1, 3, 0}};
    const std::vector<Vector3> dir = {{1, 0, 0}, {0, 1, 0}};
    // With points and directions passed in, each arrow leaves from its own captured point and not
    // from a shared one, wherever the weapon is by then.
    bow.Shoot(1, Color::White(), {0, 0.12f, 0}, spos, dir);
    const std::vector<Arrow*> arrows = Arrows();
    ASSERT_EQ(arrows.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(arrows[i]->transform().position(), spos[i]);
        // The offset is taken off before the direction is scaled to length 1, so the speed stays
        // 40. {1, 0} becomes about {39.7, -4.8}, while {0, 1} shrinks to {0, 0.88} and comes out
        // as straight up again.
        const Vector3 aimed = (dir[i] - Vector3{0, 0.12f, 0}).normalized() * 40;
        const Vector2 v = arrows[i]->GetComponent<Rigidbody2D>()->velocity();
        EXPECT_NEAR(v.x, aimed.x, 1e-3f) << i;
        EXPECT_NEAR(v.y, aimed.y, 1e-3f) << i;
    }
}

TEST_F(BowTest, TheDisplayModeStringIsThinAndDrawnWithTheDisplayFigure) {
    Stickman& hero = MakeListener();
    Bow& bow = MakeHeldBow(hero, 1, 1);
    bow.FixString();
    EXPECT_EQ(bow.bowString->gameObject().layer(), 10);
    EXPECT_FLOAT_EQ(bow.bowString->startWidth, 0.01f);
    EXPECT_FLOAT_EQ(bow.bowString->endWidth, 0.01f);
    const auto* sparkle = bow.gameObject().GetComponentInChildren<ParticleSystem>(true);
    EXPECT_EQ(sparkle->sortingOrder, 104);
    // The string and the sparkle have to end up on the same layer, 10.
    EXPECT_EQ(sparkle->gameObject().layer(), 10);
}

}  // namespace
