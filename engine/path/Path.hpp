#pragma once
// A path over a grid graph: the cells the feet stand on, in order, and how each one is reached.
#include <vector>

#include "engine/math/Vector.hpp"
#include "engine/path/GridCell.hpp"

namespace velmora {

// How a waypoint is reached from the one before it.
enum class PathMove : unsigned char {
    Start,     // where the path begins
    Walk,      // a stride along level ground
    StepUp,    // a small rise; a body with a box collider needs a hop for it
    StepDown,  // a small fall taken in stride
    Drop,      // off a ledge, falling straight down
    Jump,      // across a gap or up a rise too high to step
};

const char* ToString(PathMove move);

struct PathStep {
    Cell cell;
    PathMove move = PathMove::Start;
};

struct Waypoint {
    Vector2 position;  // where the feet stand, world units
    Cell cell;
    PathMove move = PathMove::Start;

    bool needsJump() const { return move == PathMove::Jump || move == PathMove::StepUp; }
    bool needsDrop() const { return move == PathMove::Drop; }
};

struct Path {
    std::vector<Waypoint> waypoints;

    bool empty() const { return waypoints.empty(); }
    std::size_t size() const { return waypoints.size(); }
    const Waypoint& back() const { return waypoints.back(); }
    // Along the waypoints, from `from` onward.
    float LengthFrom(std::size_t from = 0) const;
};

}  // namespace velmora
