/*
 * Builds small physics worlds out of boxes, scans them into a GridGraph and checks what the graph
 * says about cells, ground heights and paths. PathWorld supplies the floor, the boxes and the
 * graph. A scan is a snapshot: a collider that is moved or switched off later changes nothing
 * until the next Scan or ScanAll, and several tests rely on that order. Points given to FindPath
 * may hang above the ground, since they are snapped down to a cell to stand in. Heights are
 * checked against the colliders' real tops and not against the rows of the grid.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/path/GridGraph.hpp"
#include "engine/physics/Physics2D.hpp"
#include "PathWorld.hpp"

using namespace velmora;
using velmora::testing::PathWorld;

namespace {

// Tells whether at least one waypoint is reached by the given kind of move; an empty path gives
// false.
bool Uses(const Path& path, PathMove move) {
    return std::any_of(path.waypoints.begin(), path.waypoints.end(), [&](const Waypoint& w) { return w.move == move; });
}

class GridGraphScan : public ::testing::Test {
protected:
    PathWorld world;
};

TEST_F(GridGraphScan, CellsUnderCollidersAreBlockedAndTheRowOnTopIsStandable) {
    world.Floor();
    world.Box("Block", {10.5f, 2}, {3, 4});  // x 9..12, y 0..4
    GridGraph& graph = world.Graph();
    graph.Scan();

    const Cell onFloor = graph.WorldToCell({-20.5f, 0.5f});
    // With one-unit cells this puts the grid's lower left corner at (-60, -15): -20.5 + 60 = 39.5
    // falls in column 39 and 0.5 + 15 = 15.5 in row 15.
    EXPECT_EQ(onFloor, (Cell{39, 15}));
    EXPECT_TRUE(graph.IsWalkable(onFloor));
    EXPECT_FALSE(graph.IsWalkable(graph.WorldToCell({-20.5f, -0.5f}))) << "inside the floor";
    EXPECT_TRUE(graph.IsStandable(onFloor));
    EXPECT_FALSE(graph.IsWalkable(graph.WorldToCell({9.5f, 3.5f}))) << "inside the block";
    EXPECT_TRUE(graph.IsWalkable(graph.WorldToCell({8.5f, 3.5f}))) << "beside the block";
    EXPECT_TRUE(graph.IsWalkable(graph.WorldToCell({10.5f, 4.5f}))) << "above the block";
    EXPECT_TRUE(graph.IsStandable(graph.WorldToCell({10.5f, 4.5f}))) << "on the block";
    // Walkable and standable differ here: a cell in mid-air is free to pass through but has no
    // ground to hold the feet.
    EXPECT_FALSE(graph.IsStandable(graph.WorldToCell({10.5f, 20.5f}))) << "in mid-air";

    // The feet are at the middle of the cell in x but on the ground in y, so the height is 0 and
    // not the cell centre's 0.5.
    const Vector2 feet = graph.FeetPosition(onFloor);
    EXPECT_FLOAT_EQ(feet.x, -20.5f);
    EXPECT_FLOAT_EQ(feet.y, 0);
}

TEST_F(GridGraphScan, TriggersAndOtherLayersDoNotBlock) {
    world.Floor();
    world.Box("Wall", {0, 10}, {2, 20}).SetTrigger(true);
    world.Box("Hero", {5, 5}, {3, 10}, velmora::testing::kStickmanLayer);
    GridGraph& graph = world.Graph();
    graph.Scan();
    EXPECT_TRUE(graph.IsWalkable(graph.WorldToCell({0.5f, 5.5f})));
    EXPECT_TRUE(graph.IsWalkable(graph.WorldToCell({5.5f, 5.5f})));
    // The straight way leads through both boxes, x -1..1 and 3.5..6.5. If either one counted as
    // solid, its height of 20 or 10 would shut the path off.
    EXPECT_FALSE(graph.FindPath(Vector2{-20, 0}, Vector2{20, 0}).empty());
}

TEST_F(GridGraphScan, AWallInTheWayThenAPinSlidOutOfItAndRescanned) {
    world.Floor();
    BoxCollider2D& pin = world.Box("Nail", {0, 15}, {2, 30});
    GridGraph& graph = world.Graph();
    graph.Scan();
    EXPECT_TRUE(graph.FindPath(Vector2{-20, 5}, Vector2{20, 5}).empty()) << "the pin is in the way";

    // The pin slides up out of the way; its transform moved but no physics step ran yet.
    pin.transform().SetPosition({0, 60, 0});
    // The graph still answers from the first scan, so moving the collider alone does not open the
    // way.
    EXPECT_TRUE(graph.FindPath(Vector2{-20, 5}, Vector2{20, 5}).empty()) << "not rescanned yet";
    // Must pick up the pin's new place, y 45..75, straight from its transform, since no physics
    // step has carried the move over to the physics world.
    GridGraph::ScanAll();
    const Path path = graph.FindPath(Vector2{-20, 5}, Vector2{20, 5});
    ASSERT_FALSE(path.empty());
    EXPECT_FALSE(Uses(path, PathMove::Jump));
    // The goal x of 20 falls in the cell from 20 to 21, whose middle is 20.5, and the goal height
    // of 5 is snapped down to the floor at 0.
    EXPECT_FLOAT_EQ(path.back().position.x, 20.5f);
    EXPECT_FLOAT_EQ(path.back().position.y, 0);
}

TEST_F(GridGraphScan, ADisabledPinColliderStopsBlockingAfterARescan) {
    world.Floor();
    BoxCollider2D& pin = world.Box("Nail", {0, 15}, {2, 30});
    GridGraph& graph = world.Graph();
    graph.Scan();
    ASSERT_TRUE(graph.FindPath(Vector2{-20, 5}, Vector2{20, 5}).empty());
    // The collider stays where it is and is only switched off, so the rescan has to leave out
    // disabled colliders, not just moved ones.
    pin.SetEnabled(false);
    graph.Scan();
    EXPECT_FALSE(graph.FindPath(Vector2{-20, 5}, Vector2{20, 5}).empty());
}

TEST_F(GridGraphScan, AGapIsJumpedAndALedgeDroppedFrom) {
    // Left ground, a 3-unit gap, right ground 2 higher, then a drop of 12 to a low floor.
    world.Box("Left", {-30, -5}, {60, 10});       // top y 0, x -60..0
    world.Box("Right", {9.5f, -4}, {13, 12});     // top y 2, x 3..16
    world.Box("Low", {38, -17}, {44, 10});        // top y -12, x 16..60
    GridGraph& graph = world.Graph();
    graph.Scan();

    const Path across = graph.FindPath(Vector2{-20, 5}, Vector2{10, 5});
    ASSERT_FALSE(across.empty());
    // The gap runs from x 0 to 3 and the far side is 2 higher, so one jump has to cover both the
    // width and the rise.
    EXPECT_TRUE(Uses(across, PathMove::Jump));
    EXPECT_FLOAT_EQ(across.back().position.y, 2);

    // From the top of Right at 2 to the top of Low at -12 the way down is 14 units, and x 16 is
    // where the two boxes meet.
    const Path down = graph.FindPath(Vector2{10, 3}, Vector2{40, -10});
    ASSERT_FALSE(down.empty());
    EXPECT_TRUE(Uses(down, PathMove::Drop));
    EXPECT_FLOAT_EQ(down.back().position.y, -12);
    EXPECT_TRUE(graph.FindPath(Vector2{40, -10}, Vector2{10, 3}).empty()) << "too high to climb back";
}

// A rise is judged by where the two grounds really are, not by the rows their tops fall in:
// a lip above the allowance is hopped (never walked into), and a rise the hop cannot clear
// has no path even when the rows alone would allow it.
struct StepUp {
    const char* name;
    // The world height of the floor's top, then how far the step's top lies above it. Both matter,
    // because together they decide which rows the two tops fall in.
    float floor, rise;
    bool path;
    // GoogleTest calls this to show the case in failure messages; without it the struct would be
    // printed as raw bytes.
    friend void PrintTo(const StepUp& row, std::ostream* out) { *out << row.name; }
};
class StepUpScan : public GridGraphScan, public ::testing::WithParamInterface<StepUp> {};

TEST_P(StepUpScan, IsJudgedByItsRealRise) {
    const StepUp& row = GetParam();
    // The box is 10 high, so its centre lies 5 below the wanted top: a floor of 0.3 puts it at
    // -4.7.
    world.Box("Floor", {0, row.floor - 5}, {120, 10});
    const float top = row.floor + row.rise;
    world.Box("Step", {30, top - 5}, {30, 10});  // x 15..45
    GridGraph& graph = world.Graph();
    graph.Scan();
    const Path path = graph.FindPath(Vector2{-20, row.floor + 0.01f}, Vector2{30, top + 5});
    ASSERT_EQ(!path.empty(), row.path);
    // The checks below read the first and last waypoint, which an empty path does not have.
    if (!row.path) return;
    EXPECT_NEAR(path.waypoints.front().position.y, row.floor, 1e-3f) << "the path starts on the real floor";
    EXPECT_NEAR(path.back().position.y, top, 1e-3f) << "and ends on the step's real top";
    const bool hops = std::any_of(path.waypoints.begin(), path.waypoints.end(), [](const Waypoint& w) { return w.needsJump(); });
    // The limit is read from the graph and not written out, so the expectation follows when maxLip
    // changes.
    EXPECT_EQ(hops, row.rise > graph.movement.maxLip);
}

INSTANTIATE_TEST_SUITE_P(GridGraphScan, StepUpScan,
                         ::testing::Values(StepUp{"Level", 0, 0, true}, StepUp{"LipWithinTheAllowance", 0.3f, 0.01f, true},
                                           StepUp{"Lip0_05", 0, 0.05f, true}, StepUp{"Rise0_3WithinOneRow", 0.3f, 0.3f, true},
                                           StepUp{"Rise0_5", 0, 0.5f, true}, StepUp{"Rise1", 0, 1, true},
                                           StepUp{"Rise2", 0, 2, true}, StepUp{"Rise4", 0, 4, true},
                                           StepUp{"Rise4_5", 0, 4.5f, false}, StepUp{"Rise4_87OverFourRows", 0.03f, 4.87f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridGraphScan, SnapsAPointToTheGroundBelowIt) {
    world.Floor();
    world.Box("Shelf", {20, 10}, {10, 1});  // top y 10.5, x 15..25
    GridGraph& graph = world.Graph();
    graph.Scan();
    const auto onShelf = graph.SnapToStandable({20.2f, 15.0f});  // the centre of someone on the shelf
    ASSERT_TRUE(onShelf.has_value());
    EXPECT_EQ(*onShelf, graph.WorldToCell({20.2f, 11.5f})) << "the shelf's top cell is blocked: the feet stand in the row above";
    EXPECT_NEAR(graph.FeetPosition(*onShelf).y, 10.5f, 1e-4f) << "but on the shelf's real top";
    // With one-unit cells all three heights fall in the row from 10 to 11, which the shelf blocks.
    // Snapping still has to choose the row above it and not look for ground below the shelf.
    for (float feet : {10.49f, 10.5f, 10.52f}) {  // resting on the shelf, a hair into it or above
        const auto resting = graph.SnapToStandable({20.2f, feet});
        ASSERT_TRUE(resting.has_value()) << feet;
        EXPECT_EQ(*resting, *onShelf) << feet;
    }
    const auto onFloor = graph.SnapToStandable({-10.5f, 0.02f});  // feet resting on the floor
    ASSERT_TRUE(onFloor.has_value());
    EXPECT_FLOAT_EQ(graph.FeetPosition(*onFloor).y, 0);
    EXPECT_FALSE(graph.SnapToStandable({-100, 5}).has_value()) << "outside the graph";
}

TEST_F(GridGraphScan, ActiveIsTheFirstEnabledGraph) {
    GridGraph& first = world.Graph();
    GridGraph& second = world.Graph();
    // Both graphs are enabled, so the one made first wins. Below, the first drops out through its
    // own enabled flag and the second through its inactive object, after which no graph is active.
    EXPECT_EQ(GridGraph::active(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(GridGraph::active(), &second);
    second.gameObject().SetActive(false);
    EXPECT_EQ(GridGraph::active(), nullptr);
}

TEST_F(GridGraphScan, BadSettingsAreReportedAndLeaveAnEmptyGraph) {
    GridGraph& graph = world.Graph();
    graph.cellSize = 0;
    graph.Scan();
    // A scan with a bad setting still counts as done, but it leaves a grid of width 0 on which a
    // path query answers with an empty path.
    EXPECT_TRUE(graph.scanned());
    EXPECT_EQ(graph.grid().width(), 0);
    // The message has to name both the setting at fault and 'Path', so that the reader of the log
    // can find the graph.
    EXPECT_NE(Log::LastLine().find("cellSize"), std::string::npos) << Log::LastLine();
    EXPECT_NE(Log::LastLine().find("'Path'"), std::string::npos) << Log::LastLine();
    EXPECT_TRUE(graph.FindPath(Vector2{0, 0}, Vector2{5, 0}).empty());
}

}  // namespace
