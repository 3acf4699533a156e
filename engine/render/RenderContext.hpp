#pragma once
// The drawing API every renderer, the UI and the skeleton helpers draw through: filled and
// stroked shapes, gradients and text, in world space (through a camera) or in canvas space.
//
// Canvas space is the logical 1920 x 1080 canvas in pixels, origin at its centre, y up.
// World space is world units, y up, as the current camera sees them. Every vertex first goes
// through the current model matrix (local -> current space). Colours are multiplied by the
// current alpha (PushAlpha) so a fading panel fades what it holds.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "engine/core/Transform.hpp"
#include "engine/math/Vector.hpp"
#include "engine/render/Rect.hpp"

namespace velmora {

class Camera;
class Bitmap;
class PixelImage;
class RenderBackend;

enum class RenderSpace { World, Canvas };

// Where the given position sits on the drawn text (Unity's TextAnchor).
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// One copy of a text drawn as part of it: a shadow, one of an outline's copies, or the face;
// its offset in the current space and its colour.
struct TextLayer {
    Vector2 offset;
    Color color;
};

class RenderContext {
public:
    // The logical canvas every frame is drawn on.
    static constexpr float kCanvasWidth = 1920;
    static constexpr float kCanvasHeight = 1080;

    explicit RenderContext(RenderBackend& backend);
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    // --- space -------------------------------------------------------------------------
    // Both reset the model matrix to identity.
    void UseWorldSpace(const Camera& camera);
    void UseWorldSpace(Vector2 cameraCentre, float orthographicSize);
    void UseCanvasSpace();
    RenderSpace space() const { return space_; }
    // Canvas pixels per unit of the current space (1 in canvas space), model matrix left out.
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Where a point of the current space (model matrix applied) lands on the canvas, in
    // canvas space coordinates (origin at the centre, y up).
    Vector2 ToCanvas(Vector2 local) const;

    // --- model matrix ------------------------------------------------------------------
    const Affine2D& modelMatrix() const { return model_; }
    void SetModelMatrix(const Affine2D& matrix);
    // Multiplies `matrix` on the right (it maps the new local space into the current one).
    void PushMatrix(const Affine2D& matrix);
    void PopMatrix();
    static Affine2D Translation(Vector2 offset);
    static Affine2D Rotation(float degrees);
    static Affine2D Scaling(Vector2 scale);
    static Affine2D TRS(Vector2 offset, float degrees, Vector2 scale);

    // --- alpha and clipping ------------------------------------------------------------
    void PushAlpha(float alpha);  // multiplies with the current one
    void PopAlpha();
    float alpha() const { return alpha_; }
    // Clips to the rect (current space, model matrix applied; the bounding box of its
    // corners on the canvas), intersected with the clip already in force.
    void PushClip(const Rect& rect);
    void PopClip();

    // --- shapes ------------------------------------------------------------------------
    // Any simple polygon, convex or concave, in either winding.
    void FillPolygon(std::span<const Vector2> points, Color color);
    // Triangles given by three indices each into `points` (a polygon triangulated once).
    void FillMesh(std::span<const Vector2> points, std::span<const int> indices, Color color);
    void FillTriangle(Vector2 a, Vector2 b, Vector2 c, Color color);
    void FillRect(const Rect& rect, Color color);
    void FillRoundedRect(const Rect& rect, float radius, Color color);
    // segments 0 = enough for a round edge at the drawn size.
    void FillCircle(Vector2 centre, float radius, Color color, int segments = 0);
    void FillEllipse(Vector2 centre, Vector2 radii, Color color, int segments = 0);
    // A ring slice from `fromDegrees` counter-clockwise to `toDegrees` (fill bars, pies).
    void FillArc(Vector2 centre, float innerRadius, float outerRadius, float fromDegrees, float toDegrees, Color color);
    // Thick line through the points with round caps and round joins.
    void StrokePolyline(std::span<const Vector2> points, float width, Color color, bool closed = false);
    void StrokeLine(Vector2 a, Vector2 b, float width, Color color);
    // A polyline whose width and colour vary along it (line renderers, trails).
    void StrokePolylineGradient(std::span<const Vector2> points, std::span<const float> widths,
                                std::span<const Color> colors);
    void StrokeCircle(Vector2 centre, float radius, float width, Color color);
    void StrokeRect(const Rect& rect, float width, Color color);
    void StrokeRoundedRect(const Rect& rect, float radius, float width, Color color);

