/*
 * Turns draw calls for shapes, strokes, images and text into coloured or textured triangles in
 * canvas pixels and adds them to the backend's batch. A point goes through the model matrix and
 * then the view, both folded into combined_, which is rebuilt when either changes; the current
 * alpha is folded into the colour's alpha byte. A draw leaves early when the clip is empty or
 * nothing would show, then selects its image (or none), then reserves vertices and builds indices
 * on the returned base. Matrix, alpha and clip pushes are undone by their pops or dropped by
 * ResetState, and EndFrame sends the last batch on.
 */
#include "engine/render/RenderContext.hpp"

#include "engine/render/PixelImage.hpp"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/FontLibrary.hpp"
#include "engine/render/Bitmap.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/StrokeFont.hpp"
#include "engine/render/Triangulate.hpp"

namespace velmora {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kMinSegments = 8;
// Also sizes the table of cached unit circles, so a larger segment count must not reach
// UnitCircle. Both limits are multiples of four, which keeps the rounding in SegmentsFor valid
// after its clamp.
constexpr int kMaxSegments = 256;

struct Rgba {
    std::uint8_t r, g, b, a;
};

// Clamps first, so overbright colours saturate instead of wrapping round; the added half rounds to
// nearest: 0.5 gives 127.5 + 0.5 = 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
// Alpha alone is scaled by the context's alpha; red, green and blue stay as they are, since the
// colours are straight, not premultiplied.
Rgba ToRgba(Color c, float alpha) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a * alpha)}; }

// Writes one vertex, with the point already in canvas pixels, so later matrix changes do not move
// what is batched. The matrix columns are (a, b) and (c, d); `u` and `w` are the texture
// coordinate.
inline void Put(RenderVertex& v, const Affine2D& m, Vector2 p, Rgba c, float u = 0, float w = 0) {
    v.x = m.a * p.x + m.c * p.y + m.tx;
    v.y = m.b * p.x + m.d * p.y + m.ty;
    v.r = c.r;
    v.g = c.g;
    v.b = c.b;
    v.a = c.a;
    v.u = u;
    v.v = w;
}

Vector2 Perp(Vector2 v) { return {-v.y, v.x}; }  // a quarter turn counter-clockwise
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
Vector2 Rotate(Vector2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The pieces are views into `text`, which must outlive them. There is at least one line even for
// empty text, so dividing by the line count is allowed, and a trailing newline adds an empty line:
// "a\n" gives "a" and "".
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a two-byte letter counts
// once, just as DrawFallbackText advances once for it.
int CodePoints(std::string_view text) {
    int count = 0;
    for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// Fallback letters: one grid unit is this much of the font size; lines are 1.2 sizes apart.
constexpr float kStrokeUnit = 1.0f / 9.0f;
constexpr float kLineSpacing = 1.2f;

// One straight piece of a stroke. L and R are the left and right side as seen when travelling from
// start to end; the joint pass in Stroke moves the corners on the inside of a bend before any quad
// is sent.
struct StrokeSegment {
    Vector2 dir, normal;
    float length;
    Vector2 startL, startR, endL, endR;
    // Whether a fan pivots on the centre point of that end; the quad then takes the centre
    // as a corner too, so the fan's edges meet its edges exactly (no T-junction cracks).
    bool centreAtStart = false, centreAtEnd = false;
};

// A round piece of a stroke: a cap, or the outside of a bend.
struct StrokeFan {
    // Index into the stroke's points, half widths and colours; the arc is centred on that point
    // even where the pivot is elsewhere.
    std::size_t vertex;
    Vector2 pivot;  // fan centre
    Vector2 from;   // offset from the vertex where the arc starts
    Vector2 to;     // and where it ends: exactly the neighbouring quad's corner, so no seam shows
    float sweep;    // radians, counter-clockwise when positive
};

struct Anchor {
    float x;  // 0 left, 0.5 centre, 1 right
    float y;  // 0 top, 0.5 middle, 1 bottom
};
// Relies on the enum running row by row, three anchors a row from the top left: value 5 gives x =
// 2 * 0.5 = 1 and y = 1 * 0.5 = 0.5, the right middle.
Anchor AnchorOf(TextAnchor anchor) {
    const int i = static_cast<int>(anchor);
    return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}
}  // namespace

// The stacks hold the values to go back to; the current model matrix and alpha live in the context
// itself, while the current clip lives here beside its stack.
struct RenderContext::State {
    std::vector<Affine2D> matrices;
    std::vector<float> alphas;
    struct ClipState {
        std::optional<PixelRect> clip;
        bool empty;
    };
    std::vector<ClipState> clips;
    std::optional<PixelRect> clip;
    // Set when the clips on the stack leave no pixel in common. Draws test this flag instead of
    // handing the backend an empty rectangle.
    bool clipEmpty = false;
    // Indexed directly by segment count, hence one slot more than the maximum. The outer vector is
    // not resized later, so a reference to one circle survives another being filled in.
    std::vector<std::vector<Vector2>> unitCircles = std::vector<std::vector<Vector2>>(kMaxSegments + 1);

    // The backend's copy of each bitmap drawn, by bitmap id; freed with the context.
    std::unordered_map<std::uint64_t, BackendImage> bitmaps;
    struct PaintedImage {
        BackendImage image;
        // Zero stands for nothing uploaded yet: an image with room has been Reset at least once,
        // so its own version is 1 or more.
        std::uint64_t version = 0;
        std::uint64_t lastDrawnFrame = 0;
    };
    // The backend keeps a pointer to the selected image between draws. Entries of an unordered_map
    // stay where they are when it grows, so that pointer holds until the entry is erased; a
    // container that moves its values would break the pending batch.
    std::unordered_map<std::uint64_t, PaintedImage> painted;  // by PixelImage id
    std::uint64_t frame = 0;

    // Scratch for strokes, kept to avoid allocating per line.
    std::vector<Vector2> points;
    std::vector<float> halfWidths;
    std::vector<Rgba> colors;
    std::vector<StrokeSegment> segments;
    std::vector<StrokeFan> fans;
    std::vector<Vector2> polygon;
    std::vector<FontLibrary::PixelLayer> pixelLayers;

    // Points on the unit circle, counter-clockwise from (1, 0), worked out on first use and then
    // reused. The first point is not repeated at the end, so users must close the ring themselves.
    const std::vector<Vector2>& UnitCircle(int segments) {
        auto& circle = unitCircles[static_cast<std::size_t>(segments)];
        if (circle.empty()) {
            circle.reserve(static_cast<std::size_t>(segments));
            for (int k = 0; k < segments; ++k) {
                const float angle = 2 * kPi * static_cast<float>(k) / static_cast<float>(segments);
                circle.emplace_back(std::cos(angle), std::sin(angle));
            }
        }
        return circle;
    }
};

// Starting in canvas space fills in the view and combined matrices, so they are usable even before
// the first BeginFrame.
RenderContext::RenderContext(RenderBackend& backend) : backend_(backend), state_(std::make_unique<State>()) {
    UseCanvasSpace();
}

// The images were made by the backend and go back to it here, so the backend must outlive the
// context.
RenderContext::~RenderContext() {
    for (auto& [id, image] : state_->bitmaps) backend_.FreeImage(image);
    for (auto& [id, painted] : state_->painted) backend_.FreeImage(painted.image);
}

// Draws the top left `used` pixels of the image's room over `rect`. The room may be larger than
// the picture, so the texture coordinates stop short of 1: 100 used of 128 wide gives u = 0.78125.
void RenderContext::DrawPixels(const PixelImage& image, Vector2 used, const Rect& rect) {
    const Rgba rgba = ToRgba(Color::White(), alpha_);
    if (Clipped() || rgba.a == 0 || rect.width <= 0 || rect.height <= 0 || image.width() <= 0) return;
    // One texel a pixel is drawn at the nearest texel; an image drawn larger is blended smoothly.
    const float scale = ModelScale();
    // At 20 pixels a unit, a rect 10 units wide covers 200 pixels, so 200 used texels count as one
    // to one; half a pixel of slack absorbs rounding.
    const bool onePixelATexel = std::fabs(rect.width * scale - used.x) < 0.5f && std::fabs(rect.height * scale - used.y) < 0.5f;
    const ImageSampling sampling = onePixelATexel ? ImageSampling::Nearest : ImageSampling::Smooth;
    State::PaintedImage& painted = state_->painted[image.id()];
    painted.lastDrawnFrame = state_->frame;
    // Room and sampling are fixed when the backend image is made, so a change of either needs a
    // new one. FreeImage flushes first if the pending batch still shows the old image.
    if (painted.image.width != image.width() || painted.image.height != image.height() || painted.image.sampling != sampling) {
        backend_.FreeImage(painted.image);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image.width(), image.height(), 32, SDL_PIXELFORMAT_ARGB8888);
        painted.image = backend_.MakeImage(surface, sampling);
        painted.version = 0;
    }
    if (!painted.image.valid()) return;
    // The version moves on with Reset, not with the painting itself, so pixels must be painted
    // between Reset and this draw; ones changed later show up after the next Reset.
    if (painted.version != image.version()) {
        backend_.UpdateImage(painted.image, image.pixels(), image.width());
        painted.version = image.version();
    }
    // Must come before AddVertices: a change of image flushes and empties the vertex list, which
    // would leave `base` and `v` pointing at vertices that are gone.
    backend_.UseImage(&painted.image);
    const float u = used.x / static_cast<float>(image.width()), v1 = used.y / static_cast<float>(image.height());
    RenderVertex* v;
    const int base = backend_.AddVertices(4, v);
    // Rows of the image run downwards while y in the rect runs upwards, so row 0 goes to yMax.
    Put(v[0], combined_, {rect.xMin(), rect.yMax()}, rgba, 0, 0);
    Put(v[1], combined_, {rect.xMax(), rect.yMax()}, rgba, u, 0);
    Put(v[2], combined_, {rect.xMax(), rect.yMin()}, rgba, u, v1);
    Put(v[3], combined_, {rect.xMin(), rect.yMin()}, rgba, 0, v1);
    backend_.AddTriangle(base, base + 1, base + 2);
    backend_.AddTriangle(base, base + 2, base + 3);
}

