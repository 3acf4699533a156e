// The sliding and rotating pins, struck by hand: their sequences run on a stand-in for
// the arrow, as an arrow that strikes them does.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Core.hpp"
#include "engine/path/GridGraph.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/Layers.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/tween/TweenPosition.hpp"
#include "engine/tween/TweenRotation.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "game/mechanics/Nail.hpp"
#include "game/mechanics/NailRotate.hpp"
#include "game/templates/ShootingTemplates.hpp"

using namespace velmora;

namespace {

// Has no behaviour of its own; it only gives the pins' sequences an object to run on, and they end
// when that object is destroyed.
struct Runner : Component {};

// Builds pins from their prefabs in an engine with physics and tweens, and strikes them by
// starting their sequence on the runner. A pin's sequence therefore lives and dies with the
// runner, not with the pin.
class NailFixture : public ::testing::Test {
protected:
    NailFixture() {
        engine.AddSystem<PhysicsSystem>();
        engine.AddSystem<TweenSystem>();
        runner = &scene().CreateObject("arrow").AddComponent<Runner>();
    }

    Scene& scene() { return engine.scenes().GetActiveScene(); }

    // Makes a pin that slides from x = 0 to x = 10 in half a second, and counts its ready events
    // in readyCalls. The slide is shorter than the 1.2 s wait that ends the sequence, so tests can
    // look at the time between the two.
    Nail& MakeNail(bool moveBack, bool notSetAstar = false) {
        PinSettings pin;
        pin.start = {0, 0, 0};
        pin.target = {10, 0, 0};
        pin.moveBack = moveBack;
        pin.notSetAstar = notSetAstar;
        pin.duration = 0.5f;
        pin.length = 6;
        pin.thickness = 1;
        // The member keeps the prefab alive for the rest of the test; building another pin
        // replaces it.
        prefab = MakeNailPrefab(pin);
        GameObject* object = Instantiate(prefab.get(), pin.start);
        Nail* nail = object->GetComponent<Nail>();
        nail->OnReadyFindPath.Subscribe([this] { ++readyCalls; });
        return *nail;
    }

    // Here start and target are angles, a quarter turn about z, and the place of the pin comes
    // from position instead.
    NailRotate& MakeNailRotate(bool rotateBack) {
        PinSettings pin;
        pin.position = {0, 0, 0};
        pin.start = {0, 0, 0};
        pin.target = {0, 0, 90};
        pin.moveBack = rotateBack;
        pin.duration = 0.4f;
        prefab = MakeNailRotatePrefab(pin);
        return *Instantiate(prefab.get())->GetComponent<NailRotate>();
    }

    void Hit(Nail& nail) { runner->StartSequence(nail.MoveWhenCollider()); }
    void Hit(NailRotate& nail) { runner->StartSequence(nail.RotateWhenCollider()); }
    void RunSeconds(float seconds) {
        // Rounds up to whole frames, so at least the asked time passes: 1.15 s runs 69 frames.
        for (int i = 0; i < static_cast<int>(std::ceil(seconds * 60)); ++i) engine.Step();
    }

