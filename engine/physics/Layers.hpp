#pragma once
// The object layers and which of them collide: the one table of the project's physics
// settings. Rows name a layer and the layers it is willing to touch; a pair collides when
// both rows agree. Unnamed layers touch everything.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace velmora {

inline constexpr int kLayerCount = 32;
inline constexpr std::uint32_t kAllLayersBits = 0xFFFFFFFFu;

constexpr std::uint32_t LayerBit(int layer) { return 1u << static_cast<unsigned>(layer); }

struct LayerDefinition {
    int index;
    std::string_view name;
    std::uint32_t collidesWith;  // bit i set: touches layer i
};

// Layers of the game. The display-mode hero (a figure drawn over the menus) must not bump
// into the level, so it only meets its own kind.
inline constexpr LayerDefinition kLayerTable[] = {
    {0, "Default", kAllLayersBits},
    {8, "Map", kAllLayersBits},
    {9, "Wall", kAllLayersBits},
    {10, "DisplayHero", LayerBit(10)},
    {11, "Metaballs", kAllLayersBits},
    {12, "Stickman", kAllLayersBits},
    {13, "Gas", kAllLayersBits},
    {14, "Rock", kAllLayersBits},
    {15, "ScreenEdge", kAllLayersBits},
    // Arrows pass through the characters (the hero, the monsters), the display hero and each other.
    {16, "Arrow", kAllLayersBits & ~(LayerBit(10) | LayerBit(12) | LayerBit(16) | LayerBit(17))},
    // Monsters: apart from the hero's layer, so their rays looking for him do not start in
    // their own bodies.
    {17, "Enemy", kAllLayersBits},
    // A pin's outline as drawn (its bar's edge, its ring): only arrows strike it.
    {18, "PinShape", LayerBit(16)},
    {19, "Water", kAllLayersBits},
};

// The 32x32 matrix built from the table; the physics system keeps a copy it may change.
class CollisionMatrix {
public:
    static constexpr CollisionMatrix FromTable() {
        CollisionMatrix m;
        std::array<std::uint32_t, kLayerCount> wants{};
        wants.fill(kAllLayersBits);
        for (const LayerDefinition& row : kLayerTable) wants[static_cast<std::size_t>(row.index)] = row.collidesWith;
        for (int a = 0; a < kLayerCount; ++a) {
            for (int b = 0; b < kLayerCount; ++b) {
                const bool aWants = wants[static_cast<std::size_t>(a)] & LayerBit(b);
                const bool bWants = wants[static_cast<std::size_t>(b)] & LayerBit(a);
                m.Set(a, b, aWants && bWants);
            }
        }
        return m;
    }

    constexpr bool Collides(int a, int b) const {
        if (!Valid(a) || !Valid(b)) return false;
        return rows_[static_cast<std::size_t>(a)] & LayerBit(b);
    }
    constexpr void Set(int a, int b, bool collide) {
        if (!Valid(a) || !Valid(b)) return;
        auto& rowA = rows_[static_cast<std::size_t>(a)];
        auto& rowB = rows_[static_cast<std::size_t>(b)];
        rowA = collide ? (rowA | LayerBit(b)) : (rowA & ~LayerBit(b));
        rowB = collide ? (rowB | LayerBit(a)) : (rowB & ~LayerBit(a));
    }
    // The layers that `layer` collides with, as a mask.
    constexpr std::uint32_t Row(int layer) const { return Valid(layer) ? rows_[static_cast<std::size_t>(layer)] : 0u; }

    static constexpr bool Valid(int layer) { return layer >= 0 && layer < kLayerCount; }

private:
    std::array<std::uint32_t, kLayerCount> rows_{};
};

// A set of layers as a bit mask, as ray casts and overlap queries take it.
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const {
        return CollisionMatrix::Valid(layer) && (static_cast<std::uint32_t>(value) & LayerBit(layer));
    }

    // The mask of the named layers; an unknown name is reported and left out.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // The layer of that name, or -1.
    static int NameToLayer(std::string_view name);
    // The name of the layer, or "" for an unnamed or invalid one.
    static std::string_view LayerToName(int layer);
};

}  // namespace velmora