// Uploads the bitmap at its first draw and finds it by id afterwards, so changes made to its
// pixels under the same id would not show. The copy is kept until the context is destroyed.
void RenderContext::DrawBitmap(const Bitmap& bitmap, const Rect& rect, Color tint) {
    const Rgba rgba = ToRgba(tint, alpha_);
    if (Clipped() || rgba.a == 0 || rect.width <= 0 || rect.height <= 0) return;
    auto found = state_->bitmaps.find(bitmap.id());
    if (found == state_->bitmaps.end()) {
        // Duplicated because MakeImage consumes the surface it is given. A failed upload is stored
        // too, as an invalid image, so it is not tried again at each draw.
        found = state_->bitmaps.emplace(bitmap.id(), backend_.MakeImage(SDL_DuplicateSurface(bitmap.pixels()))).first;
    }
    if (!found->second.valid()) return;
    backend_.UseImage(&found->second);
    RenderVertex* v;
    const int base = backend_.AddVertices(4, v);
    Put(v[0], combined_, {rect.xMin(), rect.yMax()}, rgba, 0, 0);
    Put(v[1], combined_, {rect.xMax(), rect.yMax()}, rgba, 1, 0);
    Put(v[2], combined_, {rect.xMax(), rect.yMin()}, rgba, 1, 1);
    Put(v[3], combined_, {rect.xMin(), rect.yMin()}, rgba, 0, 1);
    backend_.AddTriangle(base, base + 1, base + 2);
    backend_.AddTriangle(base, base + 2, base + 3);
}

// --- space ------------------------------------------------------------------------------

void RenderContext::SetView(RenderSpace space, Vector2 centre, float pixelsPerUnit) {
    space_ = space;
    pixelsPerUnit_ = pixelsPerUnit;
    // Scales, flips y (canvas pixels run downwards) and shifts so that `centre` lands in the
    // middle of the canvas: for x = centre.x the two pixelsPerUnit terms cancel and leave half the
    // canvas width.
    view_ = {pixelsPerUnit, 0, 0, -pixelsPerUnit, kCanvasWidth * 0.5f - centre.x * pixelsPerUnit,
             kCanvasHeight * 0.5f + centre.y * pixelsPerUnit, 0};
    model_ = {};
    // A new view starts with an empty matrix stack, so a PushMatrix made before the switch cannot
    // be popped after it. The alpha and clip stacks carry on.
    state_->matrices.clear();
    UpdateCombined();
}

// Takes the camera's position and size; its rotation plays no part in the view.
void RenderContext::UseWorldSpace(const Camera& camera) {
    UseWorldSpace(camera.transform().position().xy(), camera.orthographicSize);
}

void RenderContext::UseWorldSpace(Vector2 cameraCentre, float orthographicSize) {
    // The size is half the visible height: with 5, ten units fill the canvas from top to bottom.
    // The lower limit keeps a zero or negative size from dividing by zero or turning the picture
    // over.
    SetView(RenderSpace::World, cameraCentre, kCanvasHeight / (2 * std::max(orthographicSize, 1e-3f)));
}

// One unit is one pixel, with the origin in the middle of the canvas and y upwards.
void RenderContext::UseCanvasSpace() { SetView(RenderSpace::Canvas, {0, 0}, 1); }

// Goes through model and view to pixels from the top left, then back to canvas units, so the pixel
// in the middle of the canvas gives (0, 0).
Vector2 RenderContext::ToCanvas(Vector2 local) const {
    const Vector3 p = combined_.Apply({local.x, local.y, 0});
    return {p.x - kCanvasWidth * 0.5f, kCanvasHeight * 0.5f - p.y};
}

// --- model matrix -----------------------------------------------------------------------

void RenderContext::UpdateCombined() { combined_ = view_ * model_; }

// Replaces the model matrix without touching the stack: a PopMatrix afterwards still restores what
// was there at its PushMatrix.
void RenderContext::SetModelMatrix(const Affine2D& matrix) {
    model_ = matrix;
    UpdateCombined();
}

void RenderContext::PushMatrix(const Affine2D& matrix) {
    state_->matrices.push_back(model_);
    // The new matrix is on the right, so it acts on a point first, inside the space set up so far.
    // Nested pushes therefore behave like a child within its parent.
    model_ = model_ * matrix;
    UpdateCombined();
}

