#pragma once
// Inside the render module: the game's font (a Debian font found at run time) and a cache
// of rendered strings, one white texture per (string, pixel size), tinted when drawn, and one
// coloured image per string drawn in layers (a shadow and an outline's copies under the face).
// VELMORA_FONT names a font file to use instead; "none" forces the built-in stroke letters.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.hpp"

typedef struct _TTF_Font TTF_Font;

namespace velmora {

class FontLibrary {
public:
    // Not valid when the string is empty or rendering failed; the size is known either way.
    using TextImage = BackendImage;

    // One copy of a line in a layered image: where it sits (whole pixels, right and down from
    // the face) and its colour (straight alpha).
    struct PixelLayer {
        int dx = 0, dy = 0;
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
    };
    // A line's layers flattened into one image; the face's top left sits at (left, top) in it.
    struct LayeredImage {
        BackendImage image;
        int left = 0, top = 0;
    };

    // Strings asked for bigger than this are rendered at this size and drawn scaled.
    static constexpr int kMaxPixelSize = 256;
    // Past this many bytes of cached pictures, those not drawn in the frame just ended are freed
    // at once, oldest first: a label growing in is rendered at a new size every frame, and
    // keeping each for the usual while would hold tens of megabytes.
    static constexpr std::size_t kImageBudgetBytes = 6u << 20;

    explicit FontLibrary(RenderBackend& backend);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool hasFont() const { return font_ != nullptr; }
    // The rendered line at this pixel size (one line: no '\n').
    const TextImage& Render(std::string_view line, int pixelSize);
    // The line drawn once per layer, in order, into one image; none when rendering failed.
    const LayeredImage* RenderLayered(std::string_view line, int pixelSize, std::span<const PixelLayer> layers);
    // Width of the line in pixels at this size, without rendering it.
    int MeasureWidth(std::string_view line, int pixelSize);
    int LineHeight(int pixelSize);

    // Frees strings that have not been drawn for a while, or at once past the budget.
    void EndFrame();
    std::size_t cachedStrings() const { return cache_.size(); }
    std::size_t cachedImageBytes() const { return imageBytes_; }

    // The font files tried, best first.
    static std::vector<std::filesystem::path> Candidates();

private:
    struct Entry {
        LayeredImage picture;  // a plain string's image has no layers around it: left = top = 0
        bool rendered = false;
        std::uint64_t lastUsedFrame = 0;
    };
    struct Key {
        std::string text;
        int size;
        std::string layers;  // the layers' offsets and colours as bytes; empty for a plain string
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    Entry& Find(std::string_view line, int pixelSize, std::string layers = {});
    void SelectSize(int pixelSize);
    void Keep(Entry& entry, BackendImage image);
    void Free(Entry& entry);

    RenderBackend& backend_;
    TTF_Font* font_ = nullptr;
    bool ttfStarted_ = false;
    int currentSize_ = 0;
    std::unordered_map<Key, Entry, KeyHash> cache_;
    std::unordered_map<int, int> lineHeights_;
    std::uint64_t frame_ = 0;
    std::size_t imageBytes_ = 0;
};

}  // namespace velmora
