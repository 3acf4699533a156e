#pragma once
// Inside the render module: the game's font (a Debian font found at run time) and a cache
// of rendered strings, one white texture per (string, pixel size), tinted when drawn.
// VELMORA_FONT names a font file to use instead; "none" forces the built-in stroke letters.
#include <cstdint>
#include <filesystem>
#include <optional>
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

    // Strings asked for bigger than this are rendered at this size and drawn scaled.
    static constexpr int kMaxPixelSize = 256;

    explicit FontLibrary(RenderBackend& backend);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool hasFont() const { return font_ != nullptr; }
    // The rendered line at this pixel size (one line: no '\n').
    const TextImage& Render(std::string_view line, int pixelSize);
    // Width of the line in pixels at this size, without rendering it.
    int MeasureWidth(std::string_view line, int pixelSize);
    int LineHeight(int pixelSize);

    // Frees strings that have not been drawn for a while.
    void EndFrame();
    std::size_t cachedStrings() const { return cache_.size(); }

    // The font files tried, best first.
    static std::vector<std::filesystem::path> Candidates();

private:
    struct Entry {
        TextImage image;
        bool rendered = false;
        std::uint64_t lastUsedFrame = 0;
    };
    struct Key {
        std::string text;
        int size;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    Entry& Find(std::string_view line, int pixelSize);
    void SelectSize(int pixelSize);

    RenderBackend& backend_;
    TTF_Font* font_ = nullptr;
    bool ttfStarted_ = false;
    int currentSize_ = 0;
    std::unordered_map<Key, Entry, KeyHash> cache_;
    std::unordered_map<int, int> lineHeights_;
    std::uint64_t frame_ = 0;
};

}  // namespace velmora
