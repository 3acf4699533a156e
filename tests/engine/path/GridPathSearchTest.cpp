/*
 * Tests the walking grid and the path search on maps drawn as text, with no physics or scene. Draw
 * turns a drawing into a NavigationGrid and finds the S and G cells, SmallBody gives the movement
 * limits used for most maps, and GridPathSearch looks for a way between the two. The large table
 * pairs drawings with moves a path must or must not contain; many sit right at a limit or just
 * past it. Later tests cover standing room, wide bodies, edits to the grid, costs, repeatable
 * results and the merging of walks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/path/GridPathSearch.hpp"
#include "engine/path/NavigationGrid.hpp"

using namespace velmora;

namespace {

// A map drawn top row first: '#' blocked, '.' free, 'S' and 'G' the feet of start and goal.
struct DrawnGrid {
    NavigationGrid grid;
    // Stays at (-1, -1), outside the grid, if the drawing has no S; the same goes for the goal and
    // G.
    Cell start{-1, -1};
    Cell goal{-1, -1};
};

DrawnGrid Draw(const std::vector<std::string>& rows, MovementRules rules) {
    DrawnGrid drawn;
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows.front().size());
    drawn.grid = NavigationGrid(width, height, rules);
    // Drawings list the top row first while y counts up from the bottom, so the row index is
    // turned round: with four rows, y 0 reads rows[3]. Only '#' blocks, which leaves the S and G
    // cells free. The rows must all be as long as the first, whose length sets the width.
    drawn.grid.Fill([&](Cell c) { return rows[height - 1 - c.y][c.x] == '#'; });
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const char mark = rows[height - 1 - y][x];
            if (mark == 'S') drawn.start = {x, y};
            if (mark == 'G') drawn.goal = {x, y};
        }
    }
    return drawn;
}

// A small body: two cells tall, one wide; steps 1, jumps a gap of 2 or up 2, drops 4.
MovementRules SmallBody() {
    // Limits not set below keep the defaults of MovementRules.
    MovementRules rules;
    rules.clearanceHeight = 2;
    rules.clearanceWidth = 1;
    rules.maxStepUp = 1;
    rules.maxDrop = 4;
    rules.maxJumpGap = 2;
    rules.maxJumpRise = 2;
    return rules;
}

// The counterpart of a move check on raw search steps: true if at least one step uses the move,
// false for an empty path.
bool Uses(const std::vector<PathStep>& steps, PathMove move) {
    return std::any_of(steps.begin(), steps.end(), [&](const PathStep& s) { return s.move == move; });
}

struct ReachCase {
    const char* name;
    std::vector<std::string> rows;
    bool reachable;
    std::vector<PathMove> uses;      // moves the path must contain
    // Has a default, so cases that forbid nothing can leave it out.
    std::vector<PathMove> avoids{};  // moves it must not
};

class Reachability : public ::testing::TestWithParam<ReachCase> {};

TEST_P(Reachability, MatchesTheDrawing) {
    const ReachCase& c = GetParam();
    const DrawnGrid drawn = Draw(c.rows, SmallBody());
    // Both ends are checked first. Otherwise a badly drawn map would give an empty path and pass
    // as a case that is meant to be unreachable.
    ASSERT_TRUE(drawn.grid.IsStandable(drawn.start)) << "start is not standable";
    ASSERT_TRUE(drawn.grid.IsStandable(drawn.goal)) << "goal is not standable";
    GridPathSearch search;
    const std::vector<PathStep> steps = search.Find(drawn.grid, drawn.start, drawn.goal);
    // An empty list is the search's way of saying that there is no path.
    ASSERT_EQ(!steps.empty(), c.reachable);
    if (steps.empty()) return;
    EXPECT_EQ(steps.front().cell, drawn.start);
    EXPECT_EQ(steps.front().move, PathMove::Start);
    EXPECT_EQ(steps.back().cell, drawn.goal);
    for (PathMove m : c.uses) EXPECT_TRUE(Uses(steps, m)) << "expected a " << ToString(m);
    for (PathMove m : c.avoids) EXPECT_FALSE(Uses(steps, m)) << "unexpected " << ToString(m);
    // Starts at 1 because step 0 is the start cell, which was checked above.
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_TRUE(drawn.grid.IsStandable(steps[i].cell));
}

// GapToJump is 2 columns wide, the limit, and GapTooWide is 3. LedgeToDropFrom falls from row 5 to
// row 1, exactly 4, while DropDeeperThanAllowed falls 6. In RiseToJump the gap of 3 is too wide to
// cross, so the way steps down into the pit and jumps up 2, from row 1 to row 3. WallTooHighToJump
// would need a rise of 3. In PitWalkedAroundByJumpNotDroppedInto the drop of 3 is allowed, but
// climbing out again is not, so only the jump across leads on.
const ReachCase kCases[] = {
    {"FlatFloor",
     {"..........",
      "..........",
      ".S......G.",
      "##########"},
     true, {PathMove::Walk}, {PathMove::Jump, PathMove::Drop, PathMove::StepUp}},
    {"StepUpOne",
     {"..........",
      "..........",
      "......G...",
      ".S..#####.",
      "##########"},
     true, {PathMove::StepUp}, {PathMove::Jump}},
    {"StepDownOne",
     {"..........",
      "..........",
      ".S........",
      "######..G.",
      "##########"},
     true, {PathMove::StepDown}, {PathMove::Jump, PathMove::Drop}},
    {"LedgeToDropFrom",
     {"..........",
      "..........",
      ".S........",
      "#####.....",
      "#####.....",
      "#####.....",
      "#####...G.",
      "##########"},
     true, {PathMove::Drop}, {PathMove::Jump}},
    {"LedgeTooHighToClimbBack",
     {"..........",
      "..........",
      ".G........",
      "#####.....",
      "#####.....",
      "#####.....",
      "#####...S.",
      "##########"},
     false, {}},
    {"DropDeeperThanAllowed",
     {"..........",
      "..........",
      ".S........",
      "####......",
      "####......",
      "####......",
      "####......",
      "####......",
      "####...G..",
      "##########"},
     false, {}},
    {"GapToJump",
     {"..........",
      "..........",
      "..........",
      ".S.....G..",
      "####..####",
      "####..####",
      "####..####",
      "####..####",
      "####..####"},
     true, {PathMove::Jump}},
    {"GapTooWide",
     {"..........",
      "..........",
      "..........",
      ".S.....G..",
      "###...####",
      "###...####",
      "###...####",
      "###...####",
      "###...####"},
     false, {}},
    {"RiseToJump",
     {"..........",
      "..........",
      "..........",
      "......G...",
      ".S...#####",
      "##...#####",
      "##########"},
     true, {PathMove::Jump}},
    {"WallInTheWay",
     {".....#....",
      ".....#....",
      ".....#....",
      ".S...#..G.",
      "##########"},
     false, {}},
    {"WallTooHighToJump",
     {"..........",
      "..........",
      ".....#....",
      ".....#....",
      ".S...#..G.",
      "##########"},
     false, {}},
    {"LowCeilingStopsATallBody",
     {"##########",
      "...####...",
      ".S......G.",
      "##########"},
     false, {}},
    {"TunnelJustTallEnough",
     {"##########",
      "..........",
      ".S......G.",
      "##########"},
     true, {PathMove::Walk}, {PathMove::Jump}},
    {"PitWalkedAroundByJumpNotDroppedInto",
     {"..........",
      "..........",
      "..........",
      ".S....G...",
      "###..#####",
      "###..#####",
      "###..#####",
      "##########"},
     true, {PathMove::Jump}, {PathMove::Drop}},
};

// The case names become test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(SmallGrids, Reachability, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NavigationGrid, StandingNeedsRoomAboveAndGroundBelow) {
    const DrawnGrid drawn = Draw({"#...",
                                  "....",
                                  "..#.",
                                  "####"},
                                 SmallBody());
    const NavigationGrid& g = drawn.grid;
    // The body is two cells tall: it needs (1, 1) and (1, 2) free and the blocked cell (1, 0)
    // underfoot.
    EXPECT_TRUE(g.IsStandable({1, 1}));
    EXPECT_FALSE(g.IsStandable({0, 2})) << "the blocked cell overhead leaves no room";
    EXPECT_FALSE(g.IsStandable({1, 2})) << "nothing underfoot";
    EXPECT_TRUE(g.IsStandable({2, 2})) << "standing on the block";
    EXPECT_FALSE(g.IsStandable({2, 1})) << "inside the block";
    EXPECT_FALSE(g.IsStandable({0, 0})) << "inside the floor";
    // The grid has columns 0 to 3, so -1 and 4 lie just outside it; such cells must answer false
    // and not be read.
    EXPECT_FALSE(g.IsStandable({-1, 1}));
    EXPECT_FALSE(g.IsStandable({4, 1}));
    // Gives the row in which a fall from the cell ends: in column 1 down to row 1 on the floor, in
    // column 2 to row 2 on top of the block.
    EXPECT_EQ(g.LandingRow({1, 3}), 1);
    EXPECT_EQ(g.LandingRow({2, 3}), 2);
}

TEST(NavigationGrid, TheBottomRowHasNoGroundBelowIt) {
    const DrawnGrid drawn = Draw({"....", "...."}, SmallBody());
    // The space below the grid is not ground, whereas the space above it counts as free. A map
    // therefore needs a drawn floor but no spare rows on top.
    EXPECT_FALSE(drawn.grid.IsStandable({1, 0}));
}

TEST(NavigationGrid, TheOpenTopCountsAsRoom) {
    const DrawnGrid drawn = Draw({"....", "####"}, SmallBody());
    // Feet in row 1 put the head in row 2, which a map of two rows does not have.
    EXPECT_TRUE(drawn.grid.IsStandable({1, 1})) << "a body poking above the graph still fits";
}

TEST(NavigationGrid, AWideBodyIsHeldByAnyColumnUnderIt) {
    MovementRules rules = SmallBody();
    // The body spreads evenly about its column: at x it covers x - 1 to x + 1. Over the hole in
    // column 4 it rests on columns 3 and 5, and at x 0 it would reach column -1.
    rules.clearanceWidth = 3;
    const DrawnGrid drawn = Draw({"..........",
                                  "..........",
                                  ".S......G.",
                                  "####.#####"},
                                 rules);
    for (int x = 1; x <= 8; ++x) EXPECT_TRUE(drawn.grid.IsStandable({x, 1})) << "column " << x;
    EXPECT_FALSE(drawn.grid.IsStandable({0, 1})) << "the body would stick out of the grid";
    GridPathSearch search;
    const auto steps = search.Find(drawn.grid, drawn.start, drawn.goal);
    ASSERT_FALSE(steps.empty());
    EXPECT_FALSE(Uses(steps, PathMove::Jump)) << "a one-cell hole is narrower than the body";
}

TEST(NavigationGrid, AWideBodyNeedsRoomForAllItsColumns) {
    MovementRules rules = SmallBody();
    rules.clearanceWidth = 3;
    const DrawnGrid drawn = Draw({"..........",
                                  "....#.....",
                                  ".S......G.",
                                  "##########"},
                                 rules);
    // The block is in column 4 at head height, row 2. A body at 3 covers columns 2 to 4 and one at
    // 5 covers 4 to 6, so both touch it; at 6 it covers 5 to 7 and fits.
    EXPECT_FALSE(drawn.grid.IsStandable({3, 1}));
    EXPECT_FALSE(drawn.grid.IsStandable({5, 1}));
    EXPECT_TRUE(drawn.grid.IsStandable({6, 1}));
}

TEST(GridPathSearch, APinRemovedAndRebuiltOpensTheWay) {
    DrawnGrid drawn = Draw({"....#.....",
                            "....#.....",
                            "....#.....",
                            ".S..#...G.",
                            "##########"},
                           SmallBody());
    GridPathSearch search;
    EXPECT_TRUE(search.Find(drawn.grid, drawn.start, drawn.goal).empty());
    // Clears the wall in rows 1 to 4 and leaves the floor in row 0. Cells are changed one by one
    // here, so Rebuild comes after the last change and before the next search; Draw needs no such
    // call after Fill.
    for (int y = 1; y <= 4; ++y) drawn.grid.SetBlocked({4, y}, false);
    drawn.grid.Rebuild();
    // The same search object has just failed on the old grid, and nothing from that run may colour
    // this one.
    const auto steps = search.Find(drawn.grid, drawn.start, drawn.goal);
    ASSERT_FALSE(steps.empty());
    EXPECT_FALSE(Uses(steps, PathMove::Jump));
}

TEST(GridPathSearch, UnstandableEndsGiveNoPath) {
    const DrawnGrid drawn = Draw({"......", ".S..G.", "######"}, SmallBody());
    GridPathSearch search;
    EXPECT_TRUE(search.Find(drawn.grid, {1, 2}, drawn.goal).empty()) << "start in mid-air";
    EXPECT_TRUE(search.Find(drawn.grid, drawn.start, {4, 0}).empty()) << "goal inside the floor";
    EXPECT_TRUE(search.Find(drawn.grid, drawn.start, {40, 1}).empty()) << "goal off the grid";
}

TEST(GridPathSearch, StartAtTheGoalIsAOneStepPath) {
    const DrawnGrid drawn = Draw({"......", ".S....", "######"}, SmallBody());
    GridPathSearch search;
    const auto steps = search.Find(drawn.grid, drawn.start, drawn.start);
    // One step and not none, because an empty list already means that there is no path.
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].move, PathMove::Start);
    EXPECT_FLOAT_EQ(search.lastCost(), 0);
}

TEST(GridPathSearch, OnLevelGroundTheCostIsTheDistance) {
    const DrawnGrid drawn = Draw({"..........",
                                  "..........",
                                  "..........",
                                  ".S......G.",
                                  "##########"},
                                 SmallBody());
    GridPathSearch search;
    const auto steps = search.Find(drawn.grid, drawn.start, drawn.goal);
    ASSERT_FALSE(steps.empty());
    // From column 1 to column 8 are seven walks of one cell, so each costs 1.
    EXPECT_FLOAT_EQ(search.lastCost(), 7);
}

TEST(GridPathSearch, EqualRoutesResolveTheSameWayEveryTime) {
    // A hump with a pit behind it: fresh or reused buffers, every search gives the same path.
    const DrawnGrid drawn = Draw({"............",
                                  "............",
                                  "............",
                                  ".S...##...G.",
                                  "#####..#####",
                                  "############"},
                                 SmallBody());
    GridPathSearch first;
    GridPathSearch second;
    const auto a = first.Find(drawn.grid, drawn.start, drawn.goal);
    ASSERT_FALSE(a.empty());
    for (int i = 0; i < 3; ++i) {
        // Round 0 uses the second searcher for the first time, round 1 the first one again and
        // round 2 the second one again, so both fresh and used buffers are compared with path a.
        const auto b = (i % 2 ? first : second).Find(drawn.grid, drawn.start, drawn.goal);
        // Stops the test when the lengths differ, since the loop below indexes both paths by the
        // length of a.
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t k = 0; k < a.size(); ++k) {
            EXPECT_EQ(a[k].cell, b[k].cell);
            EXPECT_EQ(a[k].move, b[k].move);
        }
    }
}

TEST(GridPathSearch, MergeWalksKeepsCornersAndSpecialMoves) {
    const std::vector<PathStep> steps = {
        {{1, 1}, PathMove::Start}, {{2, 1}, PathMove::Walk}, {{3, 1}, PathMove::Walk},
        {{4, 2}, PathMove::StepUp}, {{5, 2}, PathMove::Walk}, {{6, 2}, PathMove::Walk},
        {{7, 0}, PathMove::Drop}, {{8, 0}, PathMove::Walk}, {{9, 0}, PathMove::Walk},
    };
    // A run of walks shrinks to its last cell: (2, 1) goes and (3, 1) stays, as the step up begins
    // there. The start, the step up and the drop are kept, so nine steps become six.
    const auto merged = GridPathSearch::MergeWalks(steps);
    std::vector<Cell> cells;
    for (const auto& s : merged) cells.push_back(s.cell);
    EXPECT_EQ(cells, (std::vector<Cell>{{1, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 0}, {9, 0}}));
}

}  // namespace
