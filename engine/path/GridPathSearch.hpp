#pragma once
// A* over the standing cells of a NavigationGrid. Keeps its buffers between searches, so
// a repath costs no allocation once the grid size is settled. Ties are broken the same
// way every time: lower estimate to the goal first, then lower cell index.
#include <cstdint>
#include <vector>

#include "engine/path/NavigationGrid.hpp"
#include "engine/path/Path.hpp"

namespace velmora {

class GridPathSearch {
public:
    // The cheapest chain of moves from `start` to `goal`, both standable, beginning with
    // `start` itself; empty when the goal cannot be reached.
    std::vector<PathStep> Find(const NavigationGrid& grid, Cell start, Cell goal);

    // Cost of the last path found, in cells (moves plus penalties).
    float lastCost() const { return lastCost_; }
    int lastExpanded() const { return lastExpanded_; }

    // Drops the walking waypoints in the middle of a straight run, keeping where the run
    // ends and every step, drop and jump.
    static std::vector<PathStep> MergeWalks(const std::vector<PathStep>& steps);

private:
    struct Open {
        float f;
        float h;
        int index;
    };
    void Prepare(std::size_t cells);

    std::vector<float> cost_;
    std::vector<int> parent_;
    std::vector<PathMove> move_;
    std::vector<std::uint32_t> seen_;    // == search_ when cost_/parent_ hold this search's values
    std::vector<std::uint32_t> closed_;  // == search_ once expanded in this search
    std::vector<Open> open_;
    std::vector<NavigationGrid::Move> moves_;
    std::uint32_t search_ = 0;
    float lastCost_ = 0;
    int lastExpanded_ = 0;
};

}  // namespace velmora
