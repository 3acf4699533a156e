#pragma once
// The elements of one canvas in the order they draw (parents first, then children in
// sibling order), each with its canvas-space matrix, inherited alpha and clip. The event
// system walks it backwards to find the topmost element under the pointer.
#include <optional>
#include <vector>

#include "engine/core/Transform.hpp"
#include "engine/render/Rect.hpp"

namespace velmora {

class Canvas;
class Graphic;

struct CanvasDrawItem {
    Graphic* graphic = nullptr;
    Affine2D matrix;            // element space -> canvas space
    float alpha = 1;            // canvas groups above it, multiplied
    bool blocksRaycasts = true;
    std::optional<Rect> clip;   // canvas-space clip from the masks above it
};

// Active elements with enabled graphics under `root`, skipping canvases below it that sort
// on their own.
std::vector<CanvasDrawItem> BuildCanvasDrawList(const Canvas& root);

// The topmost raycast target of the list at a canvas-space point, or none.
Graphic* RaycastDrawList(const std::vector<CanvasDrawItem>& items, Vector2 canvasPoint);

}  // namespace velmora

namespace velmora {

class RenderContext;

// Draws the items in order; `base` maps canvas space into the context's current space.
void DrawCanvasList(RenderContext& context, const Affine2D& base, const std::vector<CanvasDrawItem>& items);

}  // namespace velmora
