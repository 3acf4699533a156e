// The hero's walk around its path follower: when the follower is switched on, what the
// ground rays decide, the slope gravity, the stuck push, and the contacts that end a walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.hpp"
#include "engine/path/PathFollower.hpp"
#include "engine/physics/Physics.hpp"
#include "game/characters/Stickman.hpp"
#include "game/characters/StickmanFindPath.hpp"
#include "game/core/PlayerData.hpp"

namespace velmora {
namespace {

// A hero 3 x 10 standing with its feet at y = 0 over whatever ground a test lays, with a
// disabled path follower and the path component on the walk.
class StickmanFindPathTest : public testing::Test {
protected:
    // PlayerData is reached through its class and not through the fixture, so it outlives a test.
    // Resetting it here keeps a total such as number_death_lava_in_life from carrying over into
    // the next test.
    StickmanFindPathTest() {
        engine.AddSystem<PhysicsSystem>();
        PlayerData::ResetPlayState();
    }

    Scene& scene() { return engine.scenes().GetActiveScene(); }

    // The block is placed by its centre and takes its full size, so a level block's top lies at
    // center.y + size.y / 2: centre -2 and height 4 give a top at 0. It gets a collider but no
    // Rigidbody2D.
    GameObject& Block(const std::string& tag, const char* layer, Vector2 center, Vector2 size, float angle = 0) {
        GameObject& object = scene().CreateObject(tag + " block");
        object.SetTag(tag);
        object.SetLayer(LayerMask::NameToLayer(layer));
        object.transform().SetPosition({center.x, center.y, 0});
        object.transform().SetEulerAngles({0, 0, angle});
        object.AddComponent<BoxCollider2D>().SetSize(size);
        return object;
    }
    // Ground whose top is at y = 0 under the hero.
    GameObject& Ground(const std::string& tag = "Wall", const char* layer = "Map") {
        return Block(tag, layer, {0, -2}, {60, 4});
    }

    // The position is that of the feet. The box is 10 tall and centred on the object, so the
    // object goes 5 higher: feet at 0 put its centre at y = 5. The references between the
    // components are filled in by hand, and walking is written straight to isStartMoving without
    // going through SetStart.
    StickmanFindPath& Hero(Vector2 feet = {0, 0}, bool walking = true) {
        GameObject& object = scene().CreateObject("Player");
        object.SetLayer(LayerMask::NameToLayer("Stickman"));
        object.transform().SetPosition({feet.x, feet.y + 5, 0});
        body = &object.AddComponent<Rigidbody2D>();
        body->SetFreezeRotation(true);
        object.AddComponent<BoxCollider2D>().SetSize({3, 10});
        follower = &object.AddComponent<PathFollower>();
        follower->SetEnabled(false);
        hero = &object.AddComponent<Stickman>();
        hero->pathFollower = follower;
        hero->rigidbody2DStick = body;
        auto& path = object.AddComponent<StickmanFindPath>();
        path.s = hero;
        path.isStartMoving = walking;
        return path;
    }

    // A fixed step is 0.02 s here, so 150 steps make 3 s and 300 steps make 6 s.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine.Step(Clock::fixedDeltaTime);
    }

