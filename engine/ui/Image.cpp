/*
 * Draws an image from vector parts, back to front: shadow, background, outline, then shapes. Draw
 * turns the fill amount into a clip and still passes the full rect to DrawBody, so a partial fill
 * cuts the picture off instead of squeezing it. Each part's colour goes through Shade or
 * drawColor, so a tint or an alpha fade reaches all of them together.
 */
#include "engine/ui/Image.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/RenderContext.hpp"
#include "engine/ui/RectTransform.hpp"

namespace velmora {
namespace {

// The outline of a rounded rect, counter-clockwise, a few points per corner.
std::vector<Vector2> RoundedOutline(const Rect& rect, float radius) {
    // Corners may not overlap, so the radius stops at half the shorter side: on a 100 x 40 rect,
    // 30 becomes 20.
    radius = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    constexpr int kPerCorner = 8;
    const Vector2 centres[] = {{rect.xMax() - radius, rect.yMin() + radius},
                               {rect.xMax() - radius, rect.yMax() - radius},
                               {rect.xMin() + radius, rect.yMax() - radius},
                               {rect.xMin() + radius, rect.yMin() + radius}};
    std::vector<Vector2> points;
    points.reserve(4 * (kPerCorner + 1));
    for (int corner = 0; corner < 4; ++corner) {
        // The arcs start at -90, 0, 90 and 180 degrees, matching the order of `centres`: bottom
        // right, top right, top left, bottom left. Both ends of each arc are included, which gives
        // 9 points per corner and 36 in all; the straight sides arise from joining one arc's last
        // point to the next one's first.
        const float start = -90.0f + 90.0f * corner;
        for (int i = 0; i <= kPerCorner; ++i) {
            const float a = (start + 90.0f * i / kPerCorner) * std::numbers::pi_v<float> / 180.0f;
            points.push_back(centres[corner] + Vector2{std::cos(a), std::sin(a)} * radius);
        }
    }
    return points;
}

// A rounded rect shading from `top` to `bottom`: a fan around the centre.
void FillRoundedGradient(RenderContext& context, const Rect& rect, float radius, Color top, Color bottom) {
    const std::vector<Vector2> outline = RoundedOutline(rect, radius);
    const auto shade = [&](Vector2 p) {
        // Runs from 0 at the top edge to 1 at the bottom, since y points up. A rect without height
        // takes the top colour and avoids a division by zero.
        const float t = rect.height > 0 ? (rect.yMax() - p.y) / rect.height : 0;
        return Color::Lerp(top, bottom, std::clamp(t, 0.0f, 1.0f));
    };
    const Vector2 centre = rect.center();
    std::vector<Vector2> vertices;
    std::vector<Color> colors;
    vertices.reserve(outline.size() * 3);
    colors.reserve(outline.size() * 3);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        // The modulo joins the last point to the first and closes the fan. A fan from the centre
        // is enough because a rounded rect is convex.
        const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
        vertices.insert(vertices.end(), {centre, a, b});
        colors.insert(colors.end(), {shade(centre), shade(a), shade(b)});
    }
    context.FillTriangles(vertices, colors);
}

// Unit coordinates have their origin at the rect's centre and reach its edges at -0.5 and 0.5. On
// a 200 x 100 rect, (0.5, -0.5) lies 100 to the right and 50 below the centre.
Vector2 FromUnit(const Rect& rect, Vector2 unit) { return rect.center() + Vector2{unit.x * rect.width, unit.y * rect.height}; }

}  // namespace

Color Image::Shade(Color part) const {
    const Color t = tint();
    // Only the alpha of `color` is used, so recolouring the background leaves shadow, outline and
    // shapes in their own colours while a fade still takes them along.
    return {part.r * t.r, part.g * t.g, part.b * t.b, part.a * t.a * color.a};
}

