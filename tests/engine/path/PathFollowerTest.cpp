/*
 * Walks a hero over small physics levels and checks where it stops, how fast it moves and when it
 * stays put. A test gives the target to the setter, or straight to the follower, and steps the
 * engine; the follower searches the graph again every half second and drives the hero's rigid
 * body. The graph knows the level as it was at its last scan, so tests that change the boxes scan
 * again before they expect a new route.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PathWorld.hpp"
#include "engine/path/DestinationSetter.hpp"
#include "engine/path/PathFollower.hpp"

using namespace velmora;
using velmora::testing::PathWorld;

namespace {

// A hero-sized walker (3 x 10, centre 5 above its feet) on a flat floor, and a target.
class PathFollowerWalk : public ::testing::Test {
protected:
    void SetUp() override {
        world.Floor();
        graph = &world.Graph();
        graph->Scan();
        target = &world.scene().CreateObject("Princess").transform();
        target->SetPosition({15, 5, 0});

        GameObject& hero = world.scene().CreateObject("Stickman");
        hero.SetLayer(velmora::testing::kStickmanLayer);
        hero.transform().SetPosition({-15, 5, 0});
        body = &hero.AddComponent<Rigidbody2D>();
        body->SetFreezeRotation(true);
        body->SetGravityScale(4);
        hero.AddComponent<BoxCollider2D>().SetSize({3, 10});
        setter = &hero.AddComponent<DestinationSetter>();
        follower = &hero.AddComponent<PathFollower>();
        follower->speed = 10;
        follower->endReachedDistance = 1.5f;
        follower->repathRate = 0.5f;
    }

    float HeroX() const { return body->transform().position().x; }

    // Steps until the follower reports the end, or `seconds` run out.
    bool WalkFor(float seconds) {
        // Counts 60 steps to the second, so WalkFor(8) gives up after 480. The end is tested after
        // a step, so a follower that already stands at its target returns true on the first one.
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            world.engine.Step();
            if (follower->reachedEndOfPath()) return true;
        }
        return false;
    }

    PathWorld world;
    GridGraph* graph = nullptr;
    Transform* target = nullptr;
    Rigidbody2D* body = nullptr;
    DestinationSetter* setter = nullptr;
    PathFollower* follower = nullptr;
};

TEST_F(PathFollowerWalk, ReachesATarget30UnitsAwayAndStopsWithinItsEndDistance) {
    setter->target = target;
    // 30 units at speed 10 take about 3 seconds, so 8 leave room for starting and searching.
    ASSERT_TRUE(WalkFor(8)) << "hero at x " << HeroX();
    EXPECT_TRUE(follower->hasPath());
    EXPECT_LE(std::abs(HeroX() - 15), follower->endReachedDistance + 0.1f);
    EXPECT_FLOAT_EQ(body->velocity().x, 0);

    // It stays where it stopped.
    const float stoppedAt = HeroX();
    world.engine.RunFrames(60);
    EXPECT_NEAR(HeroX(), stoppedAt, 0.05f);
    EXPECT_TRUE(follower->reachedEndOfPath());
    EXPECT_NEAR(body->transform().position().y, 5, 0.1f) << "walked on the floor all along";
}

TEST_F(PathFollowerWalk, ASmallEndDistanceIsMetOnTheTargetsOwnX) {
    follower->endReachedDistance = 0.25f;
    // Cells are 1 wide from x -60, so their middles lie on halves. The nearest one, 15.5, is 0.3
    // from this target and outside the end distance of 0.25, so stopping on a cell's middle would
    // not do.
    target->SetPosition({15.2f, 5, 0});  // not on a cell's middle
    setter->target = target;
    ASSERT_TRUE(WalkFor(8)) << "hero at x " << HeroX();
    EXPECT_LE(std::abs(HeroX() - 15.2f), 0.25f + 0.05f);
}

TEST_F(PathFollowerWalk, WalksAtItsSpeedTowardTheNextWaypoint) {
    setter->target = target;
    world.engine.RunFrames(30);  // half a second
    EXPECT_NEAR(body->velocity().x, follower->speed, 0.5f) << "less what the floor's friction takes in a step";
    EXPECT_GT(HeroX(), -15 + 2);
    // Half a second at speed 10 covers about 5 of the 30 units, which leaves roughly 25. The
    // bounds of 20 and 30 allow for the start and for where the path ends.
    EXPECT_LT(follower->remainingDistance(), 30);
    EXPECT_GT(follower->remainingDistance(), 20);
}

TEST_F(PathFollowerWalk, ADisabledFollowerMovesNothing) {
    setter->target = target;
    follower->SetEnabled(false);
    world.engine.RunFrames(120);
    EXPECT_NEAR(HeroX(), -15, 0.01f);
    EXPECT_FLOAT_EQ(body->velocity().x, 0);
    EXPECT_FALSE(follower->hasPath());
}

TEST_F(PathFollowerWalk, WithoutATargetItMovesNothing) {
    // Someone else's push, in the air where nothing slows it, is left alone.
    body->SetGravityScale(0);
    // With its centre at y 20 the 10-tall hero has its feet at 15, clear of the floor, so a change
    // in velocity could come only from the follower.
    body->SetPosition({-15, 20});
    body->SetVelocity({3, 0});
    world.engine.RunFrames(6);
    EXPECT_FLOAT_EQ(body->velocity().x, 3);
    EXPECT_FALSE(follower->hasPath());
    EXPECT_FALSE(follower->reachedEndOfPath());
    EXPECT_EQ(follower->remainingDistance(), std::numeric_limits<float>::infinity());
}

TEST_F(PathFollowerWalk, FollowsATargetThatMovesOn) {
    setter->target = target;
    ASSERT_TRUE(WalkFor(8));
    target->SetPosition({-25, 5, 0});
    // 40 frames are about 0.67 seconds, longer than the repath interval of 0.5, so a search must
    // fall within them and leave a few frames for turning.
    world.engine.RunFrames(40);  // the next search, at most half a second later, turns it round
    // Must be false before the next WalkFor, which would otherwise take the old arrival for the
    // new one and return at once.
    EXPECT_FALSE(follower->reachedEndOfPath());
    EXPECT_LT(body->velocity().x, 0);
    ASSERT_TRUE(WalkFor(8));
    EXPECT_LE(std::abs(HeroX() + 25), follower->endReachedDistance + 0.1f);
}

TEST_F(PathFollowerWalk, DisablingMidWalkStopsAtOnce) {
    setter->target = target;
    world.engine.RunFrames(30);
    ASSERT_GT(body->velocity().x, 0);
    follower->SetEnabled(false);
    // Read without a step in between: the velocity has to be cleared by the disabling itself, not
    // by a later update.
    EXPECT_FLOAT_EQ(body->velocity().x, 0);
    const float stoppedAt = HeroX();
    world.engine.RunFrames(30);
    EXPECT_NEAR(HeroX(), stoppedAt, 0.05f);
}

TEST_F(PathFollowerWalk, ATargetSetDirectlyWorksWithoutTheSetter) {
    follower->target = target;
    EXPECT_TRUE(WalkFor(8));
    EXPECT_LE(std::abs(HeroX() - 15), follower->endReachedDistance + 0.1f);
}

TEST_F(PathFollowerWalk, NoPathMeansStandingStillUntilTheWayOpens) {
    // Spans x -1..1 and y 0..30, far above the graph's jump rise of 4, so it can be neither
    // stepped on nor hopped over.
    BoxCollider2D& pin = world.Box("Nail", {0, 15}, {2, 30});
    graph->Scan();
    setter->target = target;
    // One second covers two repath intervals, so the hero stands still through repeated failed
    // searches and not just before the first.
    world.engine.RunFrames(60);
    EXPECT_FALSE(follower->hasPath());
    EXPECT_NEAR(HeroX(), -15, 0.01f);

    // The pin has to go before the scan, or its cells would be recorded as blocked again.
    pin.SetEnabled(false);
    GridGraph::ScanAll();
    EXPECT_TRUE(WalkFor(8)) << "the next search finds the opened way; hero at x " << HeroX();
}

TEST_F(PathFollowerWalk, HopsUpAStepTooHighToWalk) {
    // A top of 2 is above the graph's step limit of 1 but below its jump rise of 4, so only a jump
    // gets the hero up. Standing there puts its centre at 2 + 5 = 7.
    world.Box("Step", {30, 1}, {30, 2});  // x 15..45, top y 2
    graph->Scan();
    target->SetPosition({25, 7, 0});
    setter->target = target;
    ASSERT_TRUE(WalkFor(10)) << "hero at " << HeroX() << ", " << body->transform().position().y;
    EXPECT_NEAR(body->transform().position().y, 7, 0.1f) << "standing on the step";
}

TEST_F(PathFollowerWalk, JumpsAGap) {
    // The floor gives way to two halves with a 4-unit gap at x -2..2 between them.
    for (GameObject* object : world.scene().GetRootGameObjects()) {
        if (object->name() == "Floor") object->SetActive(false);
    }
    // The halves span x -60..-2 and 2..60 with their tops at y 0. The gap is wider than the 3-wide
    // hero, which could drop into it; a final centre height of 5 shows that it stands on the floor
    // again.
    world.Box("FloorLeft", {-31, -5}, {58, 10});
    world.Box("FloorRight", {31, -5}, {58, 10});
    graph->Scan();
    setter->target = target;
    ASSERT_TRUE(WalkFor(10)) << "hero at " << HeroX() << ", " << body->transform().position().y;
    EXPECT_NEAR(body->transform().position().y, 5, 0.1f) << "landed on the far side";
}

}  // namespace
