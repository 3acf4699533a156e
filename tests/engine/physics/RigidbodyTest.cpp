/*
 * Checks how a Rigidbody2D, its transform and its colliders stay in agreement when code changes
 * any of them or removes the body. Tests place bodies with the fixture's helpers and advance time
 * either by whole frames, through Simulate or Step, or by calling PhysicsStep directly when the
 * exact number of physics steps matters. Frames last 1/60 s and physics steps 0.02 s, so a single
 * frame may contain no physics step. Several tests turn gravity off so that only the motion under
 * test remains.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PhysicsFixture.hpp"

using namespace velmora;
using velmora::testing::ContactLog;
using velmora::testing::PhysicsTest;

namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, ABodyMadeStaticStopsWhereItIs) {
    Rigidbody2D& box = DynamicBox("box", {0, 10});
    Simulate(0.5f);
    // Half a second of free fall gives about -4.9 units per second, so the body is clearly moving
    // before it is made static.
    ASSERT_LT(box.velocity().y, -3.0f);
    box.SetBodyType(RigidbodyType2D::Static);
    EXPECT_EQ(box.velocity(), Vector2{});
    const Vector2 stoppedAt = Position(box);
    Simulate(0.5f);
    EXPECT_EQ(Position(box), stoppedAt);
    EXPECT_EQ(box.velocity(), Vector2{});

    box.SetKinematic(false);  // dynamic again: falls from rest
    Simulate(0.2f);
    EXPECT_LT(Position(box).y, stoppedAt.y);
}

TEST_F(RigidbodyTest, AKinematicBodyMovedByItsTransformPushesADynamicOne) {
    Physics2D::SetGravity({0, 0});
    Rigidbody2D& pusher = DynamicBox("pusher", {0, 0});
    pusher.SetBodyType(RigidbodyType2D::Kinematic);
    // The boxes are 1 wide, so a gap of 0.5 lies between them and the pusher needs about ten
    // frames to reach the crate.
    Rigidbody2D& crate = DynamicBox("crate", {1.5f, 0});
    Simulate(0.1f);
    for (int frame = 0; frame < 60; ++frame) {
        pusher.transform().Translate({0.05f, 0, 0});  // 3 units per second, moved by code
        engine.Step();
    }
    EXPECT_NEAR(Position(pusher).x, 3.0f, 1e-3f);                  // kinematic: the transform is the truth
    // Two boxes 1 wide just touch when their centres are 1 apart; 0.95 leaves room for a slight
    // overlap at the contact.
    EXPECT_GT(Position(crate).x - Position(pusher).x, 0.95f);       // pushed ahead, not overlapped
    EXPECT_GT(crate.velocity().x, 1.0f);
}

TEST_F(RigidbodyTest, ATransformMovedByCodeIsPushedIntoItsBodyKeepingTheVelocity) {
    Physics2D::SetGravity({0, 0});
    Rigidbody2D& box = DynamicBox("box", {0, 0});
    box.SetVelocity({1, 0});
    Simulate(0.5f);
    box.transform().SetPosition({10, 5, 0});
    // Two frames add 2/60 s, more than one 0.02 s step, so at least one physics step falls between
    // the move and the checks. The kept velocity then carries x past 10.
    engine.Step();
    engine.Step();
    EXPECT_NEAR(Position(box).y, 5.0f, 1e-4f);
    EXPECT_GT(Position(box).x, 10.0f);
    EXPECT_NEAR(box.velocity().x, 1.0f, 1e-4f);
    EXPECT_NEAR(box.position().x, Position(box).x, 1e-4f);
}

TEST_F(RigidbodyTest, ImpulsesChangeVelocityAtOnceAndForcesActForOneStep) {
    Physics2D::SetGravity({0, 0});
    Rigidbody2D& box = DynamicBox("box", {0, 0});
    box.SetMass(2);
    box.AddForce({4, 0}, ForceMode2D::Impulse);
    // An impulse of 4 on a mass of 2 adds 2 units per second, readable before any step has run.
    EXPECT_NEAR(box.velocity().x, 2.0f, 1e-5f);

    box.AddForce({0, 10});  // 10 N on 2 kg for one 0.02 s step: +0.1 m/s
    physics.PhysicsStep(0.02f);
    EXPECT_NEAR(box.velocity().y, 0.1f, 1e-5f);
    // A second step with no new force: the velocity stays at 0.1, since the force was used up by
    // the first step.
    physics.PhysicsStep(0.02f);
    EXPECT_NEAR(box.velocity().y, 0.1f, 1e-5f);
}

TEST_F(RigidbodyTest, SettingsApplyWhetherMadeBeforeOrAfterTheBodyIsSimulated) {
    Rigidbody2D& floating = DynamicBox("floating", {0, 0});
    floating.SetGravityScale(0);
    floating.SetAngularVelocity(90);
    // The freeze must win over the angular velocity set just before it, so both the spin and the
    // angle are expected to stay at zero.
    floating.SetFreezeRotation(true);
    Rigidbody2D& spinning = DynamicBox("spinning", {5, 0});
    Simulate(0.5f);
    spinning.SetGravityScale(0);
    // Half a second of falling has already given this body speed; without this reset it would go
    // on drifting down after its gravity is switched off.
    spinning.SetVelocity({});
    spinning.SetAngularVelocity(90);  // degrees per second
    spinning.SetAngularDrag(0);
    Simulate(1.0f);

    EXPECT_NEAR(Position(floating).y, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(floating.angularVelocity(), 0.0f);
    EXPECT_NEAR(floating.transform().eulerAngles().z, 0.0f, 1e-4f);
    EXPECT_NEAR(spinning.angularVelocity(), 90.0f, 0.01f);
    // 90 degrees per second for one second is a quarter turn. One 0.02 s step turns the body 1.8
    // degrees, so the tolerance of 2 allows for one step more or less.
    EXPECT_NEAR(spinning.transform().eulerAngles().z, 90.0f, 2.0f);
    // Other tests here set gravity to zero, so this also shows that a fresh fixture begins with
    // the default again.
    EXPECT_EQ(Physics2D::gravity(), (Vector2{0, -9.81f}));
}

TEST_F(RigidbodyTest, ARejectedMassIsReportedAndKept) {
    Rigidbody2D& box = DynamicBox("box", {0, 0});
    box.SetMass(5);
    // Zero is refused: the earlier mass of 5 stays and the log gets a message.
    box.SetMass(0);
    EXPECT_FLOAT_EQ(box.mass(), 5.0f);
    EXPECT_NE(Log::LastLine().find("mass must be"), std::string::npos);
}

TEST_F(RigidbodyTest, ChildCollidersMoveWithTheBodyAboveThem) {
    Wall("floor", {0, 0}, {40, 1});
    GameObject& cart = Make("cart", {0, 5});
    auto& body = cart.AddComponent<Rigidbody2D>();
    // The only collider sits off to one side; if the cart could turn, the heights checked below
    // would no longer follow from the wheel's offset.
    body.SetFreezeRotation(true);
    GameObject& wheel = cart.CreateChild("wheel");
    wheel.transform().SetLocalPosition({2, -1, 0});
    auto& wheelCollider = wheel.AddComponent<CircleCollider2D>();
    EXPECT_EQ(wheelCollider.attachedRigidbody(), &body);

    Simulate(2.0f);
    EXPECT_NEAR(wheelCollider.bounds().min.y, 0.5f, 0.05f);  // the wheel rests on the floor
    // The floor's top is at 0.5 and the wheel's radius is 0.5, so the wheel's centre rests at 1;
    // the cart is 1 above it, at 2.
    EXPECT_NEAR(Position(body).y, 2.0f, 0.05f);
    EXPECT_NEAR(wheel.transform().localPosition().x, 2.0f, 1e-4f);
}

TEST_F(RigidbodyTest, CollidersFallBackToStandingStillWhenTheirBodyGoes) {
    Rigidbody2D& box = DynamicBox("box", {0, 0});
    auto* collider = box.GetComponent<BoxCollider2D>();
    Simulate(0.2f);
    const float y = Position(box).y;
    // Removes the Rigidbody2D component alone; the object and its collider stay and must still be
    // found by queries.
    Destroy(&box);
    engine.Step();
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    Simulate(0.5f);
    EXPECT_FLOAT_EQ(collider->transform().position().y, y);
    EXPECT_TRUE(Physics2D::OverlapPoint({0, y}));
}

// A level torn down takes a body and then its colliders in one frame: the colliders left
// waiting to stand alone must be the ones still there, whatever order they go in.
TEST_F(RigidbodyTest, CollidersGoingInTheFrameTheirBodyGoesLeaveTheOthersStandingStill) {
    Physics2D::SetGravity({0, 0});
    GameObject& cart = Make("cart", {0, 5});
    auto& body = cart.AddComponent<Rigidbody2D>();
    std::vector<CircleCollider2D*> wheels;
    for (int i = 0; i < 4; ++i) {
        GameObject& wheel = cart.CreateChild("wheel" + std::to_string(i));
        // Wheels stand 3 apart at x = 0, 3, 6 and 9, too far apart to overlap, so a point query at
        // one centre can find that wheel only.
        wheel.transform().SetLocalPosition({3.0f * static_cast<float>(i), 0, 0});
        wheels.push_back(&wheel.AddComponent<CircleCollider2D>());
    }
    Simulate(0.1f);
    ASSERT_EQ(physics.colliderCount(), 4);

    // The body goes first, then two of the colliders it leaves behind, all within one frame.
    // Wheels 1 and 3 must remain, with no attached body.
    Destroy(&body);
    Destroy(wheels[0]);
    Destroy(wheels[2]);
    engine.Step();
    Simulate(0.2f);

    EXPECT_EQ(physics.colliderCount(), 2);
    for (int i = 0; i < 4; ++i) {
        const bool kept = i == 1 || i == 3;
        EXPECT_EQ(Physics2D::OverlapPoint({3.0f * static_cast<float>(i), 5}) != nullptr, kept) << "wheel " << i;
        if (kept) {
            EXPECT_EQ(wheels[static_cast<std::size_t>(i)]->attachedRigidbody(), nullptr);
        }
    }
}

TEST_F(RigidbodyTest, MovePositionCarriesTheBodyThereInOneStep) {
    Physics2D::SetGravity({0, 0});
    Rigidbody2D& platform = DynamicBox("platform", {0, 0});
    platform.SetKinematic(true);
    platform.MovePosition({0.5f, 0.25f});
    physics.PhysicsStep(0.02f);
    EXPECT_NEAR(Position(platform).x, 0.5f, 1e-4f);
    EXPECT_NEAR(Position(platform).y, 0.25f, 1e-4f);
    // Covering 0.5 in 0.02 s amounts to 25 units per second along x, yet no velocity may remain
    // once the move is done.
    EXPECT_EQ(platform.velocity(), Vector2{});
}

// Components made before the physics system exists join it when it arrives.
TEST(RigidbodyWithoutSystemTest, ComponentsMadeBeforeThePhysicsSystemJoinIt) {
    // Uses a bare engine, since the PhysicsTest fixture adds a physics system from the start.
    Engine engine;
    Scene& scene = engine.scenes().GetActiveScene();
    GameObject& floor = scene.CreateObject("floor");
    floor.AddComponent<BoxCollider2D>().SetSize({20, 1});
    GameObject& box = scene.CreateObject("box");
    box.transform().SetPosition({0, 4, 0});
    auto& body = box.AddComponent<Rigidbody2D>();
    box.AddComponent<BoxCollider2D>();
    auto& log = box.AddComponent<ContactLog>();
    body.SetVelocity({0, 1});
    EXPECT_FALSE(Physics2D::Raycast({0, 10}, {0, -1}));  // no system: queries find nothing
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(box.transform().position().y, 4.0f);  // inert

    engine.AddSystem<PhysicsSystem>();
    // Two seconds are ample for the 3 unit drop. The box comes to rest at 1: the floor's top at
    // 0.5 plus half the box's height.
    engine.RunFrames(120);
    EXPECT_NEAR(box.transform().position().y, 1.0f, 0.05f);
    // One entry only: resting on the floor must not report the same contact again.
    EXPECT_EQ(log.collisions, std::vector<std::string>{"floor"});
}

}  // namespace
