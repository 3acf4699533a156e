/*
 * Settles the order in which renderers are painted. Construction stamps a renderer with the next
 * number from a process-wide counter, and DrawsBefore falls back on that stamp when layer and
 * order tie.
 */
#include "engine/render/Renderer.hpp"

#include <algorithm>
#include <array>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/Log.hpp"

namespace velmora {
namespace {
// Back to front. "Liquid" sits under the characters so a hero wading in water stays visible;
// "UpOfUp" is for effects that must cover everything in the world.
constexpr std::array<std::string_view, 6> kSortingLayers{"Background", "Default", "Liquid", "Characters", "Foreground", "UpOfUp"};
// Position of "Default" in the table above, so inserting a layer before it means changing this
// too.
constexpr int kDefaultLayer = 1;

std::uint64_t NextCreationIndex() {
    static std::uint64_t counter = 0;
    return ++counter;
}
}  // namespace

std::span<const std::string_view> SortingLayers::Names() { return kSortingLayers; }

int SortingLayers::DefaultIndex() { return kDefaultLayer; }

int SortingLayers::IndexOf(std::string_view name) {
    for (std::size_t i = 0; i < kSortingLayers.size(); ++i) {
        if (kSortingLayers[i] == name) return static_cast<int>(i);
    }
    // Remembers names already reported, since sorting asks again for the same name; the lock
    // guards the set.
    static std::mutex mutex;
    static std::set<std::string, std::less<>> reported;
    std::lock_guard lock(mutex);
    if (reported.find(name) == reported.end()) {
        reported.emplace(name);
        Log::Warning("unknown sorting layer \"", name, "\"; drawing it in \"Default\"");
    }
    return kDefaultLayer;
}

Renderer::Renderer() : creationIndex_(NextCreationIndex()) {}

// Layer outranks order: "Default" (1) with order 50 still draws before "Liquid" (2) with order 0.
bool Renderer::DrawsBefore(const Renderer& a, const Renderer& b) {
    const int layerA = SortingLayers::IndexOf(a.sortingLayerName);
    const int layerB = SortingLayers::IndexOf(b.sortingLayerName);
    if (layerA != layerB) return layerA < layerB;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.creationIndex_ < b.creationIndex_;
}

}  // namespace velmora
