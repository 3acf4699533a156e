/*
 * Translates between layer names and numbers by searching kLayerTable row by row, and builds masks
 * from names on top of that.
 */
#include "engine/physics/Layers.hpp"

#include "engine/core/Log.hpp"

namespace velmora {

int LayerMask::NameToLayer(std::string_view name) {
    for (const LayerDefinition& row : kLayerTable) {
        if (row.name == name) return row.index;
    }
    return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
    for (const LayerDefinition& row : kLayerTable) {
        if (row.index == layer) return row.name;
    }
    return {};
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t bits = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("LayerMask.GetMask: no layer is named \"", name, "\"");
            continue;
        }
        // "Map" and "Wall" set bits 8 and 9, giving 0x300. An empty list, or one with only unknown
        // names, gives 0, a mask that contains no layer.
        bits |= LayerBit(layer);
    }
    return LayerMask(static_cast<int>(bits));
}

}  // namespace velmora