void RenderContext::PopMatrix() {
    assert(!state_->matrices.empty() && "PopMatrix without PushMatrix");
    // Where assertions are compiled out, one pop too many is ignored and leaves the matrix as it
    // is.
    if (state_->matrices.empty()) return;
    model_ = state_->matrices.back();
    state_->matrices.pop_back();
    UpdateCombined();
}

Affine2D RenderContext::Translation(Vector2 offset) { return {1, 0, 0, 1, offset.x, offset.y, 0}; }

// Counter-clockwise for positive angles in the y-up spaces: 90 degrees takes (1, 0) to (0, 1).
Affine2D RenderContext::Rotation(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {c, s, -s, c, 0, 0, 0};
}

Affine2D RenderContext::Scaling(Vector2 scale) { return {scale.x, 0, 0, scale.y, 0, 0, 0}; }

// A point is scaled, then turned, then moved. With scale 2, 90 degrees and offset (5, 0), the
// point (1, 0) becomes (2, 0), (0, 2) and last (5, 2).
Affine2D RenderContext::TRS(Vector2 offset, float degrees, Vector2 scale) {
    return Translation(offset) * Rotation(degrees) * Scaling(scale);
}

// Pixels per local unit, as the square root of the area factor; scaling by 4 across and 1 up
// counts as 2. The absolute value is needed because the view's flipped y makes the determinant
// negative.
float RenderContext::ModelScale() const { return std::sqrt(std::fabs(combined_.Determinant())); }

// Sides for a full circle, judged by its radius on screen rather than in local units, so the same
// shape gets more sides when zoomed in.
int RenderContext::SegmentsFor(float radius) const {
    const float pixels = radius * ModelScale();
    if (pixels <= 1) return kMinSegments;
    // Enough sides that no edge strays more than a third of a pixel from the true circle.
    const float step = std::acos(std::max(-1.0f, 1 - 0.33f / pixels));
    const int segments = static_cast<int>(std::ceil(2 * kPi / step));
    // Rounded up to a multiple of four so that a quarter circle gets a whole share. A radius of
    // 100 pixels gives a step of about 0.0813 and 78 sides, which becomes 80.
    return std::clamp((segments + 3) / 4 * 4, kMinSegments, kMaxSegments);
}

// --- alpha and clipping -----------------------------------------------------------------

void RenderContext::PushAlpha(float alpha) {
    state_->alphas.push_back(alpha_);
    // Nested alphas multiply: 0.5 inside 0.5 draws at 0.25. The clamp keeps an inner alpha above 1
    // from undoing the outer fade.
    alpha_ *= Mathf::Clamp01(alpha);
}

void RenderContext::PopAlpha() {
    assert(!state_->alphas.empty() && "PopAlpha without PushAlpha");
    if (state_->alphas.empty()) return;
    // Restored from the stack rather than divided back out, which could not recover from a pushed
    // alpha of 0.
    alpha_ = state_->alphas.back();
    state_->alphas.pop_back();
}

// Narrows the clip to the part shared with the current one. The clip is a pixel rectangle, so a
// turned rect clips to the upright box around it, not to its own outline.
void RenderContext::PushClip(const Rect& rect) {
    State& s = *state_;
    s.clips.push_back({s.clip, s.clipEmpty});
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    // All four corners are needed, since under a rotation any of them can be the outermost.
    for (Vector2 corner : {rect.min(), rect.max(), Vector2{rect.xMin(), rect.yMax()}, Vector2{rect.xMax(), rect.yMin()}}) {
        const Vector3 p = combined_.Apply({corner.x, corner.y, 0});
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    const PixelRect current = s.clip.value_or(PixelRect{0, 0, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)});
    // Rounded outwards so that pixels the rect covers in part are kept: an extent from 10.3 to
    // 20.2 becomes 10 to 21.
    const int x0 = std::max(current.x, static_cast<int>(std::floor(minX)));
    const int y0 = std::max(current.y, static_cast<int>(std::floor(minY)));
    const int x1 = std::min(current.x + current.w, static_cast<int>(std::ceil(maxX)));
    const int y1 = std::min(current.y + current.h, static_cast<int>(std::ceil(maxY)));
    // Once empty, everything pushed inside stays empty until the clip that caused it is popped.
    s.clipEmpty = s.clipEmpty || x1 <= x0 || y1 <= y0;
    s.clip = PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    // An empty clip is not passed on; the draws stop at Clipped() instead, and the backend keeps
    // the last clip it was given until PopClip sets one.
    if (!s.clipEmpty) backend_.SetClip(s.clip);
}

void RenderContext::PopClip() {
    State& s = *state_;
    assert(!s.clips.empty() && "PopClip without PushClip");
    if (s.clips.empty()) return;
    s.clip = s.clips.back().clip;
    s.clipEmpty = s.clips.back().empty;
    s.clips.pop_back();
    // SetClip flushes before it switches, so triangles batched under the inner clip are still cut
    // by it.
    backend_.SetClip(s.clip);
}

bool RenderContext::Clipped() const { return state_->clipEmpty; }

// --- shapes -----------------------------------------------------------------------------

void RenderContext::FillTriangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
    const Rgba rgba = ToRgba(color, alpha_);
    // Tests the alpha byte, so a colour too faint to round up to 1 of 255 is skipped without
    // ending the current batch.
    if (Clipped() || rgba.a == 0) return;
    backend_.UseImage(nullptr);
    RenderVertex* v;
    const int base = backend_.AddVertices(3, v);
    Put(v[0], combined_, a, rgba);
    Put(v[1], combined_, b, rgba);
    Put(v[2], combined_, c, rgba);
    backend_.AddTriangle(base, base + 1, base + 2);
}

// Takes three vertices a triangle, with one colour for all or one for each vertex. Leftover
// vertices are dropped: 8 vertices draw two triangles from the first 6.
void RenderContext::FillTriangles(std::span<const Vector2> vertices, std::span<const Color> colors) {
    if (Clipped() || vertices.size() < 3) return;
    assert(colors.size() == 1 || colors.size() >= vertices.size());
    if (colors.empty()) return;
    backend_.UseImage(nullptr);
    const std::size_t count = vertices.size() / 3 * 3;
    RenderVertex* v;
    const int base = backend_.AddVertices(static_cast<int>(count), v);
    for (std::size_t i = 0; i < count; ++i) {
        Put(v[i], combined_, vertices[i], ToRgba(colors.size() == 1 ? colors[0] : colors[i], alpha_));
    }
    for (int i = 0; i < static_cast<int>(count); i += 3) backend_.AddTriangle(base + i, base + i + 1, base + i + 2);
}

void RenderContext::FillRect(const Rect& rect, Color color) { FillRectGradient(rect, color, color); }