    Engine engine;
    // These three stay null until Hero() is called and then point into the hero it made last. The
    // scene owns the objects.
    Rigidbody2D* body = nullptr;
    PathFollower* follower = nullptr;
    Stickman* hero = nullptr;
};

struct GroundCase {
    const char* what;
    const char* tag;
    const char* layer;
    // Zero or negative: -2.9 puts the top of the ground 2.9 under the feet.
    float groundTop;  // below the feet
    bool switchesOn;
};

class StickmanFindPathGroundTest : public StickmanFindPathTest, public testing::WithParamInterface<GroundCase> {};

TEST_P(StickmanFindPathGroundTest, SwitchesTheFollowerOnOnlyOverWallOrRock) {
    const GroundCase& c = GetParam();
    // The block is 4 tall, so its centre lies 2 under the wanted top: a groundTop of -2.9 gives a
    // centre at -4.9.
    Block(c.tag, c.layer, {0, c.groundTop - 2}, {60, 4});
    auto& path = Hero();
    body->SetBodyType(RigidbodyType2D::Kinematic);  // held where it is: the check alone decides
    Steps(2);
    EXPECT_EQ(path.isSetAstar, c.switchesOn);
    EXPECT_EQ(follower->enabled(), c.switchesOn);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StickmanFindPathGroundTest,
    testing::Values(GroundCase{"wall", "Wall", "Map", 0, true},
                    GroundCase{"rock", "DynamicParticleRock", "Metaballs", 0, true},
                    GroundCase{"wall_within_reach", "Wall", "Map", -2.9f, true},
                    GroundCase{"pin", "Nail", "Map", 0, false},
                    GroundCase{"other_tag_on_map", "Untagged", "Map", 0, false},
                    GroundCase{"wall_on_another_layer", "Wall", "Default", 0, false},
                    GroundCase{"wall_out_of_reach", "Wall", "Map", -3.2f, false}),
    [](const testing::TestParamInfo<GroundCase>& info) { return std::string(info.param.what); });

TEST_F(StickmanFindPathTest, DoesNothingUntilTheWalkStarts) {
    Ground();
    // Good ground is there from the start, so only the missing start signal can hold the follower
    // back.
    auto& path = Hero({0, 0}, false);
    Steps(5);
    EXPECT_FALSE(path.isSetAstar);
    EXPECT_FALSE(follower->enabled());
    path.SetStart(true);
    Steps(1);
    EXPECT_TRUE(path.isSetAstar);
}

TEST_F(StickmanFindPathTest, WaitsOnAPinUntilItStandsOnGround) {
    // The pin's top is at 0, level with the feet, and the floor's top is at -10. That is beyond
    // the reach of the ground check, so the floor cannot switch the follower on while the hero
    // still rests on the pin.
    GameObject& pin = Block("Nail", "Map", {0, -0.5f}, {20, 1});
    Block("Wall", "Map", {0, -12}, {60, 4});  // the floor far below the pin
    auto& path = Hero();
    Steps(10);
    EXPECT_FALSE(path.isSetAstar);
    pin.GetComponent<BoxCollider2D>()->SetEnabled(false);  // struck: the hero drops to the floor
    Steps(150);
    EXPECT_TRUE(path.isSetAstar);
    EXPECT_TRUE(follower->enabled());
}

TEST_F(StickmanFindPathTest, FlatGroundGivesGravityFourAndARisingSlopeNone) {
    Ground();
    auto& flat = Hero();
    // Starts from a value other than 4, so that the 4 read below must have been set by the walk.
    body->SetGravityScale(1);
    Steps(2);
    EXPECT_TRUE(flat.isMap);
    EXPECT_FLOAT_EQ(body->gravityScale(), 4);
}

TEST_F(StickmanFindPathTest, RisingSlopeAheadSwitchesGravityOff) {
    // Ground rising to the right, the way the hero faces.
    Block("Wall", "Map", {0, -2}, {60, 4}, 20);
    // The turned block's top crosses x = 0 at about y = 0.13 (-2 + 2 / cos 20°), so the feet are
    // raised a little above it. The Kinematic body then neither falls nor slides, and just the
    // chosen gravity scale changes.
    auto& path = Hero({0, 0.5f});
    body->SetBodyType(RigidbodyType2D::Kinematic);
    Steps(2);
    EXPECT_TRUE(path.isSetAstar);
    EXPECT_FLOAT_EQ(body->gravityScale(), 0);

    // Turned round, the same ground falls away ahead.
    path.transform().SetLocalScale({-1, 1, 1});
    // A single step is enough, because the slope is judged again while the walk goes on and not
    // just when the follower is switched on.
    Steps(1);
    EXPECT_FLOAT_EQ(body->gravityScale(), 4);
}

TEST_F(StickmanFindPathTest, RockLeavesTheGravityAlone) {
    Ground("DynamicParticleRock", "Metaballs");
    auto& path = Hero();
    // 1.5 is neither the 4 of flat ground nor the 0 of a rising slope, so either of them being
    // applied to rock would show.
    body->SetGravityScale(1.5f);
    Steps(2);
    EXPECT_TRUE(path.isRock);
    EXPECT_FLOAT_EQ(body->gravityScale(), 1.5f);
}

TEST_F(StickmanFindPathTest, NoGroundBelowResetsTheTurn) {
    // No block is laid in this test, so the rays have nothing to hit. The Kinematic body keeps the
    // hero in the air during the step.
    auto& path = Hero({0, 20});
    path.isSetAstar = true;  // already walking
    path.transform().SetLocalEulerAngles({0, 0, 12});
    body->SetBodyType(RigidbodyType2D::Kinematic);
    Steps(1);
    EXPECT_EQ(path.transform().localEulerAngles(), (Vector3{0, 0, 0}));
    EXPECT_FALSE(path.isMap);
    EXPECT_FALSE(path.isNotObject);
}

TEST_F(StickmanFindPathTest, AStuckHeroIsPushedAtMostEveryTwoSeconds) {
    Ground();
    auto& path = Hero();
    std::vector<float> pushes;
    float previous = path.timeForce;
    for (int step = 0; step < 300; ++step) {  // 6 s standing still
        Steps(1);
        // timeForce counts down, so a rise of more than 1 marks the step in which a push wound it
        // up again. The step has already run, hence step + 1: the 16th step is logged as 16 * 0.02
        // = 0.32 s.
        if (path.timeForce > previous + 1) pushes.push_back(static_cast<float>(step + 1) * Clock::fixedDeltaTime);
        previous = path.timeForce;
    }
    // At least two pushes are needed, or the loop below would have no gap to compare.
    ASSERT_GE(pushes.size(), 2u);
    EXPECT_NEAR(pushes[0], 0.32f, 0.03f);  // the first countdown of 0.3 s, then one more step
    for (std::size_t i = 1; i < pushes.size(); ++i) EXPECT_GE(pushes[i] - pushes[i - 1], 2.0f - 1e-3f);
}

TEST_F(StickmanFindPathTest, AWalkingHeroIsNotPushed) {
    // At 10 units per second for 4 s the hero covers 40 units. The usual ground ends at x = 30, so
    // this one reaches to 200.
    Block("Wall", "Map", {0, -2}, {400, 4});
    auto& path = Hero();
    int pushes = 0;
    float previous = path.timeForce;
    for (int step = 0; step < 200; ++step) {
        // The speed is renewed before each step so that contact with the ground cannot slow the
        // hero into looking stuck. The vertical part is kept, which leaves falling to the physics.
        body->SetVelocity({10, body->velocity().y});
        Steps(1);
        if (path.timeForce > previous + 1) ++pushes;
        previous = path.timeForce;
    }
    EXPECT_EQ(pushes, 0);
}

// Two lava particles falling on the hero together.
TEST_F(StickmanFindPathTest, LavaKillsTheHeroOnceAndCountsIt) {
    Ground();
    auto& path = Hero();
    int deaths = 0;
    path.OnStickmanDie.Subscribe([&deaths] { ++deaths; });
    // The hero's head is at y = 10, and a particle of radius 0.3 at 10.4 starts 0.1 above it. Both
    // start at the same height within the hero's width, so the second contact comes at about the
    // time of the first and must not count another death.
    for (const float x : {-0.5f, 0.5f}) {
        GameObject& lava = scene().CreateObject("Lava");
        lava.SetTag("DynamicParticleLava");
        lava.SetLayer(LayerMask::NameToLayer("Metaballs"));
        lava.transform().SetPosition({x, 10.4f, 0});
        lava.AddComponent<Rigidbody2D>();
        lava.AddComponent<CircleCollider2D>().SetRadius(0.3f);
    }
    Steps(40);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(PlayerData::number_death_lava_in_life, 1);
    EXPECT_FALSE(hero->IsAlive);
    EXPECT_FALSE(path.isStartMoving);
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Static);
    EXPECT_FALSE(path.bodyCollider->enabled());
}

