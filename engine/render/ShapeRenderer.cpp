/*
 * Turns a list of shape records into fill and stroke calls on a render context. The Make functions
 * fill in only the fields their kind uses, and both Bounds and ShapePainter::Draw switch on that
 * kind to know which fields to read, so a new kind needs a case in each. ShapeRenderer holds the
 * list and the mirroring, then hands the drawing to its painter. The painter keeps triangulated
 * meshes by list position between draws.
 */
#include "engine/render/ShapeRenderer.hpp"

#include <algorithm>

#include "engine/render/RenderContext.hpp"
#include "engine/render/Triangulate.hpp"

namespace velmora {

Shape Shape::MakeRect(const Rect& rect, Color color) {
    Shape s;
    s.kind = Kind::Rect;
    s.rect = rect;
    s.color = color;
    return s;
}

Shape Shape::MakeRoundedRect(const Rect& rect, float radius, Color color) {
    // MakeRect also sets the kind, so the kind has to be overwritten after this call.
    Shape s = MakeRect(rect, color);
    s.kind = Kind::RoundedRect;
    s.radius = radius;
    return s;
}

Shape Shape::MakeCircle(Vector2 centre, float radius, Color color) {
    Shape s;
    s.kind = Kind::Circle;
    s.centre = centre;
    s.radius = radius;
    s.color = color;
    return s;
}

Shape Shape::MakeEllipse(Vector2 centre, Vector2 radii, Color color) {
    Shape s;
    s.kind = Kind::Ellipse;
    s.centre = centre;
    s.radii = radii;
    s.color = color;
    return s;
}

// An arc has no fields of its own for its two radii: the inner one goes in `radius` and the outer
// one in `radii`. Drawing reads only radii.x, while Bounds uses both components.
Shape Shape::MakeArc(Vector2 centre, float innerRadius, float outerRadius, float fromDegrees, float toDegrees, Color color) {
    Shape s;
    s.kind = Kind::Arc;
    s.centre = centre;
    s.radius = innerRadius;
    s.radii = {outerRadius, outerRadius};
    s.fromDegrees = fromDegrees;
    s.toDegrees = toDegrees;
    s.color = color;
    return s;
}

Shape Shape::MakePolygon(std::vector<Vector2> points, Color color) {
    Shape s;
    s.kind = Kind::Polygon;
    s.points = std::move(points);
    s.color = color;
    return s;
}

Shape Shape::MakePolyline(std::vector<Vector2> points, float width, Color color, bool closed) {
    Shape s;
    s.kind = Kind::Polyline;
    s.points = std::move(points);
    s.width = width;
    s.closed = closed;
    s.color = color;
    return s;
}

Shape Shape::MakeLine(Vector2 a, Vector2 b, float width, Color color) { return MakePolyline({a, b}, width, color); }

Shape Shape::MakeCircleOutline(Vector2 centre, float radius, float width, Color color) {
    Shape s = MakeCircle(centre, radius, color);
    s.kind = Kind::CircleOutline;
    s.width = width;
    return s;
}

Shape Shape::MakeRectGradient(const Rect& rect, Color top, Color bottom) {
    Shape s = MakeRect(rect, top);
    s.kind = Kind::RectGradient;
    s.color2 = bottom;
    return s;
}

Shape Shape::MakeRadialGradient(Vector2 centre, float radius, Color inner, Color outer) {
    Shape s = MakeCircle(centre, radius, inner);
    s.kind = Kind::RadialGradient;
    s.color2 = outer;
    return s;
}

Rect Shape::Bounds() const {
    switch (kind) {
        case Kind::Rect:
        case Kind::RoundedRect:
        case Kind::RectGradient:
            return rect;
        case Kind::Circle:
        case Kind::RadialGradient:
            return Rect::FromCenter(centre, {radius * 2, radius * 2});
        case Kind::CircleOutline:
            // Half the stroke lies outside the radius on each side: radius 10 with width 4 gives a
            // box 24 across.
            return Rect::FromCenter(centre, {radius * 2 + width, radius * 2 + width});
        case Kind::Ellipse:
            return Rect::FromCenter(centre, radii * 2);
        case Kind::Arc:
            // The box of the whole outer circle, whatever the angles, so a narrow slice gets a
            // larger box than it fills.
            return Rect::FromCenter(centre, radii * 2);
        case Kind::Polygon:
        case Kind::Polyline: {
            if (points.empty()) return {};
            Vector2 lo = points.front(), hi = points.front();
            for (Vector2 p : points) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
            // A stroke reaches half its width beyond its points: (0,0) to (10,0) with width 2
            // spans x -1 to 11 and y -1 to 1. A filled polygon ends at its points.
            const float pad = kind == Kind::Polyline ? width * 0.5f : 0;
            return Rect::FromMinMax(lo - Vector2{pad, pad}, hi + Vector2{pad, pad});
        }
    }
    return {};
}

ShapeRenderer& ShapeRenderer::Add(Shape shape) {
    shapes.push_back(std::move(shape));
    return *this;
}

Rect ShapeRenderer::LocalBounds() const {
    if (shapes.empty()) return {};
    // Starting from the first shape rather than an empty rect keeps the origin out of the union
    // when the shapes lie away from it.
    Rect bounds = shapes.front().Bounds();
    for (const Shape& shape : shapes) {
        const Rect b = shape.Bounds();
        bounds = Rect::FromMinMax({std::min(bounds.xMin(), b.xMin()), std::min(bounds.yMin(), b.yMin())},
                                  {std::max(bounds.xMax(), b.xMax()), std::max(bounds.yMax(), b.yMax())});
    }
    // Mirroring swaps the sides, so the new left edge is the old right edge negated: x from 2 to 5
    // becomes -5 to -2. The width stays the same. This matches the scaling applied in Draw.
    if (flipX) bounds.x = -bounds.xMax();
    return bounds;
}

void ShapeRenderer::Draw(RenderContext& context) {
    // Leaves before the matrix is pushed, so the push and pop below stay paired.
    if (shapes.empty() || color.a <= 0) return;
    if (flipX) context.PushMatrix(RenderContext::Scaling({-1, 1}));
    painter_.Draw(context, shapes, color);
    if (flipX) context.PopMatrix();
}

void ShapePainter::Draw(RenderContext& context, const ShapeList& shapes, Color color) {
    // Slots match shapes by index. Resizing keeps the leading slots, and a slot that now faces a
    // different polygon is caught by the point comparison below.
    if (meshCache_.size() != shapes.size()) meshCache_.resize(shapes.size());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const Shape& s = shapes[i];
        const Color c = s.color * color;
        switch (s.kind) {
            case Shape::Kind::Rect: context.FillRect(s.rect, c); break;
            case Shape::Kind::RoundedRect: context.FillRoundedRect(s.rect, s.radius, c); break;
            case Shape::Kind::Circle: context.FillCircle(s.centre, s.radius, c); break;
            case Shape::Kind::Ellipse: context.FillEllipse(s.centre, s.radii, c); break;
            case Shape::Kind::Arc: context.FillArc(s.centre, s.radius, s.radii.x, s.fromDegrees, s.toDegrees, c); break;
            case Shape::Kind::Polyline: context.StrokePolyline(s.points, s.width, c, s.closed); break;
            case Shape::Kind::CircleOutline: context.StrokeCircle(s.centre, s.radius, s.width, c); break;
            case Shape::Kind::RectGradient: context.FillRectGradient(s.rect, c, s.color2 * color); break;
            case Shape::Kind::RadialGradient: context.FillRadialGradient(s.centre, s.radius, c, s.color2 * color); break;
            case Shape::Kind::Polygon: {
                // Fewer than three points enclose no area; this leaves the switch and the loop
                // goes on to the next shape.
                if (s.points.size() < 3) break;
                // Convex outlines need no stored mesh. Points all on one line fail this test too
                // and reach the triangulator, which returns no triangles for them.
                if (IsConvex(s.points)) {
                    context.FillPolygon(s.points, c);
                    break;
                }
                CachedMesh& mesh = meshCache_[i];
                // Comparing the points themselves means code may edit `shapes` freely without
                // flagging a change. A fresh slot holds no points, so it differs from a polygon
                // that got this far and is triangulated on first use. Points and indices are
                // replaced together, because the indices refer to positions in that exact list.
                if (mesh.points != s.points) {
                    mesh.points = s.points;
                    mesh.indices = TriangulatePolygon(s.points);
                }
                context.FillMesh(s.points, mesh.indices, c);
                break;
            }
        }
    }
}

}  // namespace velmora
