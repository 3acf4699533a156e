#include <algorithm>
#include <cmath>

#include "PhysicsFixture.hpp"

using namespace velmora;
using velmora::testing::PhysicsTest;

namespace {

// A bar hanging from the world at its left end, pulled round by gravity.
class HingeTest : public PhysicsTest {
protected:
    void SetUp() override {
        bar = &DynamicBox("bar", {1, 0}, {2, 0.2f});
        hinge = &bar->gameObject().AddComponent<HingeJoint2D>();
        hinge->SetAnchor({-1, 0});
    }
    // The lowest joint angle seen while simulating.
    float SimulateWatchingAngle(float seconds) {
        float lowest = hinge->jointAngle();
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            engine.Step();
            lowest = std::min(lowest, hinge->jointAngle());
        }
        return lowest;
    }
    Rigidbody2D* bar = nullptr;
    HingeJoint2D* hinge = nullptr;
};

TEST_F(HingeTest, TurnsFreelyAboutItsAnchorWithoutLimits) {
    SimulateWatchingAngle(2.0f);
    EXPECT_TRUE(hinge->isSimulated());
    // The pinned end stays put while the bar swings down.
    const Vector2 pinned = bar->transform().TransformPoint({-1, 0, 0}).xy();
    EXPECT_NEAR(pinned.x, 0.0f, 0.02f);
    EXPECT_NEAR(pinned.y, 0.0f, 0.02f);
    EXPECT_LT(hinge->jointAngle(), -45.0f);
}

TEST_F(HingeTest, RespectsItsLimitsAndTakesNewOnesAtRunTime) {
    hinge->SetUseLimits(true);
    hinge->SetLimits({-30, 30});
    const float lowest = SimulateWatchingAngle(2.0f);
    EXPECT_GE(lowest, -31.0f);
    EXPECT_NEAR(hinge->jointAngle(), -30.0f, 1.0f);
    EXPECT_NEAR(bar->transform().eulerAngles().z, -30.0f, 1.0f);

    // Pulled in from outside the new range, the bar settles within Box2D's angular slop (2 degrees).
    hinge->SetLimits({-10, 10});
    SimulateWatchingAngle(1.0f);
    EXPECT_NEAR(hinge->jointAngle(), -10.0f, 2.5f);

    hinge->SetLimits({20, -60});  // the wrong way round: swapped and reported
    EXPECT_EQ(hinge->limits().min, -60.0f);
    SimulateWatchingAngle(1.5f);
    EXPECT_NEAR(hinge->jointAngle(), -60.0f, 1.5f);
}

TEST_F(HingeTest, HoldsOnToAConnectedBodyAndWaitsWhileItIsGone) {
    Rigidbody2D& post = DynamicBox("post", {0, 0}, {0.2f, 0.2f});
    post.SetBodyType(RigidbodyType2D::Static);
    hinge->SetConnectedBody(&post);
    hinge->SetUseLimits(true);
    hinge->SetLimits({-45, 0});
    SimulateWatchingAngle(1.5f);
    EXPECT_NEAR(hinge->jointAngle(), -45.0f, 1.0f);

    post.gameObject().SetActive(false);  // the joint goes with the body...
    EXPECT_FALSE(hinge->isSimulated());
    post.gameObject().SetActive(true);  // ...and comes back with it
    EXPECT_TRUE(hinge->isSimulated());
}

TEST_F(PhysicsTest, AHingeWithoutARigidbodyIsReported) {
    GameObject& lonely = Make("lonely", {0, 0});
    auto& hinge = lonely.AddComponent<HingeJoint2D>();
    EXPECT_FALSE(hinge.isSimulated());
    EXPECT_NE(Log::LastLine().find("needs a Rigidbody2D"), std::string::npos);
}

}  // namespace
