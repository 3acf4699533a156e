// Bodies given a sleep threshold sleep once they and everything touching them have been
// slower than it for half a second, and wake as any sleeping body does.
#include "PhysicsFixture.hpp"

namespace velmora::testing {
namespace {

class SleepTest : public PhysicsTest {
protected:
    // A ball sliding without friction along a floor: Box2D's own rule never puts it to sleep
    // while it moves faster than 0.01 units per second.
    Rigidbody2D& SlidingBall(const std::string& name, Vector2 at, float speed, float threshold) {
        Rigidbody2D& ball = Ball(name, at);
        ball.gameObject().GetComponent<CircleCollider2D>()->SetMaterial({0, 0});
        ball.SetFreezeRotation(true);
        ball.SetVelocity({speed, 0});
        ball.SetSleepThreshold(threshold);
        return ball;
    }
    void SetUp() override { Wall("floor", {0, -1}, {400, 1}).SetMaterial({0, 0}); }
};

TEST_F(SleepTest, ABodySlowerThanItsThresholdSleepsAndStopsWhereItIs) {
    Rigidbody2D& judged = SlidingBall("judged", {0, 0}, 0.03f, 0.05f);
    Rigidbody2D& unjudged = SlidingBall("unjudged", {50, 0}, 0.03f, 0);
    Rigidbody2D& fast = SlidingBall("fast", {-50, 0}, 0.2f, 0.05f);
    Simulate(1);
    EXPECT_TRUE(judged.IsSleeping());
    EXPECT_FALSE(unjudged.IsSleeping());
    EXPECT_FALSE(fast.IsSleeping());

    const Vector2 restedAt = Position(judged);
    Simulate(1);
    EXPECT_EQ(Position(judged), restedAt);
    EXPECT_GT(Position(unjudged).x, 50.05f);
}

// Box2D wakes a whole group when one of its bodies moves, so a group sleeps as one: only
// when every body in it rests by its own rule.
TEST_F(SleepTest, AGroupSleepsOnlyWhenEveryBodyTouchingItRests) {
    struct Case {
        const char* name;
        float partnerThreshold;
        bool partnerKinematic;
        bool sleeps;
    };
    const Case cases[] = {
        {"two judged balls", 0.05f, false, true},
        {"a ball without a threshold", 0, false, false},
        {"a kinematic body moving along", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody2D& judged = SlidingBall("judged", {0, 0}, 0.03f, 0.05f);
        Rigidbody2D& partner = SlidingBall("partner", {0.99f, 0}, 0.03f, c.partnerThreshold);
        if (c.partnerKinematic) partner.SetBodyType(RigidbodyType2D::Kinematic);
        partner.SetVelocity({0.03f, 0});
        Simulate(1.5f);
        EXPECT_EQ(judged.IsSleeping(), c.sleeps);
        EXPECT_EQ(partner.IsSleeping(), c.sleeps);
        Destroy(&judged.gameObject());
        Destroy(&partner.gameObject());
        Simulate(0.1f);
    }
}

TEST_F(SleepTest, ASleepingBodyFallsWhenWhatHeldItGoes) {
    for (const bool slideAway : {false, true}) {
        SCOPED_TRACE(slideAway ? "a kinematic shelf slides away" : "the shelf's collider is switched off");
        BoxCollider2D& shelf = Wall("shelf", {0, 5}, {4, 1});
        if (slideAway) shelf.gameObject().AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
        Rigidbody2D& ball = Ball("ball", {0, 6});
        ball.SetSleepThreshold(0.05f);
        Simulate(1.5f);
        ASSERT_TRUE(ball.IsSleeping());

        if (slideAway) {
            shelf.gameObject().GetComponent<Rigidbody2D>()->SetVelocity({20, 0});
        } else {
            shelf.SetEnabled(false);
        }
        Simulate(1);
        EXPECT_FALSE(ball.IsSleeping());
        EXPECT_LT(Position(ball).y, 4.0f);
        Destroy(&shelf.gameObject());
        Destroy(&ball.gameObject());
        Simulate(0.1f);
    }
}

}  // namespace
}  // namespace velmora::testing