void RenderContext::FillRectGradient(const Rect& rect, Color top, Color bottom) {
    const Rgba t = ToRgba(top, alpha_), b = ToRgba(bottom, alpha_);
    // One visible end is enough to draw, since the colour, alpha included, is blended between the
    // corners.
    if (Clipped() || (t.a == 0 && b.a == 0) || rect.width <= 0 || rect.height <= 0) return;
    backend_.UseImage(nullptr);
    RenderVertex* v;
    const int base = backend_.AddVertices(4, v);
    Put(v[0], combined_, {rect.xMin(), rect.yMax()}, t);
    Put(v[1], combined_, {rect.xMax(), rect.yMax()}, t);
    Put(v[2], combined_, {rect.xMax(), rect.yMin()}, b);
    Put(v[3], combined_, {rect.xMin(), rect.yMin()}, b);
    backend_.AddTriangle(base, base + 1, base + 2);
    backend_.AddTriangle(base, base + 2, base + 3);
}

void RenderContext::FillRectGradientHorizontal(const Rect& rect, Color left, Color right) {
    const Rgba l = ToRgba(left, alpha_), r = ToRgba(right, alpha_);
    if (Clipped() || (l.a == 0 && r.a == 0) || rect.width <= 0 || rect.height <= 0) return;
    backend_.UseImage(nullptr);
    RenderVertex* v;
    const int base = backend_.AddVertices(4, v);
    Put(v[0], combined_, {rect.xMin(), rect.yMax()}, l);
    Put(v[1], combined_, {rect.xMax(), rect.yMax()}, r);
    Put(v[2], combined_, {rect.xMax(), rect.yMin()}, r);
    Put(v[3], combined_, {rect.xMin(), rect.yMin()}, l);
    backend_.AddTriangle(base, base + 1, base + 2);
    backend_.AddTriangle(base, base + 2, base + 3);
}

void RenderContext::FillRoundedRect(const Rect& rect, float radius, Color color) {
    if (rect.width <= 0 || rect.height <= 0) return;
    // The corners cannot be larger than half the shorter side: a 100 by 40 rect asked for radius
    // 30 gets 20, which makes its short ends half circles.
    const float r = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    // Rounding of less than half a pixel would not be seen, so four vertices do the job.
    if (r * ModelScale() < 0.5f) {
        FillRect(rect, color);
        return;
    }
    const int perCorner = std::max(2, SegmentsFor(r) / 4);
    auto& outline = state_->polygon;
    outline.clear();
    // Ordered bottom right, top right, top left, bottom left to match the start angles of -90, 0,
    // 90 and 180 degrees below, so the outline runs counter-clockwise without crossing itself.
    const Vector2 centres[4] = {{rect.xMax() - r, rect.yMin() + r},
                                {rect.xMax() - r, rect.yMax() - r},
                                {rect.xMin() + r, rect.yMax() - r},
                                {rect.xMin() + r, rect.yMin() + r}};
    for (int corner = 0; corner < 4; ++corner) {
        const float start = -kPi / 2 + static_cast<float>(corner) * kPi / 2;
        // Both ends of the quarter turn are included; the straight sides appear by joining one
        // corner's last point to the next corner's first.
        for (int k = 0; k <= perCorner; ++k) {
            const float angle = start + (kPi / 2) * static_cast<float>(k) / static_cast<float>(perCorner);
            outline.push_back(centres[corner] + Vector2{std::cos(angle), std::sin(angle)} * r);
        }
    }
    // The outline sits in shared scratch, which FillPolygon reads but does not write.
    FillPolygon(outline, color);
}

void RenderContext::FillCircle(Vector2 centre, float radius, Color color, int segments) {
    FillEllipse(centre, {radius, radius}, color, segments);
}

void RenderContext::FillEllipse(Vector2 centre, Vector2 radii, Color color, int segments) {
    const Rgba rgba = ToRgba(color, alpha_);
    if (Clipped() || rgba.a == 0 || radii.x <= 0 || radii.y <= 0) return;
    // The longer radius sets the count, so the flatter direction is at least as smooth. The
    // caller's count is clamped because it indexes the circle cache, and fewer than 3 sides
    // enclose nothing.
    const int n = segments > 0 ? std::clamp(segments, 3, kMaxSegments) : SegmentsFor(std::max(radii.x, radii.y));
    const auto& circle = state_->UnitCircle(n);
    backend_.UseImage(nullptr);
    RenderVertex* v;
    const int base = backend_.AddVertices(n + 1, v);
    Put(v[0], combined_, centre, rgba);
    for (int k = 0; k < n; ++k) {
        const Vector2 u = circle[static_cast<std::size_t>(k)];
        Put(v[k + 1], combined_, {centre.x + u.x * radii.x, centre.y + u.y * radii.y}, rgba);
    }
    // Vertex 0 is the centre and the rim follows it; a closed fan adds the last triangle back to
    // the first rim vertex, so no rim point is stored twice.
    backend_.AddConvexFan(base, base + 1, n, true);
}

// A disc with one colour at its centre and another on its rim; the blend between them comes from
// interpolating vertex colours over each triangle.
void RenderContext::FillRadialGradient(Vector2 centre, float radius, Color inner, Color outer, int segments) {
    const Rgba in = ToRgba(inner, alpha_), out = ToRgba(outer, alpha_);
    if (Clipped() || (in.a == 0 && out.a == 0) || radius <= 0) return;
    const int n = segments > 0 ? std::clamp(segments, 3, kMaxSegments) : SegmentsFor(radius);
    const auto& circle = state_->UnitCircle(n);
    backend_.UseImage(nullptr);
    RenderVertex* v;
    const int base = backend_.AddVertices(n + 1, v);
    Put(v[0], combined_, centre, in);
    for (int k = 0; k < n; ++k) Put(v[k + 1], combined_, centre + circle[static_cast<std::size_t>(k)] * radius, out);
    backend_.AddConvexFan(base, base + 1, n, true);
}

void RenderContext::FillArc(Vector2 centre, float innerRadius, float outerRadius, float fromDegrees, float toDegrees,
                            Color color) {
    const Rgba rgba = ToRgba(color, alpha_);
    // Angles run counter-clockwise from the x axis and the sweep is capped at one full turn, so
    // nothing is painted over twice; an end angle at or before the start draws nothing.
    const float sweep = std::min(toDegrees - fromDegrees, 360.0f) * Mathf::Deg2Rad;
    if (Clipped() || rgba.a == 0 || sweep <= 0 || outerRadius <= 0 || innerRadius >= outerRadius) return;
    // The arc's share of a full circle's sides: 100 degrees of an 80-sided circle is 22.2, so 23
    // pieces.
    const int n = std::max(1, static_cast<int>(std::ceil(static_cast<float>(SegmentsFor(outerRadius)) * sweep / (2 * kPi))));
    const float start = fromDegrees * Mathf::Deg2Rad;
    backend_.UseImage(nullptr);
    RenderVertex* v;
    if (innerRadius <= 0) {
        const int base = backend_.AddVertices(n + 2, v);
        Put(v[0], combined_, centre, rgba);
        for (int k = 0; k <= n; ++k) {
            const float a = start + sweep * static_cast<float>(k) / static_cast<float>(n);
            Put(v[k + 1], combined_, centre + Vector2{std::cos(a), std::sin(a)} * outerRadius, rgba);
        }
        // A slice of more than half a turn is not convex, and the backend may fill a convex fan as
        // a single polygon. Such a slice is sent as separate triangles instead.
        if (sweep <= kPi) {
            backend_.AddConvexFan(base, base + 1, n + 1, false);
        } else {
            for (int k = 0; k < n; ++k) backend_.AddTriangle(base, base + 1 + k, base + 2 + k);
        }
        return;
    }
    // Vertices alternate inner, outer along the arc. Piece k spans vertices 2k to 2k + 3 and is
    // split into two triangles, so neighbours share an edge and leave no gap.
    const int base = backend_.AddVertices(2 * (n + 1), v);
    for (int k = 0; k <= n; ++k) {
        const float a = start + sweep * static_cast<float>(k) / static_cast<float>(n);
        const Vector2 u{std::cos(a), std::sin(a)};
        Put(v[2 * k], combined_, centre + u * innerRadius, rgba);
        Put(v[2 * k + 1], combined_, centre + u * outerRadius, rgba);
    }
    for (int k = 0; k < n; ++k) {
        const int i = base + 2 * k;
        backend_.AddTriangle(i, i + 1, i + 3);
        backend_.AddTriangle(i, i + 3, i + 2);
    }
}

