#include "game/ui/FadeImage.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/RenderContext.hpp"
#include "engine/ui/RectTransform.hpp"

namespace velmora {

namespace {

constexpr int kIrisSegments = 96;
// The soft edge is drawn as a few bands whose alpha follows a smooth step, so it reads as a
// blur rather than as rings.
constexpr int kEdgeBands = 6;

float SmoothStep(float t) { return t * t * (3 - 2 * t); }

Vector2 OnCircle(Vector2 centre, float radius, int segment) {
    const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(segment) / kIrisSegments;
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

// A ring shading from `inner` at its inner radius to `outer` at its outer one.
void FillShadedRing(RenderContext& context, Vector2 centre, float innerRadius, float outerRadius, Color inner,
                    Color outer) {
    std::vector<Vector2> vertices;
    std::vector<Color> colors;
    vertices.reserve(kIrisSegments * 6);
    colors.reserve(kIrisSegments * 6);
    for (int i = 0; i < kIrisSegments; ++i) {
        const Vector2 a = OnCircle(centre, innerRadius, i), b = OnCircle(centre, innerRadius, i + 1);
        const Vector2 c = OnCircle(centre, outerRadius, i), d = OnCircle(centre, outerRadius, i + 1);
        vertices.insert(vertices.end(), {a, c, d, a, d, b});
        colors.insert(colors.end(), {inner, outer, outer, inner, outer, inner});
    }
    context.FillTriangles(vertices, colors);
}

float FarthestCorner(const Rect& area, Vector2 from) {
    float farthest = 0;
    for (Vector2 corner : {Vector2{area.xMin(), area.yMin()}, Vector2{area.xMax(), area.yMin()},
                           Vector2{area.xMin(), area.yMax()}, Vector2{area.xMax(), area.yMax()}}) {
        farthest = std::max(farthest, Vector2::Distance(corner, from));
    }
    return farthest;
}

}  // namespace

void FadeImage::SetRange(float range) {
    cutoutRange = range;
    SetEnabled(range > 0);
}

void FadeImage::Draw(RenderContext& context) {
    if (cutoutRange <= 0) return;
    const Color cover = drawColor();
    const Rect area = rectTransform().rect();
    ScopedClip clip(context, area);
    if (maskTexture == FadeMask::Wipe) {
        DrawWipe(context, area, cover);
    } else {
        DrawIris(context, area, cover);
    }
}

// The clear disc shrinks from beyond the farthest corner to nothing; outside it the cover is
// solid, and a band of `softEdge` pixels inside its rim shades from clear to the cover.
void FadeImage::DrawIris(RenderContext& context, const Rect& area, Color cover) const {
    const float range = std::clamp(cutoutRange, 0.0f, 1.0f);
    const float reach = FarthestCorner(area, centre) + softEdge;
    const float rim = (1 - range) * reach;
    const float beyond = reach + 4;
    if (rim <= 0) {
        context.FillRect(area, cover);
        return;
    }
    // A little into the edge, so no hairline shows between the two.
    context.FillArc(centre, std::max(0.0f, rim - 2), beyond, 0, 360, cover);
    // The cover's alpha across the edge: clear up to `softEdge` inside the rim, full at the rim.
    const auto alphaAt = [&](float radius) {
        return cover.a * SmoothStep(std::clamp((radius - (rim - softEdge)) / softEdge, 0.0f, 1.0f));
    };
    const float edgeStart = std::max(0.0f, rim - softEdge);
    for (int band = 0; band < kEdgeBands; ++band) {
        const float r0 = edgeStart + (rim - edgeStart) * static_cast<float>(band) / kEdgeBands;
        const float r1 = edgeStart + (rim - edgeStart) * static_cast<float>(band + 1) / kEdgeBands;
        FillShadedRing(context, centre, r0, r1, cover.WithAlpha(alphaAt(r0)), cover.WithAlpha(alphaAt(r1)));
    }
}

// A slanted front sweeping from left to right, soft on its leading side.
void FadeImage::DrawWipe(RenderContext& context, const Rect& area, Color cover) const {
    const float range = std::clamp(cutoutRange, 0.0f, 1.0f);
    const float slant = area.height * 0.35f;
    const float travel = area.width + slant + softEdge;
    const float front = area.xMin() + range * travel;  // the front's top end
    const float top = area.yMax(), bottom = area.yMin();
    // Solid part: left of the front line (top at `front - softEdge`, bottom a slant further left).
    const float solidTop = front - softEdge, solidBottom = solidTop - slant;
    const std::array<Vector2, 4> solid{Vector2{area.xMin() - slant - softEdge, bottom}, Vector2{solidBottom, bottom},
                                       Vector2{solidTop, top}, Vector2{area.xMin() - slant - softEdge, top}};
    context.FillPolygon(solid, cover);
    const std::array<Vector2, 6> edge{Vector2{solidBottom, bottom}, Vector2{solidBottom + softEdge, bottom},
                                      Vector2{front, top},          Vector2{solidBottom, bottom},
                                      Vector2{front, top},          Vector2{solidTop, top}};
    const Color clear = cover.WithAlpha(0);
    const std::array<Color, 6> colors{cover, clear, clear, cover, clear, cover};
    context.FillTriangles(edge, colors);
}

}  // namespace velmora
