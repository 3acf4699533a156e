/*
 * Finds a font and turns lines of text into backend images, which are cached so that a line is
 * rasterised once rather than every frame. Render, RenderLayered and MeasureWidth all go through
 * Find, which makes or refreshes an entry keyed by text, size and layers; the first two then fill
 * in its picture if it has none. They share one font whose size is switched as needed, and a
 * running total of image bytes that Keep raises and Free lowers. EndFrame has to be called once
 * per frame, since it advances the counter that ages entries and frees the idle ones.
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

// An unset or empty variable goes straight to the candidates, and so does one naming a missing
// file, after a warning. An empty result means stroke letters.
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

// Mixes in every field that equality compares, so one text at two sizes or with two sets of layers
// usually lands in different buckets.
std::size_t FontLibrary::KeyHash::operator()(const Key& key) const {
    const std::hash<std::string> hash;
    return (hash(key.text) * 31u + static_cast<std::size_t>(key.size)) * 31u + hash(key.layers);
}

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
    // Set before the font is opened, so the destructor balances TTF_Init even when opening fails.
    ttfStarted_ = true;
    font_ = TTF_OpenFont(path.c_str(), 32);
    currentSize_ = 32;
    if (!font_ && !reported) {
        Log::Warning("font ", path, " could not be opened (", TTF_GetError(), "); text is drawn with built-in stroke letters");
        reported = true;
    }
}

// Images go back through the backend, so the backend has to outlive this object. The font is
// closed before TTF_Quit, which must not run while a font is still open.
FontLibrary::~FontLibrary() {
    for (auto& [key, entry] : cache_) backend_.FreeImage(entry.picture.image);
    if (font_) TTF_CloseFont(font_);
    if (ttfStarted_) TTF_Quit();
}

// Needs a loaded font. Changing the size makes SDL_ttf drop its cached glyphs, so a call for the
// size already set returns early. Every measuring or rendering call selects its size first,
// because the last user may have left another.
void FontLibrary::SelectSize(int pixelSize) {
    if (pixelSize == currentSize_) return;
    TTF_SetFontSize(font_, pixelSize);
    currentSize_ = pixelSize;
}

// A new plain line is measured here, so its size is known before any image exists; a layered one
// is not, as its size depends on the layers. The returned reference survives later insertions,
// because unordered_map does not move its elements, and ends only when EndFrame erases the entry.
FontLibrary::Entry& FontLibrary::Find(std::string_view line, int pixelSize, std::string layers) {
    Key key{std::string(line), pixelSize, std::move(layers)};
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        Entry entry;
        if (font_ && !line.empty() && key.layers.empty()) {
            SelectSize(pixelSize);
            int w = 0, h = 0;
            TTF_SizeUTF8(font_, key.text.c_str(), &w, &h);
            entry.picture.image.width = w;
            entry.picture.image.height = h;
        }
        it = cache_.emplace(std::move(key), entry).first;
    }
    // Measuring counts as use too: a line that is only measured each frame stays cached.
    it->second.lastUsedFrame = frame_;
    return it->second;
}

// Counts four bytes a pixel, so a 200 x 40 image adds 32,000. Free subtracts by the same formula
// from the size stored here, so that size must not change in between.
void FontLibrary::Keep(Entry& entry, BackendImage image) {
    entry.picture.image = image;
    imageBytes_ += static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
}

void FontLibrary::Free(Entry& entry) {
    BackendImage& image = entry.picture.image;
    const int width = image.width, height = image.height;
    // An entry that was only measured has a size but no image and was never counted; subtracting
    // it would wrap the unsigned total.
    if (image.valid()) imageBytes_ -= static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    backend_.FreeImage(image);
    image.width = width;  // the line's size still serves measuring it
    image.height = height;
    entry.rendered = false;  // rendered again if it is drawn again
}

const FontLibrary::TextImage& FontLibrary::Render(std::string_view line, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    Entry& entry = Find(line, pixelSize);
    if (entry.rendered || !font_ || line.empty()) return entry.picture.image;
    // Marked before the attempt, so a line that fails to render is not tried again on each draw;
    // it keeps its measured size and an image that is not valid.
    entry.rendered = true;
    SelectSize(pixelSize);
    const std::string text(line);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return entry.picture.image;
    if (BackendImage made = backend_.MakeImage(surface); made.valid()) Keep(entry, made);
    return entry.picture.image;
}

namespace {
// The layers as bytes, for the cache's key.
std::string LayersKey(std::span<const FontLibrary::PixelLayer> layers) {
    // Six bytes a layer, in drawing order: offset (2, -1) in opaque black gives 2, 255, 0, 0, 0,
    // 255. Zero bytes are fine, since std::string compares by length.
    std::string key;
    key.reserve(layers.size() * 6);
    for (const FontLibrary::PixelLayer& layer : layers) {
        for (int offset : {layer.dx, layer.dy}) key.push_back(static_cast<char>(std::clamp(offset, -127, 127)));
        for (std::uint8_t channel : {layer.r, layer.g, layer.b, layer.a}) key.push_back(static_cast<char>(channel));
    }
    return key;
}

// The white line's coverage laid down once per layer with the same blending the renderer
// uses (source over), kept premultiplied while the layers go down, then turned back into
// straight alpha for drawing.
SDL_Surface* Flatten(const SDL_Surface& glyphs, std::span<const FontLibrary::PixelLayer> layers, int& left, int& top) {
    // The bounds start at 0, so the face's own place is inside the image even if no layer sits
    // there. Offsets from -2 to 2 make it 4 pixels wider than the glyphs, with left = 2.
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const FontLibrary::PixelLayer& layer : layers) {
        minX = std::min(minX, layer.dx), minY = std::min(minY, layer.dy);
        maxX = std::max(maxX, layer.dx), maxY = std::max(maxY, layer.dy);
    }
    const int width = glyphs.w + maxX - minX, height = glyphs.h + maxY - minY;
    left = -minX;
    top = -minY;
    SDL_Surface* flat = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!flat) return nullptr;
    SDL_memset(flat->pixels, 0, static_cast<std::size_t>(flat->pitch) * static_cast<std::size_t>(height));
    // Pitch is in bytes and may include padding, so rows are stepped as bytes before the cast to
    // pixels.
    const auto rowOf = [](const SDL_Surface& surface, int y) {
        return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) + y * surface.pitch);
    };
    const auto scale = [](std::uint32_t value, std::uint32_t by) { return (value * by + 127) / 255; };  // value * by / 255
    const SDL_PixelFormat& format = *glyphs.format;
    for (const FontLibrary::PixelLayer& layer : layers) {
        for (int y = 0; y < glyphs.h; ++y) {
            const std::uint32_t* in = rowOf(glyphs, y);
            std::uint32_t* out = rowOf(*flat, y + top + layer.dy) + left + layer.dx;
            for (int x = 0; x < glyphs.w; ++x) {
                const std::uint32_t coverage = (in[x] & format.Amask) >> format.Ashift;
                if (coverage == 0) continue;
                // Half coverage (128) of opaque white over opaque black gives alpha 128 and keep
                // 127, so a = 128 + 127 = 255 and each channel is 128. A channel never exceeds its
                // alpha, so the sums fit in a byte.
                const std::uint32_t alpha = scale(layer.a, coverage), keep = 255 - alpha;
                const std::uint32_t under = out[x];
                const std::uint32_t a = alpha + scale(under >> 24, keep);
                const std::uint32_t r = scale(layer.r, alpha) + scale((under >> 16) & 0xFF, keep);
                const std::uint32_t g = scale(layer.g, alpha) + scale((under >> 8) & 0xFF, keep);
                const std::uint32_t b = scale(layer.b, alpha) + scale(under & 0xFF, keep);
                out[x] = a << 24 | r << 16 | g << 8 | b;
            }
        }
    }
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = rowOf(*flat, y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t a = row[x] >> 24;
            // Alpha 0 would divide by zero, and at 255 both forms are the same. In between, a
            // channel of 64 under alpha 128 becomes (64 * 255 + 64) / 128 = 128.
            if (a == 0 || a == 255) continue;
            const auto unmultiply = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
            row[x] = a << 24 | unmultiply((row[x] >> 16) & 0xFF) << 16 | unmultiply((row[x] >> 8) & 0xFF) << 8 | unmultiply(row[x] & 0xFF);
        }
    }
    return flat;
}
}  // namespace

const FontLibrary::LayeredImage* FontLibrary::RenderLayered(std::string_view line, int pixelSize,
                                                            std::span<const PixelLayer> layers) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (!font_ || line.empty() || layers.empty()) return nullptr;
    // Layers are part of the key, so the same line in another outline colour gets its own image.
    Entry& entry = Find(line, pixelSize, LayersKey(layers));
    if (!entry.rendered) {
        entry.rendered = true;
        SelectSize(pixelSize);
        const std::string text(line);
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!glyphs) return nullptr;
        SDL_Surface* flat = Flatten(*glyphs, layers, entry.picture.left, entry.picture.top);
        SDL_FreeSurface(glyphs);
        if (BackendImage made = backend_.MakeImage(flat); made.valid()) Keep(entry, made);
    }
    return entry.picture.image.valid() ? &entry.picture : nullptr;
}

// The width is for the clamped size: asked for 512, it answers for 256, and the caller has to
// scale it. Without a font it is 0.
int FontLibrary::MeasureWidth(std::string_view line, int pixelSize) {
    return Find(line, std::clamp(pixelSize, 1, kMaxPixelSize)).picture.image.width;
}

// Heights are kept apart from the strings and never evicted; clamping limits them to one per size
// up to kMaxPixelSize. Without a font the pixel size itself serves as the height.
int FontLibrary::LineHeight(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (!font_) return pixelSize;
    auto it = lineHeights_.find(pixelSize);
    if (it != lineHeights_.end()) return it->second;
    SelectSize(pixelSize);
    const int height = TTF_FontHeight(font_);
    lineHeights_.emplace(pixelSize, height);
    return height;
}

void FontLibrary::EndFrame() {
    // Runs before the counter moves on, so lines used in the frame just ended still match frame_
    // and are spared, even if they alone exceed the budget. Only images are freed here; the
    // entries stay, which keeps the collected pointers good and the sizes known.
    if (imageBytes_ > kImageBudgetBytes) {
        std::vector<std::pair<std::uint64_t, Entry*>> idle;
        for (auto& [key, entry] : cache_) {
            if (entry.lastUsedFrame != frame_ && entry.picture.image.valid()) idle.emplace_back(entry.lastUsedFrame, &entry);
        }
        std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < idle.size() && imageBytes_ > kImageBudgetBytes; ++i) {
            Free(*idle[i].second);
        }
    }
    ++frame_;
    // The full sweep runs every 30 frames, so an idle line lasts 120 to 149 frames. One last used
    // in frame 5 survives the sweep at 120 (115 idle) and goes at 150.
    if (frame_ % 30 != 0) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsedFrame < kEvictAfterFrames) {
            ++it;
            continue;
        }
        Free(it->second);
        it = cache_.erase(it);
    }
}

}  // namespace velmora