void RenderContext::FillPolygon(std::span<const Vector2> points, Color color) {
    if (points.size() < 3 || Clipped()) return;
    if (IsConvex(points)) {
        const Rgba rgba = ToRgba(color, alpha_);
        if (rgba.a == 0) return;
        backend_.UseImage(nullptr);
        RenderVertex* v;
        const int n = static_cast<int>(points.size());
        const int base = backend_.AddVertices(n, v);
        for (int k = 0; k < n; ++k) Put(v[k], combined_, points[static_cast<std::size_t>(k)], rgba);
        // The first point is the pivot and the other n - 1 are the rim, which is left open: 5
        // points give a rim of 4 and 3 triangles.
        backend_.AddConvexFan(base, base + 1, n - 1, false);
        return;
    }
    // A shape that is not convex would spill outside its outline as a fan, so it is cut into
    // triangles over the same points first.
    const std::vector<int> indices = TriangulatePolygon(points);
    FillMesh(points, indices, color);
}

// Vertices are shared between triangles, and the indices count from the first of `points`. They
// are not checked here, so each must be less than points.size(); one or two left over at the end
// are ignored.
void RenderContext::FillMesh(std::span<const Vector2> points, std::span<const int> indices, Color color) {
    const Rgba rgba = ToRgba(color, alpha_);
    if (Clipped() || rgba.a == 0 || indices.size() < 3) return;
    backend_.UseImage(nullptr);
    RenderVertex* v;
    const int base = backend_.AddVertices(static_cast<int>(points.size()), v);
    for (std::size_t k = 0; k < points.size(); ++k) Put(v[k], combined_, points[k], rgba);
    for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
        backend_.AddTriangle(base + indices[k], base + indices[k + 1], base + indices[k + 2]);
    }
}

void RenderContext::StrokeLine(Vector2 a, Vector2 b, float width, Color color) {
    const Vector2 points[2] = {a, b};
    Stroke(points, {}, {}, width, color, false);
}

void RenderContext::StrokePolyline(std::span<const Vector2> points, float width, Color color, bool closed) {
    Stroke(points, {}, {}, width, color, closed);
}

void RenderContext::StrokePolylineGradient(std::span<const Vector2> points, std::span<const float> widths,
                                           std::span<const Color> colors) {
    // The width of 0 and the white are what empty spans fall back to: without widths nothing is
    // drawn, without colours the line is white.
    Stroke(points, widths, colors, 0, Color::White(), false);
}

void RenderContext::StrokeCircle(Vector2 centre, float radius, float width, Color color) {
    const float half = width * 0.5f;
    // The width straddles the radius: radius 10 and width 4 fill the ring from 8 to 12. A line
    // wider than the circle brings the inner radius to 0, and FillArc then draws a full disc.
    FillArc(centre, std::max(0.0f, radius - half), radius + half, 0, 360, color);
}

void RenderContext::StrokeRect(const Rect& rect, float width, Color color) {
    const Vector2 corners[4] = {rect.min(), {rect.xMax(), rect.yMin()}, rect.max(), {rect.xMin(), rect.yMax()}};
    Stroke(corners, {}, {}, width, color, true);
}

void RenderContext::StrokeRoundedRect(const Rect& rect, float radius, float width, Color color) {
    // Builds the same outline as FillRoundedRect. With radius 0 each corner yields its point
    // several times over, which Stroke drops as repeats.
    const float r = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    const int perCorner = std::max(2, SegmentsFor(r) / 4);
    std::vector<Vector2> outline;
    const Vector2 centres[4] = {{rect.xMax() - r, rect.yMin() + r},
                                {rect.xMax() - r, rect.yMax() - r},
                                {rect.xMin() + r, rect.yMax() - r},
                                {rect.xMin() + r, rect.yMin() + r}};
    for (int corner = 0; corner < 4; ++corner) {
        const float start = -kPi / 2 + static_cast<float>(corner) * kPi / 2;
        for (int k = 0; k <= perCorner; ++k) {
            const float angle = start + (kPi / 2) * static_cast<float>(k) / static_cast<float>(perCorner);
            outline.push_back(centres[corner] + Vector2{std::cos(angle), std::sin(angle)} * r);
        }
    }
    Stroke(outline, {}, {}, width, color, true);
}

