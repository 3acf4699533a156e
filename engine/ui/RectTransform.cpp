#include "engine/ui/RectTransform.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"

namespace velmora {

void RectTransform::SetAnchoredPosition(Vector2 position) {
    const Vector3 current = transform().localPosition();
    transform().SetLocalPosition({position.x, position.y, current.z});
}

Rect RectTransform::rect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }

Canvas* RectTransform::canvas() const { return Canvas::RootCanvasOf(gameObject()); }

Affine2D RectTransform::localToCanvasMatrix() const {
    const Canvas* root = canvas();
    if (root == nullptr || &root->gameObject() == &gameObject()) {
        return root ? Affine2D{} : transform().localToWorldMatrix();
    }
    // The canvas object's own transform places nothing: the canvas is the screen.
    return root->transform().worldToLocalMatrix() * transform().localToWorldMatrix();
}

bool RectTransform::ContainsCanvasPoint(Vector2 canvasPoint) const {
    const Affine2D m = localToCanvasMatrix();
    // An element scaled to nothing (or turned edge-on) cannot be hit.
    if (std::abs(m.Determinant()) < 1e-8f) return false;
    const Vector3 local = m.Inverse().Apply({canvasPoint.x, canvasPoint.y, 0});
    return ContainsLocal(local.xy());
}

}  // namespace velmora
