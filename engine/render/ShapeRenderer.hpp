#pragma once
// A sprite built from vector shapes in the object's local space (rects, rounded rects,
// circles, ellipses, polygons, thick lines, gradients), drawn in list order; `color` tints it.
#include <vector>

#include "engine/render/Gradient.hpp"
#include "engine/render/Rect.hpp"
#include "engine/render/Renderer.hpp"

namespace velmora {

struct Shape {
    enum class Kind {
        Rect,            // rect, color
        RoundedRect,     // rect, radius, color
        Circle,          // centre, radius, color
        Ellipse,         // centre, radii, color
        Arc,             // centre, radius (inner) .. radii.x (outer), from/to degrees, color
        Polygon,         // points (simple polygon, any winding), color
        Polyline,        // points, width, closed, color (round caps and joins)
        CircleOutline,   // centre, radius, width, color
        RectGradient,    // rect, color (top), color2 (bottom)
        RadialGradient,  // centre, radius, color (inner), color2 (outer)
    };

    Kind kind = Kind::Rect;
    Color color = Color::White();
    Color color2 = Color::White();
    Rect rect;
    Vector2 centre;
    Vector2 radii;
    float radius = 0;
    float width = 0;
    float fromDegrees = 0, toDegrees = 360;
    bool closed = false;
    std::vector<Vector2> points;

    static Shape MakeRect(const Rect& rect, Color color);
    static Shape MakeRoundedRect(const Rect& rect, float radius, Color color);
    static Shape MakeCircle(Vector2 centre, float radius, Color color);
    static Shape MakeEllipse(Vector2 centre, Vector2 radii, Color color);
    static Shape MakeArc(Vector2 centre, float innerRadius, float outerRadius, float fromDegrees, float toDegrees, Color color);
    static Shape MakePolygon(std::vector<Vector2> points, Color color);
    static Shape MakePolyline(std::vector<Vector2> points, float width, Color color, bool closed = false);
    static Shape MakeLine(Vector2 a, Vector2 b, float width, Color color);
    static Shape MakeCircleOutline(Vector2 centre, float radius, float width, Color color);
    static Shape MakeRectGradient(const Rect& rect, Color top, Color bottom);
    static Shape MakeRadialGradient(Vector2 centre, float radius, Color inner, Color outer);

    // Local-space bounds of what it covers.
    Rect Bounds() const;
};

using ShapeList = std::vector<Shape>;

// Draws a list of shapes in the current space, keeping the triangulation of its concave polygons
// until their points change; world renderers and UI graphics that show world art share it.
class ShapePainter {
public:
    void Draw(RenderContext& context, const ShapeList& shapes, Color tint);

private:
    struct CachedMesh {
        std::vector<Vector2> points;
        std::vector<int> indices;
    };
    std::vector<CachedMesh> meshCache_;
};

class ShapeRenderer : public Renderer {
public:
    ShapeList shapes;
    bool flipX = false;  // draws mirrored about the local y axis

    ShapeRenderer& Add(Shape shape);
    void Clear() { shapes.clear(); }
    // Local-space bounds of all shapes (empty rect at the origin when there are none).
    Rect LocalBounds() const;

    void Draw(RenderContext& context) override;

private:
    ShapePainter painter_;
};

}  // namespace velmora