// A thick polyline: a quad per segment; at each bend the inside meets at the miter point
// and the outside is filled with a round fan; round caps at both ends. The pieces do not
// overlap (except at bends sharper than their segments are long), so translucent lines
// blend evenly.
void RenderContext::Stroke(std::span<const Vector2> input, std::span<const float> widths, std::span<const Color> colors,
                           float width, Color color, bool closed) {
    if (Clipped() || input.empty()) return;
    State& s = *state_;
    auto& P = s.points;
    auto& H = s.halfWidths;
    auto& C = s.colors;
    P.clear();
    H.clear();
    C.clear();
    const float scale = ModelScale();
    // Points nearer than this to the last kept one are dropped, as a segment of no length has no
    // direction. At 50 pixels a unit the limit is 0.0002 units.
    const float minStep = scale > 0 ? 0.01f / scale : 1e-6f;  // a hundredth of a pixel
    bool anyVisible = false;
    for (std::size_t i = 0; i < input.size(); ++i) {
        // A list shorter than the points repeats its last entry: with 2 widths and 5 points,
        // points 1 to 4 all take the second width.
        const float h = 0.5f * (widths.empty() ? width : widths[std::min(i, widths.size() - 1)]);
        const Rgba c = ToRgba(colors.empty() ? color : colors[std::min(i, colors.size() - 1)], alpha_);
        // Skips the point together with its width and colour, so the three lists keep matching
        // indices.
        if (!P.empty() && Vector2::Distance(P.back(), input[i]) < minStep) continue;
        P.push_back(input[i]);
        H.push_back(std::max(0.0f, h));
        C.push_back(c);
        anyVisible = anyVisible || (c.a > 0 && h > 0);
    }
    if (!anyVisible) return;
    // A closed line whose caller repeated the first point at the end would get a closing segment
    // of no length; the copy goes.
    if (closed && P.size() > 2 && Vector2::Distance(P.front(), P.back()) < minStep) {
        P.pop_back();
        H.pop_back();
        C.pop_back();
    }
    const std::size_t m = P.size();
    if (m == 1) {
        // Passes the original colour, not C[0]: FillCircle applies the context's alpha itself, and
        // C already contains it.
        FillCircle(P[0], H[0], colors.empty() ? color : colors.front());  // a line of no length: a dot
        return;
    }
    // Two points enclose nothing, and closing them would draw the same segment there and back, so
    // they become an open line with caps.
    if (m < 3) closed = false;
    const std::size_t segments = closed ? m : m - 1;

    auto& seg = s.segments;
    seg.assign(segments, StrokeSegment{});
    for (std::size_t k = 0; k < segments; ++k) {
        // The remainder takes a closed line's last segment back to point 0; an open line stops
        // before that matters.
        const std::size_t i = k, j = (k + 1) % m;
        const Vector2 delta = P[j] - P[i];
        StrokeSegment& sg = seg[k];
        sg.length = delta.magnitude();
        sg.dir = delta / sg.length;
        sg.normal = Perp(sg.dir);
        // Corners start square to the segment, each end with its own half width, so a tapering
        // line comes out as a trapezium. The joints below then move the ones that must meet.
        sg.startL = P[i] + sg.normal * H[i];
        sg.startR = P[i] - sg.normal * H[i];
        sg.endL = P[j] + sg.normal * H[j];
        sg.endR = P[j] - sg.normal * H[j];
    }

    auto& fans = s.fans;
    fans.clear();
    // The arc's share of a full circle's sides, at least one. A half width of 10 pixels has 28
    // sides, so a bend of 2 radians takes 8.9, rounded up to 9.
    auto arcSegments = [&](float h, float sweep) {
        return std::max(1, static_cast<int>(std::ceil(static_cast<float>(SegmentsFor(h)) * std::fabs(sweep) / (2 * kPi))));
    };

    // An open line bends at its inner points, as its ends get caps; a closed one bends at every
    // point, the first included.
    const std::size_t firstJoint = closed ? 0 : 1;
    const std::size_t lastJoint = closed ? m : m - 1;
    for (std::size_t i = firstJoint; i < lastJoint; ++i) {
        // `in` ends at point i and `out` starts there. Adding `segments` before the remainder
        // makes point 0 of a closed line follow its last segment without going below zero.
        StrokeSegment& in = seg[(i + segments - 1) % segments];
        StrokeSegment& out = seg[i % segments];
        const float h = H[i];
        // Both directions have length 1, so this is the sine of the turn, positive to the left,
        // and `dot` is its cosine.
        const float turn = Cross(in.dir, out.dir);
        const float dot = Vector2::Dot(in.dir, out.dir);
        if (std::fabs(turn) < 1e-4f && dot > 0) {  // straight on: the two quads share an edge
            const Vector2 n = (in.normal + out.normal).normalized();
            // Nearly straight, the divisor is about 1, so the shared corners sit about one half
            // width from the point on either side.
            const float miter = h / std::max(0.5f, Vector2::Dot(n, in.normal));
            in.endL = out.startL = P[i] + n * miter;
            in.endR = out.startR = P[i] - n * miter;
            continue;
        }
        // A line doubling straight back has a turn of 0 and counts as a left turn, with an angle
        // of pi and so a half disc round its tip.
        const bool leftTurn = turn >= 0;
        const float side = leftTurn ? 1.0f : -1.0f;  // +1: the inside of the bend is on the left
        const float angle = std::atan2(std::fabs(turn), dot);  // how far the line turns, 0..pi
        const float reach = h * std::tan(angle * 0.5f);       // how far the miter reaches along each segment
        // Near a full reversal the tangent runs off to infinity, and a reach longer than either
        // segment would put the inner corner beyond that segment's far end.
        const bool miterFits = dot > -0.999f && reach <= std::min(in.length, out.length);
        Vector2 pivot = P[i];
        // Without a miter the quads keep their square corners and the fan turns round the point
        // itself, so both quads take that point as a corner.
        in.centreAtEnd = out.centreAtStart = !miterFits;
        if (miterFits) {
            const Vector2 bisector = (in.normal + out.normal).normalized() * side;
            // For a right angle and h = 2 the reach is 2 * tan 45 = 2 and the inner corner lies 2
            // / cos 45 = 2.83 from the point, where the inner edges of both quads cross.
            const Vector2 innerPoint = P[i] + bisector * (h / std::cos(angle * 0.5f));
            (leftTurn ? in.endL : in.endR) = innerPoint;
            (leftTurn ? out.startL : out.startR) = innerPoint;
            // With the inner corner as pivot, the fan covers the whole wedge between the two quads
            // and shares its two straight sides with them.
            pivot = innerPoint;
        }
        // The outside of the bend: from in's outer edge round to out's outer edge.
        fans.push_back({i, pivot, in.normal * (-side * h), out.normal * (-side * h), side * angle});
    }

    if (!closed) {
        // The caps pivot on the end points, so the end quads need those points as corners as well.
        seg.front().centreAtStart = true;
        seg.back().centreAtEnd = true;
    }
    backend_.UseImage(nullptr);
    RenderVertex* v;
    // Quads are sent after all joints are settled, since each joint rewrites corners of the
    // segments on both sides of it; on a closed line the first joint changes the last segment.
    for (std::size_t k = 0; k < segments; ++k) {
        const StrokeSegment& sg = seg[k];
        const std::size_t i = k, j = (k + 1) % m;
        // Corners in order round the quad: startL, startR, endR, endL, then the centres.
        const int base = backend_.AddVertices(6, v);
        Put(v[0], combined_, sg.startL, C[i]);
        Put(v[1], combined_, sg.startR, C[i]);
        Put(v[2], combined_, sg.endR, C[j]);
        Put(v[3], combined_, sg.endL, C[j]);
        // The centres are stored for each segment to keep a fixed layout of six; where a centre is
        // not used, no triangle refers to it.
        Put(v[4], combined_, P[i], C[i]);
        Put(v[5], combined_, P[j], C[j]);
        const int sL = base, sR = base + 1, eR = base + 2, eL = base + 3, sC = base + 4, eC = base + 5;
        // With both centres the outline has six corners and takes four triangles, with one it has
        // five and takes three, with none it is a plain quad of two.
        if (sg.centreAtStart && sg.centreAtEnd) {
            backend_.AddTriangle(sC, sR, eR);
            backend_.AddTriangle(sC, eR, eC);
            backend_.AddTriangle(sC, eC, eL);
            backend_.AddTriangle(sC, eL, sL);
        } else if (sg.centreAtStart) {
            backend_.AddTriangle(sC, sR, eR);
            backend_.AddTriangle(sC, eR, eL);
            backend_.AddTriangle(sC, eL, sL);
        } else if (sg.centreAtEnd) {
            // Fans out from the end centre, as the case above does from the start centre, so that
            // centre splits the end edge just where the round piece meets it.
            backend_.AddTriangle(eC, eL, sL);
            backend_.AddTriangle(eC, sL, sR);
            backend_.AddTriangle(eC, sR, eR);
        } else {
            backend_.AddTriangle(sL, sR, eR);
            backend_.AddTriangle(sL, eR, eL);
        }
    }
    if (!closed) {
        // Round caps: half discs turning from one edge to the other around the end.
        fans.push_back({0, P[0], seg.front().normal * H[0], seg.front().normal * -H[0], kPi});
        // Counter-clockwise from the right edge leads through the direction of travel, so the half
        // disc bulges beyond the end. Starting at the left edge would lay it over the line.
        fans.push_back({m - 1, P[m - 1], seg.back().normal * -H[m - 1], seg.back().normal * H[m - 1], kPi});
    }
    for (const StrokeFan& fan : fans) {
        const float h = H[fan.vertex];
        // A line tapering to nothing needs no round piece at that point.
        if (h <= 0) continue;
        const int n = arcSegments(h, fan.sweep);
        const int base = backend_.AddVertices(n + 2, v);
        const Rgba c = C[fan.vertex];
        Put(v[0], combined_, fan.pivot, c);
        for (int k = 0; k <= n; ++k) {
            const Vector2 offset = k == 0   ? fan.from
                                   : k == n ? fan.to
                                            : Rotate(fan.from, fan.sweep * static_cast<float>(k) / static_cast<float>(n));
            // Offsets are measured from the line's point, not from the fan's pivot, which may be
            // the inner corner of the bend.
            Put(v[k + 1], combined_, P[fan.vertex] + offset, c);
        }
        backend_.AddConvexFan(base, base + 1, n + 1, false);
    }
}

