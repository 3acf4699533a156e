#include "engine/render/RenderBackend.hpp"

#include <SDL.h>

#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/core/Log.hpp"
#include "engine/render/FontLibrary.hpp"
#include "engine/render/SoftwareRasterizer.hpp"

namespace velmora {

static_assert(sizeof(RenderVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(RenderVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(RenderVertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {
// Big batches are cheap; the cap only bounds the scratch memory kept between frames.
constexpr std::size_t kMaxKeptVertices = 1 << 16;
// Opaque triangles come out the same with blending off, and a GL without a GPU (a browser's
// software path, a cheap phone's driver) fills them several times faster: a run of them that
// covers at least this many pixels is drawn on its own, unblended. Smaller runs stay in the
// blended batch around them, where a separate call would cost more than it saves.
constexpr float kOpaqueRunPixels = 20000;

float TwiceArea(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c) {
    return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}
}  // namespace

RenderBackend::RenderBackend(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    fonts_ = std::make_unique<FontLibrary>(*this);
    vertices_.reserve(4096);
    indices_.reserve(8192);
}

RenderBackend::RenderBackend(SDL_Surface* target) : target_(target) {
    fonts_ = std::make_unique<FontLibrary>(*this);
    vertices_.reserve(4096);
    indices_.reserve(8192);
}

RenderBackend::~RenderBackend() = default;

BackendImage RenderBackend::MakeImage(SDL_Surface* surface, ImageSampling sampling) {
    BackendImage image;
    image.sampling = sampling;
    if (!surface) return image;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!argb) return image;
    image.width = argb->w;
    image.height = argb->h;
    if (target_) {
        image.surface = argb;
        return image;
    }
    image.texture = SDL_CreateTextureFromSurface(renderer_, argb);
    SDL_FreeSurface(argb);
    if (image.texture) SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    if (image.texture && sampling != ImageSampling::Default) {
        SDL_SetTextureScaleMode(image.texture, sampling == ImageSampling::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    return image;
}

void RenderBackend::FreeImage(BackendImage& image) {
    if (&image == image_) {
        Flush();
        image_ = nullptr;
    }
    if (image.texture) SDL_DestroyTexture(image.texture);
    if (image.surface) SDL_FreeSurface(image.surface);
    image = {};
}

void RenderBackend::UpdateImage(BackendImage& image, const std::uint32_t* pixels, int pitch) {
    if (&image == image_) Flush();  // the pending batch shows the old pixels
    if (image.texture) {
        SDL_UpdateTexture(image.texture, nullptr, pixels, pitch * 4);
    } else if (image.surface) {
        auto* rows = static_cast<std::uint8_t*>(image.surface->pixels);
        for (int y = 0; y < image.height; ++y) {
            std::memcpy(rows + y * image.surface->pitch, pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch),
                        static_cast<std::size_t>(image.width) * 4);
        }
    }
}

void RenderBackend::Flush() {
    if (!indices_.empty()) {
        if (target_) {
            const RasterTarget target{static_cast<std::uint32_t*>(target_->pixels), target_->pitch / 4, target_->w, target_->h};
            RasterImage image;
            if (image_ && image_->surface) {
                image = {static_cast<const std::uint32_t*>(image_->surface->pixels), image_->surface->pitch / 4,
                         image_->surface->w, image_->surface->h, image_->sampling == ImageSampling::Smooth};
            }
            RasterizeTriangles(target, clip_.value_or(PixelRect{0, 0, target_->w, target_->h}), vertices_.data(),
                               indices_.data(), indices_.size(), fans_, image.pixels ? &image : nullptr);
            ++drawCalls_;
        } else {
            DrawThroughRenderer();
        }
        trianglesDrawn_ += indices_.size() / 3;
    }
    vertices_.clear();
    indices_.clear();
    fans_.clear();
    if (vertices_.capacity() > kMaxKeptVertices) {
        vertices_.shrink_to_fit();
        indices_.shrink_to_fit();
    }
}

// Splits the batch into runs of opaque and translucent triangles, in drawing order, and sends
// each run that is worth it on its own; the picture is the same as one blended call.
void RenderBackend::DrawThroughRenderer() {
    const std::size_t count = indices_.size();
    if (image_) {  // text and pictures have soft edges: always blended
        SendToRenderer(0, count, false);
        return;
    }
    std::size_t pending = 0;  // the first index not sent yet
    std::size_t i = 0;
    while (i < count) {
        // The opaque run that starts here, if any, and the pixels it covers.
        std::size_t end = i;
        float twiceArea = 0;
        while (end < count) {
            const RenderVertex& a = vertices_[static_cast<std::size_t>(indices_[end])];
            const RenderVertex& b = vertices_[static_cast<std::size_t>(indices_[end + 1])];
            const RenderVertex& c = vertices_[static_cast<std::size_t>(indices_[end + 2])];
            if ((a.a & b.a & c.a) != 255) break;
            twiceArea += TwiceArea(a, b, c);
            end += 3;
        }
        if (end == i) {
            i += 3;
            continue;
        }
        if (twiceArea >= 2 * kOpaqueRunPixels) {
            if (pending < i) SendToRenderer(pending, i - pending, false);
            SendToRenderer(i, end - i, true);
            pending = end;
        }
        i = end;
    }
    if (pending < count) SendToRenderer(pending, count - pending, false);
}

void RenderBackend::SendToRenderer(std::size_t firstIndex, std::size_t indexCount, bool opaque) {
    SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const RenderVertex* v = vertices_.data();
    const int result = SDL_RenderGeometryRaw(renderer_, image_ ? image_->texture : nullptr, &v->x, sizeof(RenderVertex),
                                             reinterpret_cast<const SDL_Color*>(&v->r), sizeof(RenderVertex),
                                             image_ ? &v->u : nullptr, sizeof(RenderVertex), static_cast<int>(vertices_.size()),
                                             indices_.data() + firstIndex, static_cast<int>(indexCount), sizeof(int));
    ++drawCalls_;
    static bool reported = false;
    if (result != 0 && !reported) {
        Log::Error("drawing failed: ", SDL_GetError());
        reported = true;
    }
}

void RenderBackend::SetClip(const std::optional<PixelRect>& clip) {
    // The waiting triangles were added under the old clip and have to be drawn with it.
    Flush();
    clip_ = clip;
    if (!renderer_) return;
    if (clip) {
        const SDL_Rect rect{clip->x, clip->y, clip->w, clip->h};
        SDL_RenderSetClipRect(renderer_, &rect);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

void RenderBackend::BeginFrame() {
    vertices_.clear();
    indices_.clear();
    fans_.clear();
    image_ = nullptr;
    trianglesDrawn_ = 0;
    drawCalls_ = 0;
    clip_.reset();
    if (renderer_) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

void RenderBackend::EndFrame() {
    Flush();
    image_ = nullptr;
    // Comes after the flush, since the waiting batch may still sample text images.
    fonts_->EndFrame();
}

}  // namespace velmora
