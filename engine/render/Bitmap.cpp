/*
 * Decodes an image file, checks its size and converts it to one pixel format, so the renderer has
 * a single layout to deal with. Each failure sets the error and returns null.
 */
#include "engine/render/Bitmap.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>

namespace velmora {

namespace {
// Atomic, so bitmaps made on different threads still get different ids.
std::atomic<std::uint64_t> nextId{1};
}

std::shared_ptr<Bitmap> Bitmap::Load(const std::filesystem::path& file, std::string& error, int maxSide) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = file.string() + ": not a file that can be read";
        return nullptr;
    }
    SDL_Surface* decoded = IMG_Load(file.string().c_str());
    if (!decoded) {
        error = file.string() + ": not an image (" + IMG_GetError() + ")";
        return nullptr;
    }
    if (decoded->w <= 0 || decoded->h <= 0 || decoded->w > maxSide || decoded->h > maxSide) {
        error = file.string() + ": " + std::to_string(decoded->w) + " x " + std::to_string(decoded->h) +
                " pixels (expected 1 to " + std::to_string(maxSide) + " on each side)";
        // From here each early return must free the decoded surface itself, as no Bitmap owns it
        // yet.
        SDL_FreeSurface(decoded);
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (!argb) {
        error = file.string() + ": cannot be converted (" + SDL_GetError() + ")";
        return nullptr;
    }
    return std::make_shared<Bitmap>(Passkey{}, argb);
}

// Takes over the surface, which must not be null; the destructor frees it.
Bitmap::Bitmap(Passkey, SDL_Surface* pixels)
    : pixels_(pixels), width_(pixels->w), height_(pixels->h), id_(nextId.fetch_add(1)) {}

Bitmap::~Bitmap() { SDL_FreeSurface(pixels_); }

}  // namespace velmora
