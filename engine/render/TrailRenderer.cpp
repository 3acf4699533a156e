#include "engine/render/TrailRenderer.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Gradient.hpp"
#include "engine/render/RenderContext.hpp"

namespace velmora {

void TrailRenderer::Clear() { points_.clear(); }

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return points_[static_cast<std::size_t>(index)].position;
}

// A trail switched back on starts afresh instead of bridging the gap to where it was.
void TrailRenderer::OnEnable() { Clear(); }

void TrailRenderer::DropExpired(double now) {
    const auto firstLive = std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.bornAt < time; });
    points_.erase(points_.begin(), firstLive);
}

void TrailRenderer::LateUpdate() {
    const double now = Time::timeAsDouble();
    DropExpired(now);
    if (!emitting) return;
    const Vector3 here = transform().position();
    if (points_.empty() || Vector2::Distance(points_.back().position.xy(), here.xy()) >= minVertexDistance) {
        points_.push_back({here, now});
    }
}

void TrailRenderer::Draw(RenderContext& context) {
    DropExpired(Time::timeAsDouble());
    // Oldest to newest, then the object itself, so the trail stays attached while it moves.
    std::vector<Vector2> points;
    points.reserve(points_.size() + 1);
    for (const Point& p : points_) points.push_back(p.position.xy());
    const Vector2 head = transform().position().xy();
    if (emitting && (points.empty() || points.back() != head)) points.push_back(head);
    if (points.size() < 2 || time <= 0) return;
    // Start values at the head, end values at the tail, spread by distance along the trail.
    std::vector<float> fromHead(points.size(), 0);
    for (std::size_t i = points.size() - 1; i-- > 0;) {
        fromHead[i] = fromHead[i + 1] + Vector2::Distance(points[i], points[i + 1]);
    }
    const float total = fromHead.front();
    std::vector<float> widths(points.size());
    std::vector<Color> colors(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float t = total > 0 ? fromHead[i] / total : 0;
        widths[i] = Mathf::Lerp(startWidth, endWidth, t);
        colors[i] = Color::Lerp(startColor, endColor, t) * color;
    }
    context.SetModelMatrix({});
    context.StrokePolylineGradient(points, widths, colors);
}

}  // namespace velmora