void Image::Draw(RenderContext& context) {
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fill <= 0) return;
    const Rect rect = rectTransform().rect();
    if (fill < 1) {
        // A 300 wide rect at 0.25 shows 75 pixels, at the left edge or the right one depending on
        // fillOrigin.
        const float shown = rect.width * fill;
        const Rect part = fillOrigin == FillOrigin::Left ? Rect{rect.x, rect.y, shown, rect.height}
                                                         : Rect{rect.xMax() - shown, rect.y, shown, rect.height};
        // The shadow hangs below the rect, so the clip leaves room for it.
        const Rect clip{part.x, part.y - std::abs(shadowOffset.y), part.width, part.height + 2 * std::abs(shadowOffset.y)};
        ScopedClip scoped(context, clip);
        DrawBody(context, rect);
        return;
    }
    DrawBody(context, rect);
}

void Image::DrawBody(RenderContext& context, const Rect& rect) {
    // Shadow, fill and outline all depend on this switch; the shapes are drawn either way.
    if (drawBackground) {
        if (shadowColor.a > 0) {
            const Rect shadow{rect.x + shadowOffset.x, rect.y + shadowOffset.y, rect.width, rect.height};
            context.FillRoundedRect(shadow, cornerRadius, Shade(shadowColor));
        }
        const Color top = drawColor();
        // A gradient is drawn even when the top colour is transparent, because the bottom colour
        // may still be visible.
        if (bottomColor) {
            const Color bottom = Shade(*bottomColor);
            if (cornerRadius > 0) {
                FillRoundedGradient(context, rect, cornerRadius, top, bottom);
            } else {
                context.FillRectGradient(rect, top, bottom);
            }
        } else if (top.a > 0) {
            if (cornerRadius > 0) {
                context.FillRoundedRect(rect, cornerRadius, top);
            } else {
                context.FillRect(rect, top);
            }
        }
        if (outlineWidth > 0) {
            // Moved in by half the line width, so a stroke centred on this path stays inside the
            // rect. With a width of 4 the path moves in by 2 and a corner radius of 10 becomes 8,
            // which keeps the outer edge on the background's corner.
            const Rect inset{rect.x + outlineWidth / 2, rect.y + outlineWidth / 2, rect.width - outlineWidth,
                             rect.height - outlineWidth};
            if (cornerRadius > 0) {
                context.StrokeRoundedRect(inset, std::max(0.0f, cornerRadius - outlineWidth / 2), outlineWidth,
                                          Shade(outlineColor));
            } else {
                context.StrokeRect(inset, outlineWidth, Shade(outlineColor));
            }
        }
    }
    for (const UIShape& shape : shapes) DrawShape(context, rect, shape);
}

void Image::DrawShape(RenderContext& context, const Rect& rect, const UIShape& shape) {
    // Radii and line widths scale with the shorter side, while positions scale per axis. Circles
    // therefore stay round on a stretched rect: at 200 x 100, a radius of 0.25 is 25 pixels.
    const float unit = std::min(rect.width, rect.height);
    const Color c = Shade(shape.color);
    std::vector<Vector2> points;
    points.reserve(shape.points.size());
    for (Vector2 p : shape.points) points.push_back(FromUnit(rect, p));
    switch (shape.kind) {
        case UIShape::Kind::Polygon:
            // With fewer than three points there is no area to fill, so the shape is left out; a
            // polyline needs at least two.
            if (points.size() >= 3) context.FillPolygon(points, c);
            break;
        case UIShape::Kind::Polyline:
            if (points.size() >= 2) context.StrokePolyline(points, shape.width * unit, c, shape.closed);
            break;
        case UIShape::Kind::Circle:
            context.FillCircle(FromUnit(rect, shape.centre), shape.radius * unit, c);
            break;
        case UIShape::Kind::Ring:
            context.StrokeCircle(FromUnit(rect, shape.centre), shape.radius * unit, shape.width * unit, c);
            break;
        case UIShape::Kind::RoundedBox: {
            // The corners are mapped per axis, so the box stretches with the rect while its corner
            // radius follows the shorter side.
            const Vector2 lo = FromUnit(rect, shape.box.min());
            const Vector2 hi = FromUnit(rect, shape.box.max());
            context.FillRoundedRect(Rect::FromMinMax(lo, hi), shape.radius * unit, c);
            break;
        }
    }
}

}  // namespace velmora