// --- text -------------------------------------------------------------------------------

bool RenderContext::hasFont() const { return backend_.fonts().hasFont(); }

// The size is in local units but depends on the current matrices, because it is measured at the
// pixel size the text would be drawn at. Measure under the same transform that will draw it.
Vector2 RenderContext::MeasureText(std::string_view text, float size) const {
    if (text.empty() || size <= 0) return {0, 0};
    const auto lines = SplitLines(text);
    FontLibrary& fonts = backend_.fonts();
    if (!fonts.hasFont()) {
        int widest = 0;
        for (auto line : lines) widest = std::max(widest, CodePoints(line));
        const float unit = size * kStrokeUnit;
        // The last letter's advance is cut by two grid units, and text with no letters gets 0
        // instead of a negative width.
        const float w = widest > 0 ? (static_cast<float>(widest * StrokeFont::kAdvance) - 2) * unit : 0;
        return {w, static_cast<float>(lines.size()) * size * kLineSpacing};
    }
    const float pixelSize = size * ModelScale();
    // DrawLayeredText picks the same whole pixel size, so measured and drawn text agree. At 50
    // pixels a unit, size 0.505 is 25.25 pixels and becomes 25, with 0.505 / 25 = 0.0202 units a
    // pixel making up the difference.
    const int px = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, FontLibrary::kMaxPixelSize);
    const float unitsPerPixel = size / static_cast<float>(px);
    int widest = 0;
    for (auto line : lines) widest = std::max(widest, fonts.MeasureWidth(line, px));
    return {static_cast<float>(widest) * unitsPerPixel,
            static_cast<float>(lines.size()) * static_cast<float>(fonts.LineHeight(px)) * unitsPerPixel};
}

// A single unshifted layer, multiplied by white, which leaves its colour alone.
void RenderContext::DrawText(std::string_view text, Vector2 position, float size, Color color, TextAnchor anchor) {
    const TextLayer face{{0, 0}, color};
    DrawLayeredText(text, position, size, std::span(&face, 1), Color::White(), anchor);
}

// Layers are painted in the order given, each over the ones before it. A single upright line with
// several layers can be flattened into one image and drawn as one quad; otherwise there is a quad
// for each layer and line.
void RenderContext::DrawLayeredText(std::string_view text, Vector2 position, float size, std::span<const TextLayer> layers,
                                    Color multiply, TextAnchor anchor) {
    const auto layerColor = [&](const TextLayer& layer) {
        return Color{layer.color.r * multiply.r, layer.color.g * multiply.g, layer.color.b * multiply.b,
                     layer.color.a * multiply.a};
    };
    bool anyVisible = false;
    for (const TextLayer& layer : layers) anyVisible = anyVisible || ToRgba(layerColor(layer), alpha_).a > 0;
    if (Clipped() || text.empty() || size <= 0 || !anyVisible) return;
    const float pixelSize = size * ModelScale();
    if (pixelSize < 1) return;
    const auto lines = SplitLines(text);
    const Vector2 block = MeasureText(text, size);
    const Anchor a = AnchorOf(anchor);
    // y runs upwards, so the block hangs down from here: a middle anchor on a block 36 high puts
    // the top 18 above `position`.
    const float top = position.y + block.y * a.y;
    const float lineHeight = block.y / static_cast<float>(lines.size());
    FontLibrary& fonts = backend_.fonts();

    if (!fonts.hasFont()) {
        for (const TextLayer& layer : layers) {
            for (std::size_t i = 0; i < lines.size(); ++i) {
                // Each line is aligned by its own width rather than the block's, so centred and
                // right-aligned text lines up line by line.
                const float w = MeasureText(lines[i], size).x;
                DrawFallbackText(lines[i], Vector2{position.x - w * a.x, top - lineHeight * static_cast<float>(i)} + layer.offset,
                                 size, layerColor(layer));
            }
        }
        return;
    }

    const int px = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, FontLibrary::kMaxPixelSize);
    const float unitsPerPixel = size / static_cast<float>(px);
    // Upright text at its natural size lands on whole pixels, so it stays crisp.
    const bool snap = std::fabs(combined_.b) < 1e-4f && std::fabs(combined_.c) < 1e-4f && combined_.a > 0 &&
                      combined_.d < 0 && std::fabs(combined_.a * unitsPerPixel - 1) < 1e-3f &&
                      std::fabs(-combined_.d * unitsPerPixel - 1) < 1e-3f;
    // One quad of `image`, its corner (left, top) pixels up and left of the point (x0, y0).
    const auto quad = [&](const BackendImage& image, float x0, float y0, int left, int topPixels, Rgba rgba) {
        const float w = static_cast<float>(image.width) * unitsPerPixel;
        const float h = static_cast<float>(image.height) * unitsPerPixel;
        const float x = x0 - static_cast<float>(left) * unitsPerPixel, y = y0 + static_cast<float>(topPixels) * unitsPerPixel;
        backend_.UseImage(&image);
        RenderVertex* v;
        const int base = backend_.AddVertices(4, v);
        Put(v[0], combined_, {x, y}, rgba, 0, 0);
        Put(v[1], combined_, {x + w, y}, rgba, 1, 0);
        Put(v[2], combined_, {x + w, y - h}, rgba, 1, 1);
        Put(v[3], combined_, {x, y - h}, rgba, 0, 1);
        if (snap) {
            // The face's corner on a whole pixel, the image's offset from it whole pixels too.
            Vector2 corner;
            const Affine2D& m = combined_;
            corner.x = std::round(m.a * x0 + m.c * y0 + m.tx) - static_cast<float>(left);
            corner.y = std::round(m.b * x0 + m.d * y0 + m.ty) - static_cast<float>(topPixels);
            const float iw = static_cast<float>(image.width), ih = static_cast<float>(image.height);
            // Put has already set colour and texture coordinates, so the positions alone are
            // replaced. Adding the image's whole size to a rounded corner keeps one texel to a
            // pixel: a corner at 100.4 goes to 100, and a 37 pixel image ends at 137.
            v[0].x = corner.x, v[0].y = corner.y;
            v[1].x = corner.x + iw, v[1].y = corner.y;
            v[2].x = corner.x + iw, v[2].y = corner.y + ih;
            v[3].x = corner.x, v[3].y = corner.y + ih;
        }
        backend_.AddTriangle(base, base + 1, base + 2);
        backend_.AddTriangle(base, base + 2, base + 3);
    };

    // The context's alpha goes on the quad and not into the flattened image, so overlapping layers
    // fade together as one picture.
    const Rgba multiplied = ToRgba(multiply, alpha_);
    // Flattened where nothing scales or turns the text; one growing in would be flattened anew
    // at every size it passes through, so it is drawn layer by layer.
    const bool upright = std::fabs(combined_.b) < 1e-4f && std::fabs(combined_.c) < 1e-4f && combined_.a > 0 && combined_.d < 0;
    // ModelScale includes the view, so dividing by the view's own pixels per unit leaves the
    // model's scale, which must be 1 here.
    if (layers.size() > 1 && lines.size() == 1 && upright && std::fabs(ModelScale() / pixelsPerUnit_ - 1) < 1e-4f) {
        const float x0 = position.x - static_cast<float>(fonts.MeasureWidth(lines[0], px)) * unitsPerPixel * a.x;
        // Each layer's offset in whole pixels (right and down) from the face; on whole pixels,
        // as far as each copy's own corner would have landed from the face's.
        const Affine2D& m = combined_;
        // The terms with m.b and m.c are left out because `upright` has just shown them to be
        // practically zero.
        const float cornerX = m.a * x0 + m.tx, cornerY = m.d * top + m.ty;
        std::vector<FontLibrary::PixelLayer>& pixelLayers = state_->pixelLayers;
        pixelLayers.clear();
        for (const TextLayer& layer : layers) {
            const Rgba c = ToRgba(layer.color, 1);
            // With the face's corner at 10.4 and an offset of 0.2 pixels, the copy lands on
            // round(10.6) - round(10.4) = 1 pixel to the right; rounding the offset alone would
            // give 0.
            const float dx = snap ? std::round(cornerX + m.a * layer.offset.x) - std::round(cornerX) : std::round(layer.offset.x / unitsPerPixel);
            const float dy = snap ? std::round(cornerY + m.d * layer.offset.y) - std::round(cornerY) : std::round(-layer.offset.y / unitsPerPixel);
            pixelLayers.push_back({static_cast<int>(dx), static_cast<int>(dy), c.r, c.g, c.b, c.a});
        }
        // A null result is not an error here: the text is then drawn layer by layer below.
        if (const FontLibrary::LayeredImage* flat = fonts.RenderLayered(lines[0], px, pixelLayers)) {
            quad(flat->image, x0, top, flat->left, flat->top, multiplied);
            return;
        }
    }
    for (const TextLayer& layer : layers) {
        const Rgba rgba = ToRgba(layerColor(layer), alpha_);
        if (rgba.a == 0) continue;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const FontLibrary::TextImage& image = fonts.Render(lines[i], px);
            // A line without an image is skipped, but the others keep their places because the
            // height comes from the line's index.
            if (!image.valid()) continue;
            const float width = static_cast<float>(image.width) * unitsPerPixel;
            quad(image, position.x - width * a.x + layer.offset.x, top - lineHeight * static_cast<float>(i) + layer.offset.y, 0, 0,
                 rgba);
        }
    }
    // The image stays selected: the next draw of the same string (the same label on every
    // button) joins this batch; any other draw selects its own.
}

