/*
 * Paints the graph's standing cells first, then the follower's path over them, all in world units.
 * The marks need no follower, while the path needs one on the same object. Nothing is changed
 * here: grid, path and waypoint index are read as they stand at the call.
 */
#include "engine/path/PathDebugRenderer.hpp"

#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/path/GridGraph.hpp"
#include "engine/path/PathFollower.hpp"
#include "engine/render/RenderContext.hpp"

namespace velmora {
namespace {

// The line runs a little above the feet, so it is not hidden in the floor's edge.
constexpr float kLift = 0.3f;

}  // namespace

void PathDebugRenderer::Draw(RenderContext& context) {
    context.SetModelMatrix({});  // waypoints and cells are world positions

    if (showGraph) {
        if (const GridGraph* graph = GridGraph::active()) {
            const NavigationGrid& grid = graph->grid();
            const float mark = graph->cellSize * 0.3f;
            for (int y = 0; y < grid.height(); ++y) {
                for (int x = 0; x < grid.width(); ++x) {
                    if (!grid.IsStandable({x, y})) continue;
                    const Vector2 feet = graph->FeetPosition({x, y});
                    context.FillRect(Rect::FromCenter({feet.x, feet.y + mark}, {mark, mark}), cellColor);
                }
            }
        }
    }

    const PathFollower* follower = GetComponent<PathFollower>();
    if (!follower || !follower->drawDebug || !follower->hasPath()) return;
    const Path& path = follower->path();
    std::vector<Vector2> line;
    line.reserve(path.size());
    for (const Waypoint& w : path.waypoints) line.push_back({w.position.x, w.position.y + kLift});
    // A lone waypoint has no segment to stroke and shows only as a dot.
    if (line.size() > 1) context.StrokePolyline(line, lineWidth, walkColor);
    for (std::size_t i = 0; i < path.size(); ++i) {
        const Waypoint& w = path.waypoints[i];
        // A step up takes jumpColor, since needsJump() covers it too; a step down is drawn as
        // walking.
        const Color color = w.needsJump() ? jumpColor : w.needsDrop() ? dropColor : walkColor;
        context.FillCircle(line[i], lineWidth * 2, color);
        // Rings the waypoint being walked to. At lineWidth 0.25 the dot measures 0.5 and the ring
        // 0.875, so the two stay apart.
        if (i == follower->currentWaypoint()) context.StrokeCircle(line[i], lineWidth * 3.5f, lineWidth * 0.5f, Color::White());
    }
}

}  // namespace velmora
