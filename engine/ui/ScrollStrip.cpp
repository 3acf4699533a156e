/*
 * Turns drag events into movement of the content along x. OnBeginDrag opens the drag, OnDrag
 * converts the pointer's delta into the content's parent space and passes it through SetContentX,
 * and OnEndDrag closes it. Moves and ends that arrive outside an open drag are ignored.
 */
#include "engine/ui/ScrollStrip.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"

namespace velmora {

float ScrollStrip::contentX() const {
    const RectTransform* strip = content.get();
    return strip ? strip->anchoredPosition().x : 0;
}

void ScrollStrip::SetContentX(float x) {
    RectTransform* strip = content.get();
    if (strip == nullptr) return;
    // std::clamp needs its low bound first, so the two limits are ordered here: with 0 and -600
    // given either way round, -700 becomes -600.
    if (clampContent) x = std::clamp(x, std::min(minContentX, maxContentX), std::max(minContentX, maxContentX));
    strip->SetAnchoredPosition({x, strip->anchoredPosition().y});
}

void ScrollStrip::OnBeginDrag(const PointerEventData&) {
    dragging_ = true;
    onBeginDrag.Raise();
}

void ScrollStrip::OnDrag(const PointerEventData& event) {
    RectTransform* strip = content.get();
    if (strip == nullptr || !dragging_) return;
    // The finger's movement in canvas pixels, as seen by the content's parent (which may
    // be scaled or turned).
    Affine2D parentToCanvas{};
    if (const Transform* parent = strip->transform().parent()) {
        const Canvas* canvas = Canvas::RootCanvasOf(strip->gameObject());
        parentToCanvas = canvas ? canvas->transform().worldToLocalMatrix() * parent->localToWorldMatrix()
                                : parent->localToWorldMatrix();
    }
    Vector2 delta = event.delta;
    // Under a parent scaled by 2, a 10 pixel move shifts the content by 5. A parent flattened to
    // nothing has no inverse, so the raw delta is used.
    if (std::abs(parentToCanvas.Determinant()) > 1e-8f) delta = parentToCanvas.Inverse().ApplyVector(event.delta);
    SetContentX(contentX() + delta.x);
    onScrolled.Raise(contentX());
}

void ScrollStrip::OnEndDrag(const PointerEventData&) {
    if (!dragging_) return;
    dragging_ = false;
    onEndDrag.Raise();
}

}  // namespace velmora