void RenderContext::DrawFallbackText(std::string_view line, Vector2 topLeft, float size, Color color) {
    const float unit = size * kStrokeUnit;
    const float lineHeight = size * kLineSpacing;
    // Centres the capital letters in the line's height, leaving the same space above and below
    // them.
    const float baseline = topLeft.y - (lineHeight + StrokeFont::kCapHeight * unit) * 0.5f;
    const float strokeWidth = unit * 0.9f;
    float x = topLeft.x;
    std::vector<Vector2> stroke;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(line[i]);
        if ((byte & 0xC0) == 0x80) continue;  // the tail of a multi-byte character
        // Characters outside ASCII all ask for the same glyph, one for each character, which
        // matches the count MeasureText uses.
        const std::string_view glyph = StrokeFont::Glyph(byte < 0x80 ? static_cast<char>(byte) : '\x01');
        std::size_t k = 0;
        // A glyph is a run of digit pairs, x then y in grid units, with a space between strokes:
        // "0040 0444" draws (0, 0) to (4, 0), then (0, 4) to (4, 4).
        while (k < glyph.size()) {
            stroke.clear();
            while (k + 1 < glyph.size() && glyph[k] != ' ') {
                stroke.push_back({x + static_cast<float>(glyph[k] - '0') * unit, baseline + static_cast<float>(glyph[k + 1] - '0') * unit});
                k += 2;
            }
            // Steps over the space between strokes, and past the end after the last one, which is
            // what ends the outer loop.
            ++k;
            StrokePolyline(stroke, strokeWidth, color);
        }
        // Outside the stroke loop, so a character with no strokes still takes up its width.
        x += StrokeFont::kAdvance * unit;
    }
}

// --- frame ------------------------------------------------------------------------------

void RenderContext::BeginFrame() {
    backend_.BeginFrame();
    // The backend has just dropped its own clip, so forgetting ours first spares ResetState a
    // needless SetClip.
    state_->clip.reset();
    ResetState();
}

// Drops whatever was pushed and not popped, and returns to full alpha and canvas space. It leaves
// triangles already batched in place, so it can be called between draws within a frame.
void RenderContext::ResetState() {
    State& s = *state_;
    s.matrices.clear();
    s.alphas.clear();
    s.clips.clear();
    if (s.clip) backend_.SetClip(std::nullopt);
    s.clip.reset();
    s.clipEmpty = false;
    alpha_ = 1;
    UseCanvasSpace();
}

void RenderContext::EndFrame() {
    // The batch is sent before any painted image is freed below, as it may still show one of them.
    backend_.EndFrame();
    // A painted image not drawn for a while (its renderer gone or hidden) gives its texture back.
    constexpr std::uint64_t kKeepFrames = 120;
    ++state_->frame;
    for (auto it = state_->painted.begin(); it != state_->painted.end();) {
        // An image last drawn at count 5 is freed when the counter reaches 125. If it is drawn
        // again later, DrawPixels makes and fills a new one.
        if (state_->frame - it->second.lastDrawnFrame < kKeepFrames) {
            ++it;
            continue;
        }
        backend_.FreeImage(it->second.image);
        // erase returns the entry after the removed one, so the loop does not advance the iterator
        // itself here.
        it = state_->painted.erase(it);
    }
}

std::uint64_t RenderContext::trianglesDrawn() const { return backend_.trianglesDrawn(); }
std::uint64_t RenderContext::drawCalls() const { return backend_.drawCalls(); }

}  // namespace velmora
