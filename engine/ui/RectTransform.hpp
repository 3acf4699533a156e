#pragma once
// The rectangle of a UI element in canvas units. Anchors are centred: the anchored
// position is the Transform's local position (the pivot's place in the parent's frame),
// and scale and rotation are the Transform's too, so position, scale and rotation tweens
// drive UI elements as they drive world objects.
#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Vector.hpp"
#include "engine/render/Rect.hpp"

namespace velmora {

class Canvas;

class RectTransform : public Component {
public:
    Vector2 size{100, 100};
    Vector2 pivot{0.5f, 0.5f};  // 0..1 across the rect; (0.5, 0.5) is the centre

    Vector2 anchoredPosition() const { return transform().localPosition().xy(); }
    void SetAnchoredPosition(Vector2 position);

    // The rect in the element's own space: the pivot sits at the origin.
    Rect rect() const;
    bool ContainsLocal(Vector2 local) const { return rect().Contains(local); }

    // The canvas the element belongs to (the outermost one above it), if any.
    Canvas* canvas() const;
    // Element space -> canvas space (canvas centre at the origin, y up, canvas pixels).
    Affine2D localToCanvasMatrix() const;
    // Whether a canvas-space point falls inside the rect as it is drawn.
    bool ContainsCanvasPoint(Vector2 canvasPoint) const;
};

}  // namespace velmora
