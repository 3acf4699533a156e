/*
 * Turns PNG, JPEG and BMP bytes into 32-bit ARGB pictures, and scales, reads and saves them.
 * Loading goes from file to bytes, then to a header check, and only then to SDL_image, so an
 * oversized picture is refused before memory is spent on its pixels. Each Bitmap owns one SDL
 * surface, freed with it, and gets a number of its own from a shared counter. Failures come back
 * as null or false.
 */
#include "engine/render/Bitmap.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/core/DataReader.hpp"

namespace velmora {

namespace {
// Atomic, so bitmaps made on different threads still get different numbers.
std::atomic<std::uint64_t> nextId{1};
}

namespace {

struct ImageHeader {
    const char* type;  // as SDL_image names its decoders
    // Wide enough for a PNG's unsigned 32-bit sides as well as a BMP's negative width, which
    // Decode then refuses by its range check.
    long long width = 0, height = 0;
};

// The caller makes sure that `count` bytes exist at `at`. The cast to unsigned char keeps bytes
// above 0x7f from being sign-extended: 01 2C with count 2 gives 300.
std::uint32_t BigEndian(std::string_view bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// A JPEG's size stands in its first frame header, after any number of other segments.
std::optional<ImageHeader> JpegHeader(std::string_view bytes) {
    // Skips the two-byte start marker. The loop needs 9 bytes because a frame header's width ends
    // at at + 8.
    std::size_t at = 2;
    while (at + 9 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xff) return std::nullopt;
        const auto marker = static_cast<unsigned char>(bytes[at + 1]);
        if (marker == 0xff) {  // padding
            // Moves one byte only, since the second 0xff may itself begin the real marker.
            ++at;
            continue;
        }
        // The markers c4, c8 and cc lie in the same range but do not start a frame, so they are
        // skipped like other segments.
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        // Height is stored before width, hence offset 7 for the width and 5 for the height.
        if (frame) return ImageHeader{"JPG", BigEndian(bytes, at + 7, 2), BigEndian(bytes, at + 5, 2)};
        if (marker == 0xd9 || marker == 0xda) return std::nullopt;  // the picture's data, or its end, before a size
        // The stored length counts its own two bytes but not the marker's two: a segment of length
        // 16 at offset 2 leads to offset 20. Even a length of 0 moves on, so the loop ends.
        at += 2 + BigEndian(bytes, at + 2, 2);
    }
    return std::nullopt;
}

// The picture's kind and size as its header gives them, read before anything is decoded: a
// small file may hold a picture of billions of pixels. GIF is left out: its frames carry sizes
// of their own, past the one its header gives.
std::optional<ImageHeader> ReadHeader(std::string_view bytes) {
    if (bytes.size() >= 24 && bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8) && bytes.substr(12, 4) == "IHDR")
        return ImageHeader{"PNG", BigEndian(bytes, 16, 4), BigEndian(bytes, 20, 4)};
    if (bytes.size() >= 4 && static_cast<unsigned char>(bytes[0]) == 0xff && static_cast<unsigned char>(bytes[1]) == 0xd8)
        return JpegHeader(bytes);
    if (bytes.size() >= 26 && bytes.substr(0, 2) == "BM") {
        const auto height = static_cast<std::int32_t>(LittleEndian(bytes, 22, 4));  // below 0: stored top down
        // Widened before abs, because the lowest 32-bit value has no positive counterpart in 32
        // bits.
        return ImageHeader{"BMP", static_cast<std::int32_t>(LittleEndian(bytes, 18, 4)), std::abs(static_cast<long long>(height))};
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<Bitmap> Bitmap::Load(const std::filesystem::path& file, std::string& error, int maxSide) {
    const std::optional<std::string> bytes = ReadDataFileText(file, error);
    return bytes ? Decode(*bytes, file.string(), error, maxSide) : nullptr;
}

std::shared_ptr<Bitmap> Bitmap::Decode(std::string_view bytes, const std::string& displayName, std::string& error, int maxSide) {
    const std::string& file = displayName;
    const std::optional<ImageHeader> header = ReadHeader(bytes);
    if (!header) {
        error = file + ": not an image (expected a PNG, JPEG or BMP picture)";
        return nullptr;
    }
    if (header->width <= 0 || header->height <= 0 || header->width > maxSide || header->height > maxSide) {
        error = file + ": " + std::to_string(header->width) + " x " + std::to_string(header->height) +
                " pixels (expected 1 to " + std::to_string(maxSide) + " on each side)";
        return nullptr;
    }
    // The decoder is the one the header named, with no guessing by SDL_image. The 1 hands it the
    // stream to close; the stream reads `bytes` in place, so they need to live only through this
    // call.
    SDL_Surface* decoded = IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, header->type);
    if (!decoded) {
        error = file + ": not an image (" + IMG_GetError() + ")";
        return nullptr;
    }
    // The decoder must have agreed with the header; anything else is a file that lies.
    if (decoded->w != header->width || decoded->h != header->height) {
        error = file + ": not an image (its header and its picture disagree on the size)";
        SDL_FreeSurface(decoded);
        return nullptr;
    }
    // PixelAt and Scaled read pixels as 32-bit words, so whatever format the decoder chose is
    // converted here.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (!argb) {
        error = file + ": cannot be converted (" + SDL_GetError() + ")";
        return nullptr;
    }
    return std::make_shared<Bitmap>(Passkey{}, argb);
}

// x and y must lie inside the picture; nothing checks them. The pitch is in bytes and may exceed
// the width times 4, so the row is found in bytes before x counts pixels.
std::uint32_t Bitmap::PixelAt(int x, int y) const {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels_->pixels) + static_cast<std::ptrdiff_t>(y) * pixels_->pitch)[x];
}

