#pragma once
// Base of every component that draws in the world. The render system draws the enabled
// renderers of active objects back to front: by sorting layer, then sorting order, then
// creation order. Draw is called with the model matrix set to the object's world matrix.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/math/Vector.hpp"

namespace velmora {

class RenderContext;

// The one table of sorting layers, back to front.
class SortingLayers {
public:
    static std::span<const std::string_view> Names();
    // Index of the layer; an unknown name logs once and counts as "Default".
    static int IndexOf(std::string_view name);
    static int DefaultIndex();
};

class Renderer : public Component {
public:
    Renderer();

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    Color color = Color::White();

    virtual void Draw(RenderContext& context) = 0;

    // Whether the render system draws it this frame (enabled on an active object).
    bool isVisible() const { return isActiveAndEnabled(); }
    std::uint64_t creationIndex() const { return creationIndex_; }

    // Back-to-front order: sorting layer, sorting order, creation order.
    static bool DrawsBefore(const Renderer& a, const Renderer& b);

private:
    std::uint64_t creationIndex_;
};

}  // namespace velmora
