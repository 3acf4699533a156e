#pragma once
// Inside the render module: batches coloured and textured triangles and hands them to
// either an SDL renderer (the window, through SDL_RenderGeometry) or our own rasterizer
// (the headless frame, drawn straight into its pixels). Also keeps the clip and owns the
// font library. Public headers only forward-declare it.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace velmora {

class FontLibrary;

// Laid out like SDL_Vertex (position, colour bytes, texture coordinate).
struct RenderVertex {
    float x, y;
    std::uint8_t r, g, b, a;
    float u, v;
};

// Target pixels, origin top left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Triangles of the batch that fan round one vertex and together cover a convex shape
// (discs, caps, convex polygons): our rasterizer fills them as one polygon.
struct ConvexFan {
    std::size_t firstIndex;  // where its triangles start in the index list
    int triangles;
    int pivot, firstRim, rimCount;  // vertex indices: the rim runs firstRim .. firstRim + rimCount - 1
    bool closed;                    // the rim goes all the way round the pivot
};

// How an image is sampled where it is not drawn one texel to a pixel.
enum class ImageSampling {
    Default,  // smoothly through an SDL renderer, at the nearest texel in our rasterizer (text)
    Nearest,  // an image always drawn one texel to a pixel: the same there, and far cheaper for a GPU-less GL
    Smooth,   // between the four nearest texels everywhere: an image drawn larger than it is
};

// An image the backend can draw: a texture for an SDL renderer, or ARGB pixels for ours.
struct BackendImage {
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = nullptr;
    int width = 0, height = 0;
    ImageSampling sampling = ImageSampling::Default;
    bool valid() const { return texture || surface; }
};

class RenderBackend {
public:
    // Draws through the renderer, which must outlive the backend.
    explicit RenderBackend(SDL_Renderer* renderer);
    // Draws into the surface (32-bit ARGB), which must outlive the backend.
    explicit RenderBackend(SDL_Surface* target);
    ~RenderBackend();
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    FontLibrary& fonts() { return *fonts_; }

    // Makes a drawable image of a 32-bit surface (the surface is consumed); FreeImage ends it.
    BackendImage MakeImage(SDL_Surface* surface, ImageSampling sampling = ImageSampling::Default);
    void FreeImage(BackendImage& image);
    // Copies ARGB pixels (`pitch` pixels a row) over the whole image, which keeps its size.
    void UpdateImage(BackendImage& image, const std::uint32_t* pixels, int pitch);

    // Triangles added next sample this image (none: plain colour); a change flushes.
    void UseImage(const BackendImage* image) {
        if (image != image_) {
            Flush();
            image_ = image;
        }
    }
    // Room for `count` vertices; returns the index of the first, to build indices on.
    int AddVertices(int count, RenderVertex*& out) {
        const auto first = vertices_.size();
        vertices_.resize(first + static_cast<std::size_t>(count));
        out = vertices_.data() + first;
        return static_cast<int>(first);
    }
    void AddTriangle(int a, int b, int c) {
        indices_.push_back(a);
        indices_.push_back(b);
        indices_.push_back(c);
    }
    // Triangles (pivot, rim k, rim k+1) of a shape known to be convex; `closed` adds the
    // triangle from the last rim vertex back to the first.
    void AddConvexFan(int pivot, int firstRim, int rimCount, bool closed) {
        const int triangles = closed ? rimCount : rimCount - 1;
        if (triangles <= 0) return;
        fans_.push_back({indices_.size(), triangles, pivot, firstRim, rimCount, closed});
        for (int k = 0; k < triangles; ++k) AddTriangle(pivot, firstRim + k, firstRim + (k + 1) % rimCount);
    }

    // Sends the batch on.
    void Flush();
    void SetClip(const std::optional<PixelRect>& clip);

    void BeginFrame();
    void EndFrame();
    std::uint64_t trianglesDrawn() const { return trianglesDrawn_ + indices_.size() / 3; }
    // Batches handed to the target since BeginFrame (a window's draw calls; a batch the headless
    // frame fills counts as one too), the pending one included.
    std::uint64_t drawCalls() const { return drawCalls_ + (indices_.empty() ? 0 : 1); }

private:
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;
    std::unique_ptr<FontLibrary> fonts_;
    const BackendImage* image_ = nullptr;
    std::optional<PixelRect> clip_;
    std::vector<RenderVertex> vertices_;
    std::vector<int> indices_;
    std::vector<ConvexFan> fans_;
    void DrawThroughRenderer();
    void SendToRenderer(std::size_t firstIndex, std::size_t indexCount, bool opaque);

    std::uint64_t trianglesDrawn_ = 0;
    std::uint64_t drawCalls_ = 0;
};

}  // namespace velmora
