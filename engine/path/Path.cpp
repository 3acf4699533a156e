/*
 * Names path moves as text and measures a path's length along its waypoints.
 */
#include "engine/path/Path.hpp"

namespace velmora {

const char* ToString(PathMove move) {
    switch (move) {
        case PathMove::Start: return "start";
        case PathMove::Walk: return "walk";
        case PathMove::StepUp: return "step up";
        case PathMove::StepDown: return "step down";
        case PathMove::Drop: return "drop";
        case PathMove::Jump: return "jump";
    }
    return "?";
}

float Path::LengthFrom(std::size_t from) const {
    float length = 0;
    // Each pass adds the leg ending at waypoint i, so a start at the last waypoint, or an empty
    // path, gives 0.
    for (std::size_t i = from + 1; i < waypoints.size(); ++i) {
        length += Vector2::Distance(waypoints[i - 1].position, waypoints[i].position);
    }
    return length;
}

}  // namespace velmora
