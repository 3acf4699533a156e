#include "engine/render/SoftwareRasterizer.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace velmora {
namespace {

inline std::uint32_t Div255(std::uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

inline std::uint32_t Pack(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return 0xFF000000u | (r << 16) | (g << 8) | b; }

// A colour with its alpha, ready to lay over opaque pixels: red and blue share one word so
// both blend in one multiply. s * a + d * (255 - a) never passes 255 * 255, so lanes never spill.
struct Tint {
    std::uint32_t redBlue;  // (r * a) << 16 | (b * a)
    std::uint32_t green;    // (g * a) << 8
    std::uint32_t inverse;  // 255 - a

    Tint(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
        : redBlue(((r * a) << 16) | (b * a)), green((g * a) << 8), inverse(255 - a) {}

    std::uint32_t Over(std::uint32_t dst) const {
        std::uint32_t rb = (dst & 0x00FF00FFu) * inverse + redBlue + 0x00800080u;
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        std::uint32_t g = ((dst >> 8) & 0xFFu) * inverse + (green >> 8) + 0x80u;
        g = ((g + (g >> 8)) >> 8) & 0xFFu;
        return 0xFF000000u | rb | (g << 8);
    }
};

// An edge from its upper end to its lower end, as pixel rows cross it.
struct Edge {
    float top, bottom;  // y of the two ends, top <= bottom
    float x, slope;     // x at `top`, and dx per dy
    float At(float y) const { return x + (y - top) * slope; }
};

// Built from the two end points in y order, so triangles sharing the edge compute the very
// same crossings and meet without gaps or overlaps.
Edge MakeEdge(const RenderVertex& p, const RenderVertex& q) {
    const RenderVertex& upper = (p.y < q.y || (p.y == q.y && p.x < q.x)) ? p : q;
    const RenderVertex& lower = &upper == &p ? q : p;
    const float dy = lower.y - upper.y;
    return {upper.y, lower.y, upper.x, dy > 0 ? (lower.x - upper.x) / dy : 0};
}

// A vertex attribute as a plane over the triangle: value at (x, y) = base + dx * x + dy * y.
struct Plane {
    float base = 0, dx = 0, dy = 0;
    float At(float x, float y) const { return base + dx * x + dy * y; }
};

Plane MakePlane(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c, float fa, float fb, float fc, float inverseArea) {
    Plane p;
    p.dx = ((fb - fa) * (c.y - a.y) - (fc - fa) * (b.y - a.y)) * inverseArea;
    p.dy = ((fc - fa) * (b.x - a.x) - (fb - fa) * (c.x - a.x)) * inverseArea;
    p.base = fa - p.dx * a.x - p.dy * a.y;
    return p;
}

bool SameColour(const RenderVertex& a, const RenderVertex& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

struct Span {
    int y, x0, x1;  // pixels x0 .. x1-1 of row y
};

int FirstRow(float y) { return static_cast<int>(std::ceil(y - 0.5f)); }

// Covers the pixels whose centres lie in [left, right).
template <typename Fill>
void EmitSpan(int y, float left, float right, const PixelRect& clip, Fill& fill) {
    const int x0 = std::max(clip.x, FirstRow(left));
    const int x1 = std::min(clip.x + clip.w, FirstRow(right));
    if (x0 < x1) fill(Span{y, x0, x1});
}

// Rows whose centres fall in [top, bottom) of a shape, inside the clip.
struct RowRange {
    int first, end;
};
RowRange Rows(float top, float bottom, const PixelRect& clip) {
    return {std::max(clip.y, FirstRow(top)), std::min(clip.y + clip.h, FirstRow(bottom))};
}

// Calls `fill(span)` for each covered row of the triangle, inside the clip.
template <typename Fill>
void ForEachTriangleSpan(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c, const PixelRect& clip, Fill fill) {
    const Edge edges[3] = {MakeEdge(a, b), MakeEdge(b, c), MakeEdge(c, a)};
    const float top = std::min({a.y, b.y, c.y}), bottom = std::max({a.y, b.y, c.y});
    const RowRange rows = Rows(top, bottom, clip);
    for (int y = rows.first; y < rows.end; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        float left = 1e30f, right = -1e30f;
        for (const Edge& e : edges) {
            if (yc < e.top || yc >= e.bottom) continue;
            const float x = e.At(yc);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        if (left < right) EmitSpan(y, left, right, clip, fill);
    }
}

template <typename Fill>
void FillSpansOfColour(const RasterTarget& target, const RenderVertex& colour, Fill forEachSpan) {
    if (colour.a == 0) return;
    const std::uint32_t opaque = Pack(colour.r, colour.g, colour.b);
    const Tint tint(colour.r, colour.g, colour.b, colour.a);
    const bool solid = colour.a == 255;
    forEachSpan([&](const Span& s) {
        std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(s.y) * target.pitch;
        if (solid) {
            std::fill(row + s.x0, row + s.x1, opaque);
        } else {
            for (int x = s.x0; x < s.x1; ++x) row[x] = tint.Over(row[x]);
        }
    });
}

std::uint32_t NearestTexel(const RasterImage& image, float u, float v) {
    const int tx = std::clamp(static_cast<int>(u), 0, image.width - 1);
    const int ty = std::clamp(static_cast<int>(v), 0, image.height - 1);
    return image.pixels[static_cast<std::ptrdiff_t>(ty) * image.pitch + tx];
}

// The four texels round (u, v) weighted by nearness, the edge texels repeated beyond the edge.
std::uint32_t SmoothTexel(const RasterImage& image, float u, float v) {
    const float x = u - 0.5f, y = v - 0.5f;
    const float fx = std::floor(x), fy = std::floor(y);
    const auto weight = [](float f) { return static_cast<std::uint32_t>(f * 256.0f + 0.5f); };
    const std::uint32_t wx = weight(x - fx), wy = weight(y - fy);
    const int x0 = std::clamp(static_cast<int>(fx), 0, image.width - 1), x1 = std::clamp(static_cast<int>(fx) + 1, 0, image.width - 1);
    const int y0 = std::clamp(static_cast<int>(fy), 0, image.height - 1), y1 = std::clamp(static_cast<int>(fy) + 1, 0, image.height - 1);
    const std::uint32_t* top = image.pixels + static_cast<std::ptrdiff_t>(y0) * image.pitch;
    const std::uint32_t* bottom = image.pixels + static_cast<std::ptrdiff_t>(y1) * image.pitch;
    const std::uint32_t t0 = top[x0], t1 = top[x1], b0 = bottom[x0], b1 = bottom[x1];
    std::uint32_t texel = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const auto channel = [shift](std::uint32_t t) { return (t >> shift) & 0xFF; };
        const std::uint32_t upper = channel(t0) * (256 - wx) + channel(t1) * wx;
        const std::uint32_t lower = channel(b0) * (256 - wx) + channel(b1) * wx;
        texel |= ((upper * (256 - wy) + lower * wy + (1u << 15)) >> 16) << shift;
    }
    return texel;
}

void FillTriangle(const RasterTarget& target, const PixelRect& clip, const RenderVertex& a, const RenderVertex& b,
                  const RenderVertex& c, const RasterImage* image) {
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (std::fabs(area) < 1e-6f) return;
    if (!image && SameColour(a, b) && SameColour(b, c)) {
        FillSpansOfColour(target, a, [&](auto fill) { ForEachTriangleSpan(a, b, c, clip, fill); });
        return;
    }
    const float inverseArea = 1.0f / area;
    const Plane pr = MakePlane(a, b, c, a.r, b.r, c.r, inverseArea);
    const Plane pg = MakePlane(a, b, c, a.g, b.g, c.g, inverseArea);
    const Plane pb = MakePlane(a, b, c, a.b, b.b, c.b, inverseArea);
    const Plane pa = MakePlane(a, b, c, a.a, b.a, c.a, inverseArea);
    Plane pu, pv;
    if (image) {
        const float w = static_cast<float>(image->width), h = static_cast<float>(image->height);
        pu = MakePlane(a, b, c, a.u * w, b.u * w, c.u * w, inverseArea);
        pv = MakePlane(a, b, c, a.v * h, b.v * h, c.v * h, inverseArea);
    }
    auto clampByte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    ForEachTriangleSpan(a, b, c, clip, [&](const Span& s) {
        std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(s.y) * target.pitch;
        const float yc = static_cast<float>(s.y) + 0.5f;
        const float x0 = static_cast<float>(s.x0) + 0.5f;
        float r = pr.At(x0, yc), g = pg.At(x0, yc), bl = pb.At(x0, yc), al = pa.At(x0, yc);
        float u = image ? pu.At(x0, yc) : 0, v = image ? pv.At(x0, yc) : 0;
        for (int x = s.x0; x < s.x1; ++x) {
            std::uint32_t cr = clampByte(r), cg = clampByte(g), cb = clampByte(bl), ca = clampByte(al);
            if (image) {
                const std::uint32_t texel = image->smooth ? SmoothTexel(*image, u, v) : NearestTexel(*image, u, v);
                cr = Div255(cr * ((texel >> 16) & 0xFF));
                cg = Div255(cg * ((texel >> 8) & 0xFF));
                cb = Div255(cb * (texel & 0xFF));
                ca = Div255(ca * (texel >> 24));
                u += pu.dx;
                v += pv.dx;
            }
            if (ca == 255) {
                row[x] = Pack(cr, cg, cb);
            } else if (ca > 0) {
                row[x] = Tint(cr, cg, cb, ca).Over(row[x]);
            }
            r += pr.dx;
            g += pg.dx;
            bl += pb.dx;
            al += pa.dx;
        }
    });
}

// Walks one side of a convex outline from its top vertex down to its bottom vertex.
class Chain {
public:
    Chain(const std::vector<const RenderVertex*>& outline, std::size_t top, std::size_t bottom, int step)
        : outline_(outline), at_(top), bottom_(bottom), step_(step) {
        Advance();
    }
    // x where the chain crosses row centre `y` (rows are visited top to bottom); false past its end.
    bool CrossingAt(float y, float& x) {
        while (edge_.bottom <= y && at_ != bottom_) Advance();
        if (y < edge_.top || y >= edge_.bottom) return false;
        x = edge_.At(y);
        return true;
    }

private:
    void Advance() {
        const std::size_t n = outline_.size();
        const std::size_t next = (at_ + n + static_cast<std::size_t>(step_ + static_cast<int>(n))) % n;
        edge_ = MakeEdge(*outline_[at_], *outline_[next]);
        at_ = next;
    }
    const std::vector<const RenderVertex*>& outline_;
    std::size_t at_, bottom_;
    int step_;
    Edge edge_{};
};

// A convex fan of one colour, filled as the polygon it covers: one span per row instead of
// one per triangle, found by walking the outline's two sides.
bool FillConvexFan(const RasterTarget& target, const PixelRect& clip, const RenderVertex* vertices, const ConvexFan& fan,
                   std::vector<const RenderVertex*>& outline) {
    const RenderVertex& colour = vertices[fan.pivot];
    for (int k = 0; k < fan.rimCount; ++k) {
        if (!SameColour(vertices[fan.firstRim + k], colour)) return false;
    }
    outline.clear();
    if (!fan.closed) outline.push_back(&colour);
    for (int k = 0; k < fan.rimCount; ++k) outline.push_back(&vertices[fan.firstRim + k]);
    std::size_t top = 0, bottom = 0;
    for (std::size_t k = 1; k < outline.size(); ++k) {
        if (outline[k]->y < outline[top]->y) top = k;
        if (outline[k]->y > outline[bottom]->y) bottom = k;
    }
    if (top == bottom) return true;  // no height: nothing to cover
    const RowRange rows = Rows(outline[top]->y, outline[bottom]->y, clip);
    Chain forward(outline, top, bottom, 1), backward(outline, top, bottom, -1);
    FillSpansOfColour(target, colour, [&](auto fill) {
        for (int y = rows.first; y < rows.end; ++y) {
            const float yc = static_cast<float>(y) + 0.5f;
            float a = 0, b = 0;
            if (!forward.CrossingAt(yc, a) || !backward.CrossingAt(yc, b)) continue;
            if (a != b) EmitSpan(y, std::min(a, b), std::max(a, b), clip, fill);
        }
    });
    return true;
}

}  // namespace

void RasterizeTriangles(const RasterTarget& target, const PixelRect& clip, const RenderVertex* vertices,
                        const int* indices, std::size_t indexCount, std::span<const ConvexFan> fans,
                        const RasterImage* image) {
    PixelRect area = clip;
    const int x1 = std::min(area.x + area.w, target.width), y1 = std::min(area.y + area.h, target.height);
    area.x = std::max(area.x, 0);
    area.y = std::max(area.y, 0);
    area.w = x1 - area.x;
    area.h = y1 - area.y;
    if (area.w <= 0 || area.h <= 0) return;
    std::vector<const RenderVertex*> scratch;
    std::size_t nextFan = 0;
    for (std::size_t i = 0; i + 2 < indexCount;) {
        while (nextFan < fans.size() && fans[nextFan].firstIndex < i) ++nextFan;
        if (!image && nextFan < fans.size() && fans[nextFan].firstIndex == i) {
            const ConvexFan& fan = fans[nextFan++];
            if (FillConvexFan(target, area, vertices, fan, scratch)) {
                i += static_cast<std::size_t>(fan.triangles) * 3;
                continue;
            }
        }
        FillTriangle(target, area, vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], image);
        i += 3;
    }
}

}  // namespace velmora