    Engine engine;
    Runner* runner = nullptr;
    std::shared_ptr<const Prefab> prefab;
    int readyCalls = 0;
};

using NailTest = NailFixture;
using NailRotateTest = NailFixture;

TEST_F(NailTest, TheTemplateMakesAPinThatArrowsRecognise) {
    Nail& nail = MakeNail(false);
    EXPECT_EQ(nail.gameObject().tag(), "Nail");
    // NailGraphTest masks its obstacles with this same layer, so the two numbers must agree.
    EXPECT_EQ(nail.gameObject().layer(), 8);
    ASSERT_TRUE(nail.boxCollider);
    EXPECT_TRUE(nail.boxCollider->enabled());
    ASSERT_TRUE(nail.tween);
    EXPECT_FALSE(nail.tween->enabled()) << "a pin at rest does not slide";
    EXPECT_EQ(nail.state, Nail::State::StartToTarget);
    engine.Step();
    EXPECT_EQ(nail.transform().position(), (Vector3{0, 0, 0}));
}

TEST_F(NailTest, AOneWayPinCountsAsMovedFromTheFrameOfTheHitAndSlidesOnce) {
    Nail& nail = MakeNail(false);
    engine.Step();
    Hit(nail);
    // These checks run before any frame is stepped, so MoveWhenCollider has to do all of this
    // ahead of its first wait.
    EXPECT_TRUE(nail.GetFlagMove()) << "from the very frame of the hit";
    EXPECT_TRUE(nail.isMoving);
    EXPECT_FALSE(nail.boxCollider->enabled()) << "what it held is let go at once";
    EXPECT_EQ(readyCalls, 1);

    // Half of the 0.5 s slide. The wide bounds only ask that the pin is under way, whatever the
    // easing.
    RunSeconds(0.25f);
    const float halfway = nail.transform().position().x;
    EXPECT_GT(halfway, 0.5f) << "the slide is visible";
    EXPECT_LT(halfway, 9.5f);
    Hit(nail);  // a second arrow while it slides
    EXPECT_EQ(readyCalls, 1);

    // Together with the 0.25 s above this makes 1.25 s since the hit, just past the 1.2 s wait.
    RunSeconds(1.0f);
    EXPECT_FALSE(nail.isMoving);
    EXPECT_FALSE(nail.tween->enabled());
    EXPECT_NEAR(nail.transform().position().x, 10, 1e-3f);

    Hit(nail);  // and one after it has gone
    RunSeconds(1.3f);
    EXPECT_EQ(readyCalls, 1);
    EXPECT_TRUE(nail.GetFlagMove());
    EXPECT_NEAR(nail.transform().position().x, 10, 1e-3f);
}

TEST_F(NailTest, TheSlideEndsAfterOnePointTwoSeconds) {
    Nail& nail = MakeNail(false);
    engine.Step();
    Hit(nail);
    // 69 frames is 3 short of the 72 in 1.2 s, and the 0.1 s below adds 6 more, so the end is
    // pinned to between 1.15 and 1.25 s.
    RunSeconds(1.15f);
    EXPECT_TRUE(nail.isMoving) << "the tween is over, the wait is not";
    RunSeconds(0.1f);
    EXPECT_FALSE(nail.isMoving);
}

TEST_F(NailTest, ABackAndForthPinStruckTwiceEndsWhereItStarted) {
    Nail& nail = MakeNail(true);
    engine.Step();
    Hit(nail);
    // The state names the direction of the next slide, so it flips at the hit while the pin is
    // still on its way to the target.
    EXPECT_EQ(nail.state, Nail::State::TargetToStart);
    // Longer than the 1.2 s wait, so the pin accepts the second hit; an earlier one would be
    // ignored.
    RunSeconds(1.3f);
    EXPECT_NEAR(nail.transform().position().x, 10, 1e-3f);
    Hit(nail);
    EXPECT_EQ(nail.state, Nail::State::StartToTarget);
    RunSeconds(1.3f);
    EXPECT_NEAR(nail.transform().position().x, 0, 1e-3f);
    EXPECT_FALSE(nail.GetFlagMove()) << "a back-and-forth pin never counts as moved";
    EXPECT_EQ(readyCalls, 2);
}

TEST_F(NailTest, ABackAndForthPinStruckWhileSlidingKeepsGoing) {
    Nail& nail = MakeNail(true);
    engine.Step();
    Hit(nail);
    RunSeconds(0.2f);
    Hit(nail);
    EXPECT_EQ(nail.state, Nail::State::TargetToStart) << "the hit while sliding does not flip the direction";
    // 1.3 s after the first hit. Had the second hit counted, readyCalls would be 2.
    RunSeconds(1.1f);
    EXPECT_NEAR(nail.transform().position().x, 10, 1e-3f);
    EXPECT_EQ(readyCalls, 1);
}

// A graph over the pin: its cells are blocked until the slide's end rescans them.
class NailGraphTest : public NailFixture {
protected:
    // Covers x from -20 to 20 and y from -10 to 10, so both ends of the slide lie inside the grid.
    // Only layer 8, the pin's, blocks cells.
    GridGraph& MakeGraph() {
        GameObject& object = scene().CreateObject("A*");
        auto& graph = object.AddComponent<GridGraph>();
        graph.center = {0, 0};
        graph.cellSize = 1;
        graph.width = 40;
        graph.height = 20;
        graph.obstacleMask = LayerBit(8);
        return graph;
    }
};

TEST_F(NailGraphTest, TheSlideRescansThePathGraphWhenItEnds) {
    GridGraph& graph = MakeGraph();
    Nail& nail = MakeNail(false);
    nail.pathGraph = &graph;  // as the level that builds the pin hands it over
    // The pin has to exist before this step, so that the first scan finds it and blocks the cells
    // beneath it.
    engine.Step();
    ASSERT_TRUE(graph.scanned());
    // This point lies under the pin at x = 0 and is clear of it at x = 10, so a new scan turns the
    // cell walkable.
    const Cell underPin = graph.WorldToCell({-2.5f, 0});
    ASSERT_FALSE(graph.IsWalkable(underPin));
    Hit(nail);
    // 1.1 s is still inside the 1.2 s wait. The collider went off at the hit, but the graph keeps
    // its old cells until it scans again.
    RunSeconds(1.1f);
    EXPECT_FALSE(graph.IsWalkable(underPin)) << "no rescan before the wait is over";
    RunSeconds(0.2f);
    EXPECT_TRUE(graph.IsWalkable(underPin));
}

TEST_F(NailGraphTest, APinThatHasNothingToDoWithThePathNeverRescans) {
    GridGraph& graph = MakeGraph();
    Nail& nail = MakeNail(false, /*notSetAstar=*/true);
    engine.Step();
    const Cell underPin = graph.WorldToCell({-2.5f, 0});
    ASSERT_FALSE(graph.IsWalkable(underPin));
    EXPECT_FALSE(nail.pathGraph);
    Hit(nail);
    RunSeconds(1.5f);
    EXPECT_FALSE(nail.isMoving);
    // The pin has left and its collider is off, so a rescan would have freed this cell; that it is
    // still blocked shows none took place.
    EXPECT_FALSE(graph.IsWalkable(underPin)) << "the graph was left as it was";
}

TEST_F(NailGraphTest, TheEndStepIsLostWithTheArrowThatRanIt) {
    GridGraph& graph = MakeGraph();
    Nail& nail = MakeNail(false);
    engine.Step();
    const Cell underPin = graph.WorldToCell({-2.5f, 0});
    Hit(nail);
    RunSeconds(0.5f);
    // The runner goes 0.5 s into the sequence, before the wait is over. Clearing isMoving is part
    // of the sequence's end, so the flag stays set however long the engine runs on.
    Destroy(&runner->gameObject());
    RunSeconds(1.0f);
    EXPECT_TRUE(nail.isMoving);
    EXPECT_FALSE(graph.IsWalkable(underPin));
}

TEST_F(NailRotateTest, AOneWayRotatingPinSwingsOnceAndKeepsItsCollider) {
    NailRotate& pin = MakeNailRotate(false);
    engine.Step();
    Hit(pin);
    EXPECT_TRUE(pin.isRotating);
    EXPECT_FALSE(pin.isRotated) << "it counts as rotated only after its wait";
    // Half of the 0.4 s swing, with wide bounds so that the easing does not matter.
    RunSeconds(0.2f);
    const float halfway = pin.transform().eulerAngles().z;
    EXPECT_GT(halfway, 5);
    EXPECT_LT(halfway, 85);
    // Now 0.7 s after the hit: the swing is over but the wait is not, so the next hit must change
    // nothing.
    RunSeconds(0.5f);
    Hit(pin);  // during the wait: nothing
    EXPECT_NEAR(pin.transform().eulerAngles().z, 90, 1e-3f);
    // Brings the total to 1.05 s, by which time the wait has ended. Unlike the sliding pin, this
    // one sets its done flag only here and keeps its collider on.
    RunSeconds(0.35f);
    EXPECT_FALSE(pin.isRotating);
    EXPECT_TRUE(pin.isRotated);
    EXPECT_TRUE(pin.GetComponent<BoxCollider2D>()->enabled());
    EXPECT_FALSE(pin.tween->enabled());

    Hit(pin);  // after the swing: nothing either
    // Read without stepping a frame, since an accepted hit sets isRotating at once, as the first
    // one did.
    EXPECT_FALSE(pin.isRotating);
    RunSeconds(0.5f);
    EXPECT_NEAR(pin.transform().eulerAngles().z, 90, 1e-3f);
}

TEST_F(NailRotateTest, ABackAndForthRotatingPinSwingsBack) {
    NailRotate& pin = MakeNailRotate(true);
    engine.Step();
    Hit(pin);
    EXPECT_EQ(pin.state, NailRotate::State::TargetToStart);
    // 1.1 s covers both swing and wait, so the next hit is accepted and turns the pin back from 90
    // to 0.
    RunSeconds(1.1f);
    EXPECT_NEAR(pin.transform().eulerAngles().z, 90, 1e-3f);
    Hit(pin);
    RunSeconds(1.1f);
    EXPECT_NEAR(pin.transform().eulerAngles().z, 0, 1e-3f);
    EXPECT_EQ(pin.state, NailRotate::State::StartToTarget);
    // Only a one-way pin ends up marked as rotated; this one can be struck again and again.
    EXPECT_FALSE(pin.isRotated);
}

}  // namespace