    // --- gradients ---------------------------------------------------------------------
    void FillRectGradient(const Rect& rect, Color top, Color bottom);
    void FillRectGradientHorizontal(const Rect& rect, Color left, Color right);
    // A disc shading from `inner` at the centre to `outer` at the rim (soft glows).
    void FillRadialGradient(Vector2 centre, float radius, Color inner, Color outer, int segments = 0);
    // Raw coloured triangles (three vertices each) in the current space.
    void FillTriangles(std::span<const Vector2> vertices, std::span<const Color> colors);

    // --- bitmaps ----------------------------------------------------------------------
    // The bitmap stretched over the rect, tinted (white leaves it as it is).
    void DrawBitmap(const Bitmap& bitmap, const Rect& rect, Color tint = Color::White());
    // The top left `used` pixels of the image (width, height) over the rect: sampled at the
    // nearest pixel where the rect covers as many canvas pixels, smoothly where it covers more
    // (a picture painted at a fraction of the canvas's resolution); the renderer's copy is
    // refreshed when the image changed since it was last drawn.
    void DrawPixels(const PixelImage& image, Vector2 used, const Rect& rect);

    // --- text --------------------------------------------------------------------------
    // `size` is the line height in units of the current space; lines split at '\n'.
    void DrawText(std::string_view text, Vector2 position, float size, Color color,
                  TextAnchor anchor = TextAnchor::MiddleCenter);
    // The text once per layer, in order (the last is usually the face), each layer's colour
    // times `multiply`: the same picture as drawing each layer on its own at full alpha. A line
    // upright at its own size is drawn from one image with its layers flattened into it, made
    // once (an outlined title costs one quad instead of nine); with `multiply` translucent it
    // fades as one piece, its layers no longer showing through each other.
    void DrawLayeredText(std::string_view text, Vector2 position, float size, std::span<const TextLayer> layers,
                         Color multiply, TextAnchor anchor = TextAnchor::MiddleCenter);
    // Width and height of the text block in units of the current space.
    Vector2 MeasureText(std::string_view text, float size) const;
    // Whether a real font was found (else text is drawn with the built-in stroke glyphs).
    bool hasFont() const;

    // --- frame -------------------------------------------------------------------------
    // The render system brackets each frame: state reset, then everything sent to the target.
    void BeginFrame();
    void EndFrame();
    // Back to canvas space with no matrix, alpha or clip pushed (between renderers and passes).
    void ResetState();
    // Triangles and batches (draw calls) sent since BeginFrame.
    std::uint64_t trianglesDrawn() const;
    std::uint64_t drawCalls() const;

private:
    struct State;
    void SetView(RenderSpace space, Vector2 centre, float pixelsPerUnit);
    void UpdateCombined();
    float ModelScale() const;     // length scale of the model matrix
    int SegmentsFor(float radius) const;  // circle segments for a round edge at this radius
    bool Clipped() const;         // everything is clipped away
    void Stroke(std::span<const Vector2> points, std::span<const float> widths, std::span<const Color> colors,
                float width, Color color, bool closed);
    void DrawFallbackText(std::string_view line, Vector2 topLeft, float size, Color color);

    RenderBackend& backend_;
    RenderSpace space_ = RenderSpace::Canvas;
    Affine2D view_{};      // current space -> target pixels (origin top left, y down)
    Affine2D model_{};
    Affine2D combined_{};  // view_ * model_
    float pixelsPerUnit_ = 1;
    float alpha_ = 1;
    std::unique_ptr<State> state_;  // matrix, alpha and clip stacks, scratch buffers
};

// Restores the model matrix when it goes out of scope.
class ScopedMatrix {
public:
    ScopedMatrix(RenderContext& context, const Affine2D& matrix) : context_(context) { context_.PushMatrix(matrix); }
    ~ScopedMatrix() { context_.PopMatrix(); }
    ScopedMatrix(const ScopedMatrix&) = delete;
    ScopedMatrix& operator=(const ScopedMatrix&) = delete;

private:
    RenderContext& context_;
};

// Restores the clip when it goes out of scope.
class ScopedClip {
public:
    ScopedClip(RenderContext& context, const Rect& rect) : context_(context) { context_.PushClip(rect); }
    ~ScopedClip() { context_.PopClip(); }
    ScopedClip(const ScopedClip&) = delete;
    ScopedClip& operator=(const ScopedClip&) = delete;

private:
    RenderContext& context_;
};

// Restores the alpha when it goes out of scope.
class ScopedAlpha {
public:
    ScopedAlpha(RenderContext& context, float alpha) : context_(context) { context_.PushAlpha(alpha); }
    ~ScopedAlpha() { context_.PopAlpha(); }
    ScopedAlpha(const ScopedAlpha&) = delete;
    ScopedAlpha& operator=(const ScopedAlpha&) = delete;

private:
    RenderContext& context_;
};

}  // namespace velmora
