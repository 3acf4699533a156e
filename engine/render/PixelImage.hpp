#pragma once
// Pixels a renderer paints itself, frame after frame (32-bit ARGB, straight alpha), drawn
// through RenderContext::DrawPixels. A look that would take thousands of small triangles (the
// liquid's merged drops) costs one textured quad this way; the texture behind it is refreshed
// only after the pixels changed, and it keeps its size while what is painted grows and shrinks
// inside it.
#include <cstdint>
#include <vector>

namespace velmora {

class PixelImage {
public:
    PixelImage();

    // Room for at least `width` x `height` pixels, all clear afterwards (the room is rounded up,
    // so a picture that changes size a little every frame keeps its texture).
    void Reset(int width, int height);
    int width() const { return width_; }    // the room, in pixels
    int height() const { return height_; }
    std::uint32_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
    const std::uint32_t* pixels() const { return pixels_.data(); }

    // Unique per image for the run, and a count that moves on with every Reset, so the renderer
    // knows its texture is stale.
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }

    static std::uint32_t Pack(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        return (std::uint32_t{a} << 24) | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
    }

private:
    std::vector<std::uint32_t> pixels_;
    int width_ = 0, height_ = 0;
    std::uint64_t id_;
    std::uint64_t version_ = 0;
};

}  // namespace velmora
