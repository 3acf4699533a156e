/*
 * Stores the points of a line and, when drawn, flattens them to 2D and gives each a width and
 * colour by its distance along the line.
 */
#include "engine/render/LineRenderer.hpp"

#include <cassert>

#include "engine/core/GameObject.hpp"
#include "engine/render/Gradient.hpp"
#include "engine/render/RenderContext.hpp"

namespace velmora {

void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(std::max(0, count))); }

// A bad index stops a build with asserts on; with them off the call does nothing.
void LineRenderer::SetPosition(int index, Vector3 position) {
    assert(index >= 0 && index < positionCount());
    if (index < 0 || index >= positionCount()) return;
    positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    assert(index >= 0 && index < positionCount());
    if (index < 0 || index >= positionCount()) return {};
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) { positions_.assign(positions.begin(), positions.end()); }

void LineRenderer::Draw(RenderContext& context) {
    if (positions_.size() < 2) return;
    if (useWorldSpace) context.SetModelMatrix({});
    // Width and colour follow the distance along the line, as the eye reads it.
    std::vector<Vector2> points;
    points.reserve(positions_.size() + 1);
    for (const Vector3& p : positions_) points.push_back(p.xy());
    // The closing copy of the first point gets t = 1, so on a loop the start and end values meet
    // there.
    if (loop) points.push_back(points.front());
    std::vector<float> along(points.size(), 0);
    for (std::size_t i = 1; i < points.size(); ++i) along[i] = along[i - 1] + Vector2::Distance(points[i - 1], points[i]);
    const float total = along.back();
    std::vector<float> widths(points.size());
    std::vector<Color> colors(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Points (0,0), (3,0), (3,1) lie at distances 0, 3 and 4, so t is 0, 0.75 and 1. When all
        // points coincide the total is 0 and the index is used instead, which avoids dividing by
        // zero.
        const float t = total > 0 ? along[i] / total : static_cast<float>(i) / static_cast<float>(points.size() - 1);
        widths[i] = Mathf::Lerp(startWidth, endWidth, t);
        colors[i] = Color::Lerp(startColor, endColor, t) * color;
    }
    context.StrokePolylineGradient(points, widths, colors);
}

}  // namespace velmora