// Averages the block of source pixels under each target pixel, channel by channel. Enlarging
// repeats pixels instead of blending them. A size out of range or a failed allocation gives null,
// with no error text.
std::shared_ptr<Bitmap> Bitmap::Scaled(int width, int height) const {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return nullptr;
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!scaled) return nullptr;
    const auto row = [](SDL_Surface* surface, int y) {
        return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch);
    };
    for (int y = 0; y < height; ++y) {
        // The source rows and columns this pixel covers: at least one of each.
        const int top = y * height_ / height, bottom = std::max(top + 1, (y + 1) * height_ / height);
        for (int x = 0; x < width; ++x) {
            const int left = x * width_ / width, right = std::max(left + 1, (x + 1) * width_ / width);
            std::uint64_t sum[4] = {};
            for (int sy = top; sy < bottom; ++sy) {
                const std::uint32_t* source = row(pixels_, sy);
                for (int sx = left; sx < right; ++sx) {
                    for (int channel = 0; channel < 4; ++channel) sum[channel] += (source[sx] >> (8 * channel)) & 0xFFu;
                }
            }
            const std::uint64_t count = static_cast<std::uint64_t>(bottom - top) * static_cast<std::uint64_t>(right - left);
            std::uint32_t pixel = 0;
            // Adding half the count rounds to nearest: a sum of 7 over 4 pixels gives 2, not 1.
            // The average cannot pass 255, so it never spills into the next channel.
            for (int channel = 0; channel < 4; ++channel) pixel |= static_cast<std::uint32_t>((sum[channel] + count / 2) / count) << (8 * channel);
            row(scaled, y)[x] = pixel;
        }
    }
    return std::make_shared<Bitmap>(Passkey{}, scaled);
}

// Writes to a ".part" file beside the target and renames it once complete, so a failed write
// leaves an earlier picture at `file` untouched.
bool Bitmap::SavePNG(const std::filesystem::path& file, std::string& error) const {
    std::filesystem::path part = file;
    part += ".part";
    SDL_RWops* out = SDL_RWFromFile(part.string().c_str(), "wb");
    if (!out || IMG_SavePNG_RW(pixels_, out, 1) != 0) {
        error = file.string() + ": not written (" + SDL_GetError() + ")";
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
        return false;
    }
    std::error_code moved;
    std::filesystem::rename(part, file, moved);
    if (moved) error = file.string() + ": not written (" + moved.message() + ")";
    return !moved;
}

// Takes ownership of `pixels`, which must not be null since its size is read here.
Bitmap::Bitmap(Passkey, SDL_Surface* pixels)
    : pixels_(pixels), width_(pixels->w), height_(pixels->h), id_(nextId.fetch_add(1)) {}

Bitmap::~Bitmap() { SDL_FreeSurface(pixels_); }

}  // namespace velmora
