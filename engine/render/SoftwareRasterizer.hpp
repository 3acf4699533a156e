#pragma once
// Inside the render module: draws batched triangles straight into a 32-bit ARGB pixel
// buffer (the headless frame). SDL's own software renderer pays a heavy price per triangle;
// this one costs little more than the pixels it covers. Pixel centres decide coverage with
// a top-left rule, so triangles that share an edge neither overlap nor leave cracks.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/render/RenderBackend.hpp"

namespace velmora {

struct RasterTarget {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;  // in pixels
    int width = 0, height = 0;
};

struct RasterImage {
    const std::uint32_t* pixels = nullptr;  // ARGB, straight alpha
    int pitch = 0;                          // in pixels
    int width = 0, height = 0;
    bool smooth = false;  // sampled between its four nearest texels, else at the nearest one
};

// Blends the triangles (three indices each) over the target, inside `clip`; with an image
// the vertices' texture coordinates sample it, tinted by the vertex colour.
// Convex fans of one colour (sorted by first index) are filled as whole polygons.
void RasterizeTriangles(const RasterTarget& target, const PixelRect& clip, const RenderVertex* vertices,
                        const int* indices, std::size_t indexCount, std::span<const ConvexFan> fans,
                        const RasterImage* image);

}  // namespace velmora
