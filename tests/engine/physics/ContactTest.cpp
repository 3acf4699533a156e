/*
 * Drops bodies onto floors and through triggers and checks which contact events their objects
 * hear. A ContactLog on an object records the names and details of what it touched, and notes
 * whether it was called during the physics step; the tests simulate for a while and then read the
 * logs. Other tests destroy, disable, mirror or retype colliders between steps or from inside a
 * handler, and check that the world's counts, positions and events still agree.
 */
#include <cmath>

#include "PhysicsFixture.hpp"

using namespace velmora;
using velmora::testing::ContactLog;
using velmora::testing::PhysicsTest;

namespace {

using ContactTest = PhysicsTest;

TEST_F(ContactTest, DroppedBoxLandsOnTheFloorAndBothSidesHearOneBegin) {
    BoxCollider2D& floor = Wall("floor", {0, 0}, {20, 1});
    auto& floorLog = floor.gameObject().AddComponent<ContactLog>();
    Rigidbody2D& box = DynamicBox("box", {0, 5});
    auto& boxLog = box.gameObject().AddComponent<ContactLog>();

    Simulate(2.0f);

    EXPECT_NEAR(Position(box).y, 1.0f, 0.05f);  // resting on the floor's top at 0.5
    EXPECT_NEAR(box.velocity().y, 0.0f, 0.05f);
    // Exactly one entry: the box goes on resting on the floor for the remaining time, and that
    // adds no further begin.
    ASSERT_EQ(boxLog.collisions, std::vector<std::string>{"floor"});
    ASSERT_EQ(floorLog.collisions, std::vector<std::string>{"box"});

    const Collision& toBox = boxLog.hits[0];
    EXPECT_EQ(toBox.collider, &floor);
    EXPECT_EQ(toBox.otherCollider, box.GetComponent<BoxCollider2D>());
    EXPECT_EQ(toBox.rigidbody, nullptr);  // the floor has no body of its own
    EXPECT_NEAR(toBox.normal.x, 0.0f, 1e-4f);
    EXPECT_NEAR(toBox.normal.y, 1.0f, 1e-4f);  // from the floor towards the box
    EXPECT_NEAR(toBox.point.y, 0.5f, 0.05f);

    // The same contact seen from the other side: the bodies trade places and the normal turns
    // round, so each receiver gets a normal that points towards itself.
    const Collision& toFloor = floorLog.hits[0];
    EXPECT_EQ(toFloor.rigidbody, &box);
    EXPECT_EQ(toFloor.gameObject, &box.gameObject());
    EXPECT_NEAR(toFloor.normal.y, -1.0f, 1e-4f);
    EXPECT_FALSE(boxLog.heardDuringStep || floorLog.heardDuringStep);
}

TEST_F(ContactTest, TriggerReportsOneEnterToBothSidesAndDoesNotStopTheBody) {
    Wall("floor", {0, 0}, {20, 1});
    BoxCollider2D& zone = Wall("zone", {0, 3}, {4, 1});
    // The zone fills y 2.5..3.5, between the ball's start at 6 and the floor, so the ball has to
    // cross it. Ending at rest on the floor shows that the zone did not hold it.
    zone.SetTrigger(true);
    auto& zoneLog = zone.gameObject().AddComponent<ContactLog>();
    Rigidbody2D& ball = Ball("ball", {0, 6});
    auto& ballLog = ball.gameObject().AddComponent<ContactLog>();

    Simulate(2.0f);

    EXPECT_EQ(zoneLog.triggers, std::vector<std::string>{"ball"});
    EXPECT_EQ(ballLog.triggers, std::vector<std::string>{"zone"});
    EXPECT_TRUE(zoneLog.collisions.empty());
    EXPECT_EQ(ballLog.collisions, std::vector<std::string>{"floor"});
    EXPECT_NEAR(Position(ball).y, 1.0f, 0.05f);
}

// A handler that checks it never runs inside the step, destroys one faller at once and
// deactivates the other: nothing crashes, and the second faller's contact is skipped.
struct Crusher : ContactLog {
    Engine* engine = nullptr;
    GameObject* doomed = nullptr;
    GameObject* hidden = nullptr;
    // Acts on the first contact only, since both pointers are cleared afterwards. The base handler
    // logs the hit before anything is destroyed, because the hit may refer to the very object that
    // DestroyNow removes; nothing reads it after that.
    void OnCollisionEnter(const Collision& hit) override {
        ContactLog::OnCollisionEnter(hit);
        if (hidden) hidden->SetActive(false);
        if (doomed) engine->DestroyNow(*doomed);
        doomed = hidden = nullptr;
    }
};

TEST_F(ContactTest, HandlersRunAfterTheStepAndMayDestroyOrDeactivateWhatTheyTouch) {
    BoxCollider2D& floor = Wall("floor", {0, 0}, {20, 1});
    auto& crusher = floor.gameObject().AddComponent<Crusher>();
    Rigidbody2D& a = Ball("a", {-3, 3});
    Rigidbody2D& b = Ball("b", {3, 3});
    auto& bLog = b.gameObject().AddComponent<ContactLog>();
    crusher.engine = &engine;
    crusher.doomed = &a.gameObject();
    crusher.hidden = &b.gameObject();
    // Taken while the object lives; it has to test false once the handler has destroyed it, where
    // a plain pointer would just dangle.
    const Ref<GameObject> aRef(&a.gameObject());
    const int bodiesBefore = physics.bodyCount();

    Simulate(1.5f);  // both land in the same step

    EXPECT_FALSE(crusher.heardDuringStep);
    // Two balls land but one contact is logged: by the time the second would be delivered, its
    // ball is already inactive or destroyed.
    EXPECT_EQ(crusher.collisions.size(), 1u);
    EXPECT_FALSE(aRef);
    // Whether b hears of the floor depends on its own handler running before or after the
    // crusher's, so both outcomes are accepted.
    EXPECT_TRUE(bLog.collisions.empty() || bLog.collisions == std::vector<std::string>{"floor"});
    EXPECT_EQ(physics.bodyCount(), bodiesBefore - 2);  // one destroyed, one inactive
}

TEST_F(ContactTest, ABodyDestroyedDuringTheFrameLeavesTheWorldCleanly) {
    Wall("floor", {0, 0}, {20, 1});
    Rigidbody2D& box = DynamicBox("box", {0, 3});
    Simulate(0.5f);
    const int bodies = physics.bodyCount();
    Destroy(&box.gameObject());
    engine.Step();
    EXPECT_EQ(physics.bodyCount(), bodies - 1);
    // The floor's collider is the one left, so the box's collider went along with its body.
    EXPECT_EQ(physics.colliderCount(), 1);
    Simulate(0.5f);
}

TEST_F(ContactTest, DisablingAColliderLetsThingsFallThroughAndReenablingRestoresIt) {
    BoxCollider2D& floor = Wall("floor", {0, 0}, {20, 1});
    Rigidbody2D& box = DynamicBox("box", {0, 2});
    Simulate(2.0f);  // settled, asleep
    ASSERT_NEAR(Position(box).y, 1.0f, 0.05f);

    // The box is asleep, and a sleeping body is not moved. Taking the floor away therefore has to
    // wake it, or it would hang at y 1.
    floor.SetEnabled(false);
    Simulate(1.0f);
    EXPECT_LT(Position(box).y, -2.0f);

    floor.SetEnabled(true);
    Rigidbody2D& second = DynamicBox("second", {5, 2});
    auto& secondLog = second.gameObject().AddComponent<ContactLog>();
    Simulate(1.5f);
    EXPECT_NEAR(Position(second).y, 1.0f, 0.05f);
    EXPECT_EQ(secondLog.collisions, std::vector<std::string>{"floor"});
}

TEST_F(ContactTest, AColliderOnAnInactiveObjectIsOutOfTheWorld) {
    BoxCollider2D& floor = Wall("floor", {0, 0}, {20, 1});
    floor.gameObject().SetActive(false);
    Rigidbody2D& box = DynamicBox("box", {0, 2});
    Simulate(1.0f);
    EXPECT_LT(Position(box).y, -2.0f);
    // Cast down at x 5, well away from the box falling at x 0, so the inactive floor is the only
    // thing it could have met.
    EXPECT_FALSE(Physics2D::Raycast({5, 5}, {0, -1}));
}

TEST_F(ContactTest, MirroringABodyKeepsItsContactsWithoutNewBegins) {
    Wall("floor", {0, 0}, {20, 1});
    Rigidbody2D& hero = DynamicBox("hero", {0, 2.5f}, {1, 3});
    auto& heroLog = hero.gameObject().AddComponent<ContactLog>();
    Simulate(1.0f);
    ASSERT_EQ(heroLog.collisions.size(), 1u);
    for (int flip = 0; flip < 6; ++flip) {
        // Even flips mirror the hero and odd ones turn it back, so six flips end unmirrored. The
        // contact with the floor has to survive each change of scale, or the log would grow beyond
        // its single entry.
        hero.transform().SetLocalScale({flip % 2 ? 1.0f : -1.0f, 1, 1});  // the hero turns to aim
        Simulate(0.1f);
    }
    EXPECT_EQ(heroLog.collisions.size(), 1u);
    EXPECT_NEAR(Position(hero).y, 2.0f, 0.05f);
}

TEST_F(ContactTest, ATriggerTurnedSolidBeginsAContactWithWhatItOverlaps) {
    Wall("ledge", {0, 0}, {20, 1});
    Rigidbody2D& hero = DynamicBox("hero", {0, 1});
    auto& heroLog = hero.gameObject().AddComponent<ContactLog>();
    Simulate(0.5f);
    ASSERT_EQ(heroLog.collisions.size(), 1u);
    hero.GetComponent<BoxCollider2D>()->SetTrigger(true);
    Simulate(0.1f);
    hero.GetComponent<BoxCollider2D>()->SetTrigger(false);
    // While it was a trigger nothing held the hero up, so it has sunk into the ledge. It is put
    // back at resting height: the ledge's top at 0.5 plus half its own height.
    hero.SetPosition({0, 1});
    Simulate(0.5f);
    // A lower bound: the switch back to solid must bring at least one new begin, and more are
    // allowed.
    EXPECT_GE(heroLog.collisions.size(), 2u);
}

}  // namespace
