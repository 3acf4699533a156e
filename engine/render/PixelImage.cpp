/*
 * Holds a cleared pixel buffer whose sides grow in steps of 64 and never shrink: a width of 65
 * takes room for 128.
 */
#include "engine/render/PixelImage.hpp"

#include <algorithm>
#include <atomic>

namespace velmora {
namespace {
std::atomic<std::uint64_t> nextId{1};
constexpr int kRoomStep = 64;
int RoundUp(int value) { return std::max(kRoomStep, (value + kRoomStep - 1) / kRoomStep * kRoomStep); }
}  // namespace

PixelImage::PixelImage() : id_(nextId++) {}

void PixelImage::Reset(int width, int height) {
    if (width > width_ || height > height_) {
        width_ = std::max(width_, RoundUp(width));
        height_ = std::max(height_, RoundUp(height));
        pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    } else {
        std::fill(pixels_.begin(), pixels_.end(), 0u);
    }
    // Moves on even when the size stayed, as the old pixels were cleared either way.
    ++version_;
}

}  // namespace velmora
