#pragma once
// A decoded image (PNG, JPEG or BMP) held as pixels, to be drawn through
// RenderContext::DrawBitmap. Loading reads the size from the file's header and decodes only a
// picture of a sane size, so a setting or a file from outside can never hand the renderer (or
// the decoder) something huge or broken.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace velmora {

class Bitmap {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    static constexpr int kMaxSide = 4096;

    // None, with `error` set to a one-line reason naming the file, when the file cannot be read
    // (or is not a regular file, or is past 16 MB), is not an image, or is larger than `maxSide`
    // pixels (or empty) on either side.
    static std::shared_ptr<Bitmap> Load(const std::filesystem::path& file, std::string& error, int maxSide = kMaxSide);
    // The same for a file's bytes already in memory, named `displayName` in the error.
    static std::shared_ptr<Bitmap> Decode(std::string_view bytes, const std::string& displayName, std::string& error,
                                          int maxSide = kMaxSide);

    // The picture shrunk (or grown) to `width` x `height`, each pixel the average of the ones it
    // covers; none for a size under one pixel or past kMaxSide.
    std::shared_ptr<Bitmap> Scaled(int width, int height) const;
    // Writes the picture as a PNG beside `file`, then puts it in its place; false, with `error`
    // naming the file, when it cannot be written.
    bool SavePNG(const std::filesystem::path& file, std::string& error) const;

    Bitmap(Passkey, SDL_Surface* pixels);
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Unique per bitmap for the run, so a renderer can keep its texture.
    std::uint64_t id() const { return id_; }
    // One pixel, 0xAARRGGBB; (0, 0) is the top left.
    std::uint32_t PixelAt(int x, int y) const;
    // The pixels, 32-bit ARGB; for the renderer.
    SDL_Surface* pixels() const { return pixels_; }

private:
    SDL_Surface* pixels_;
    int width_ = 0, height_ = 0;
    std::uint64_t id_;
};

}  // namespace velmora
