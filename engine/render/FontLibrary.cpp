/*
 * Finds a font once at construction, then measures and renders lines through a cache keyed by text
 * and pixel size. Find makes an entry with its measured size, and Render adds the texture the
 * first time it is asked for. One font handle serves all sizes, so SelectSize has to come before
 * each measuring or rendering call. EndFrame advances the frame count that ages the entries and
 * frees the stale ones.
 */
#include "engine/render/FontLibrary.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "engine/core/Log.hpp"

namespace velmora {
namespace {
// Strings not drawn for this many frames are freed (a counter that ticks, a label that changed).
constexpr std::uint64_t kEvictAfterFrames = 120;

// An empty result means no font. An empty VELMORA_FONT counts as unset, and a path that does not
// exist falls through to the candidates.
std::string ResolveFontPath() {
    if (const char* forced = std::getenv("VELMORA_FONT"); forced && *forced) {
        const std::string value = forced;
        if (value == "none") return {};
        if (std::filesystem::exists(value)) return value;
        Log::Warning("font file ", value, " named by VELMORA_FONT does not exist; looking for a system font");
    }
    for (const auto& candidate : FontLibrary::Candidates()) {
        std::error_code ec;
        if (std::filesystem::exists(candidate, ec)) return candidate.string();
    }
    return {};
}
}  // namespace

std::vector<std::filesystem::path> FontLibrary::Candidates() {
    // Round, friendly faces first; DejaVu is nearly always there.
    return {
        "/usr/share/fonts/truetype/comic-neue/ComicNeue-Bold.ttf",
        "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf",
        "/usr/share/fonts/truetype/lato/Lato-Black.ttf",
        "/usr/share/fonts/truetype/lato/Lato-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    };
}

// Mixes in the size, so the same text at several sizes does not land on one hash value.
std::size_t FontLibrary::KeyHash::operator()(const Key& key) const {
    return std::hash<std::string>{}(key.text) * 31u + static_cast<std::size_t>(key.size);
}

// Each failure leaves font_ null, which the other methods check before they touch the font. The
// backend is kept by reference and must outlive this object, since the destructor frees images
// through it.
FontLibrary::FontLibrary(RenderBackend& backend) : backend_(backend) {
    static bool reported = false;  // one line per run, not per window
    const std::string path = ResolveFontPath();
    if (path.empty()) {
        if (!reported) Log::Warning("no font found (install fonts-dejavu-core); text is drawn with built-in stroke letters");
        reported = true;
        return;
    }
    if (TTF_Init() != 0) {
        if (!reported) Log::Warning("font library failed to start (", TTF_GetError(), "); text is drawn with built-in stroke letters");
        reported = true;
        return;
    }
    // Set only after a successful TTF_Init, so that the destructor calls TTF_Quit once for it and
    // not after a failed start.
    ttfStarted_ = true;
    font_ = TTF_OpenFont(path.c_str(), 32);
    currentSize_ = 32;
    if (!font_ && !reported) {
        Log::Warning("font ", path, " could not be opened (", TTF_GetError(), "); text is drawn with built-in stroke letters");
        reported = true;
    }
}

FontLibrary::~FontLibrary() {
    for (auto& [key, entry] : cache_) backend_.FreeImage(entry.image);
    // The font must be closed before TTF_Quit shuts the library down.
    if (font_) TTF_CloseFont(font_);
    if (ttfStarted_) TTF_Quit();
}

void FontLibrary::SelectSize(int pixelSize) {
    // Skips the size change when the font is already set to this size.
    if (pixelSize == currentSize_) return;
    TTF_SetFontSize(font_, pixelSize);
    currentSize_ = pixelSize;
}

// The reference stays good while other strings are added, since an unordered_map does not move its
// elements when it grows; it ends when EndFrame erases the entry.
FontLibrary::Entry& FontLibrary::Find(std::string_view line, int pixelSize) {
    Key key{std::string(line), pixelSize};
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        Entry entry;
        if (font_ && !line.empty()) {
            SelectSize(pixelSize);
            int w = 0, h = 0;
            // Only measures; the texture waits for Render, so text that is laid out but not drawn
            // costs none.
            TTF_SizeUTF8(font_, key.text.c_str(), &w, &h);
            entry.image.width = w;
            entry.image.height = h;
        }
        it = cache_.emplace(std::move(key), entry).first;
    }
    // Measuring counts as use too, and keeps an entry from being freed.
    it->second.lastUsedFrame = frame_;
    return it->second;
}

const FontLibrary::TextImage& FontLibrary::Render(std::string_view line, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    Entry& entry = Find(line, pixelSize);
    if (entry.rendered || !font_ || line.empty()) return entry.image;
    // Set before the attempt, so a string that fails to render is not tried again on each draw;
    // its entry keeps the measured size.
    entry.rendered = true;
    SelectSize(pixelSize);
    const std::string text(line);
    // White, so that the tint applied when drawing gives the final colour.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return entry.image;
    if (BackendImage made = backend_.MakeImage(surface); made.valid()) entry.image = made;
    return entry.image;
}

int FontLibrary::MeasureWidth(std::string_view line, int pixelSize) {
    return Find(line, std::clamp(pixelSize, 1, kMaxPixelSize)).image.width;
}

int FontLibrary::LineHeight(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    // Without a font the clamped pixel size itself serves as the line height.
    if (!font_) return pixelSize;
    auto it = lineHeights_.find(pixelSize);
    if (it != lineHeights_.end()) return it->second;
    SelectSize(pixelSize);
    const int height = TTF_FontHeight(font_);
    lineHeights_.emplace(pixelSize, height);
    return height;
}

void FontLibrary::EndFrame() {
    ++frame_;
    // The cache is swept every 30 frames, so an entry goes 120 to 149 frames after its last use.
    // One last used at frame 5 stays at frame 120 (age 115) and goes at frame 150 (age 145).
    if (frame_ % 30 != 0) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsedFrame < kEvictAfterFrames) {
            ++it;
            continue;
        }
        backend_.FreeImage(it->second.image);
        it = cache_.erase(it);
    }
}

}  // namespace velmora