TEST_F(StickmanFindPathTest, ReachingThePrincessEndsTheWalk) {
    Ground();
    auto& path = Hero();
    int meetings = 0;
    path.OnStickmanMeet.Subscribe([&meetings] { ++meetings; });
    hero->IsAlive = false;  // the goal does not look at IsAlive
    GameObject& princess = scene().CreateObject("Princess(Clone)");
    // Both boxes are 3 wide. The hero's right edge is at 1.5 and hers on the left is at 1, so they
    // touch from the first step. She has no tag set here; what marks her is her name.
    princess.transform().SetPosition({2.5f, 5, 0});
    princess.AddComponent<Rigidbody2D>().SetFreezeRotation(true);
    princess.AddComponent<BoxCollider2D>().SetSize({3, 10});
    Steps(10);
    EXPECT_EQ(meetings, 1);
    EXPECT_FALSE(path.isStartMoving);
    EXPECT_FALSE(follower->enabled());
}

TEST_F(StickmanFindPathTest, FallingIntoAHoleStopsTheWalkAndDropsTheHero) {
    Ground();
    auto& path = Hero();
    // The follower must be on before the hole appears, otherwise finding it off afterwards would
    // prove nothing.
    Steps(2);
    ASSERT_TRUE(follower->enabled());
    GameObject& hole = scene().CreateObject("Hole");
    hole.SetTag("Hole");
    hole.transform().SetPosition({0, 2, 0});
    // The trigger spans x from -3 to 3 and y from 0 to 4, around the lower part of the standing
    // hero, so the contact begins without any movement. The expected gravity of 5 differs from the
    // 4 that flat ground gives.
    auto& trigger = hole.AddComponent<BoxCollider2D>();
    trigger.SetSize({6, 4});
    trigger.SetTrigger(true);
    Steps(2);
    EXPECT_FALSE(path.isStartMoving);
    EXPECT_FALSE(follower->enabled());
    EXPECT_FLOAT_EQ(body->gravityScale(), 5);
}

}  // namespace
}  // namespace velmora
